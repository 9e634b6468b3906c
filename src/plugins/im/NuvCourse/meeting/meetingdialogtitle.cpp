/*
 * Lays out one row, the title text first and the minimise and close buttons after it, and draws a
 * grey line along the bottom edge. The bar does not act on its buttons: it hands them out through
 * accessors, and MeetingPopupDialog connects their clicks. The label itself holds the title, so
 * reading the title back reads the label.
 */
#include "meetingdialogtitle.h"

#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kBottomLineColour(236, 236, 236);
}

MeetingDialogTitle::MeetingDialogTitle(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("meetingTitleLabel"));
    // Plain text, so that a title with markup characters in it shows as typed instead of being
    // parsed.
    m_titleLabel->setTextFormat(Qt::PlainText);
    // The label takes the spare width, which keeps the two fixed 16 px buttons at the right end.
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    GlobalStyle::getInstance()->applyCurrentFontSize(m_titleLabel, 14, 63);
    GlobalStyle::getInstance()->applyCurrentStyle(m_titleLabel, QStringLiteral("QLabel_BlackTextCr"));

    m_minimizeButton = new QPushButton(this);
    m_minimizeButton->setObjectName(QStringLiteral("meetingMinimizeButton"));
    m_minimizeButton->setFixedSize(16, 16);
    GlobalStyle::getInstance()->applyCurrentStyle(m_minimizeButton,
                                                  QStringLiteral("QPushButton_MinimizeGrayBg"));

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("meetingCloseButton"));
    m_closeButton->setFixedSize(16, 16);
    GlobalStyle::getInstance()->applyCurrentStyle(m_closeButton,
                                                  QStringLiteral("QPushButton_CloseGrayBg"));

    layout->addWidget(m_titleLabel);
    layout->addWidget(m_minimizeButton);
    layout->addWidget(m_closeButton);

    setStyleSheet(QStringLiteral(".QWidget{border-bottom: 1px solid rgb(236, 236, 236);}"));
    // MeetingPopupDialog counts this height in its kFrameHeight, so the two must change together.
    setFixedHeight(kHeight);
}

MeetingDialogTitle::~MeetingDialogTitle() = default;

void MeetingDialogTitle::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QString MeetingDialogTitle::title() const
{
    return m_titleLabel->text();
}

void MeetingDialogTitle::paintEvent(QPaintEvent *event)
{
    // The sheet's selector names plain QWidgets only, so the bar draws its own bottom line.
    QPainter painter(this);
    painter.setPen(kBottomLineColour);
    // Row height() - 1 is the last one inside the widget, 43 for a height of 44; a line at
    // height() would be clipped away.
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QWidget::paintEvent(event);
}
