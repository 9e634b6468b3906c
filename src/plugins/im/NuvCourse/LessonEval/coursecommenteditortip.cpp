/*
 * Builds the bubble from nested widgets and sizes it by trial: the scale moves one step, the
 * layout resizes the text field, and the document is measured again at its new width. While the
 * bubble is hidden, text and anchor are only stored; showing it runs the fit and then places it,
 * so both belong before show().
 */
#include "coursecommenteditortip.h"

#include <QHBoxLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Bounds of the size factor, so that an empty or huge text cannot loop for ever.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 100;
} // namespace

CourseCommentEditorTip::CourseCommentEditorTip(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(0, 0, 0, 0);

    auto *hLayout = new QHBoxLayout(this);
    hLayout->setObjectName(QStringLiteral("hLayout"));
    hLayout->setContentsMargins(0, 0, 0, 0);

    auto *tipWidget = new QWidget(this);
    tipWidget->setObjectName(QStringLiteral("widgettip"));
    tipWidget->setStyleSheet(
        QStringLiteral("#widgettip{border-image: url(:/LessonEval/images/tip_bk.svg) %1 %1 %1 %2; "
                       "border-width:%1; border-left:%2}")
            .arg(m_nBorder)
            .arg(m_nArrowHeight));
    hLayout->addWidget(tipWidget);

    auto *vLayout = new QVBoxLayout(tipWidget);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setContentsMargins(m_nBorder, m_nBorder, m_nBorder, m_nArrowHeight / 2);

    m_pTextEdit = new QTextEdit(tipWidget);
    m_pTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextEdit->setEnabled(false);
    m_pTextEdit->setStyleSheet(QStringLiteral(
        "QTextEdit{ background-color:transparent; border:none; border-radius:4px; color:#FFFFFF;}"));
    vLayout->addWidget(m_pTextEdit);

    setFixedSize(m_nWidthUnit * m_nScale, m_nHeightUnit * m_nScale);
}

void CourseCommentEditorTip::setText(const QString &text)
{
    m_pTextEdit->setPlainText(text);
    // A hidden bubble has no final layout to measure, so its fit is left to showEvent.
    if (!isHidden())
        fitToText();
}

QString CourseCommentEditorTip::text() const
{
    return m_pTextEdit->toPlainText();
}

void CourseCommentEditorTip::setAnchor(const QPoint &globalPoint)
{
    // Takes effect at the next fit; a bubble already on screen is not moved by this call.
    m_anchor = globalPoint;
}

void CourseCommentEditorTip::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    fitToText();
}

void CourseCommentEditorTip::applyScale()
{
    // The borders are added to the scaled size: at scale 10 the bubble is 16 * 10 + 20 = 180
    // pixels wide and 9 * 10 + 10 + 15 = 115 high.
    setFixedSize(m_nWidthUnit * m_nScale + 2 * m_nBorder,
                 m_nHeightUnit * m_nScale + m_nBorder + m_nArrowHeight / 2);
}

void CourseCommentEditorTip::fitToText()
{
    // The layout resizes the text field at once while the bubble is shown, so each step's
    // document height can be read straight away.
    const auto docHeight = [this] { return m_pTextEdit->document()->size().height(); };
    if (m_pTextEdit->height() > docHeight()) {
        while (m_pTextEdit->height() > docHeight() && m_nScale > kMinScale) {
            --m_nScale;
            applyScale();
        }
    } else {
        while (docHeight() > m_pTextEdit->height() + 2 && m_nScale < kMaxScale) {
            ++m_nScale;
            applyScale();
        }
    }
    // The height is read after the last resize, so that the bottom edge meets the anchor: with
    // anchor (500, 400) and height 115 the top left corner goes to (488, 285).
    move(m_anchor - QPoint(m_nArrowX, height()));
}
