/*
 * Builds a frameless window in nested layers: the border, then the title bar, then a content area
 * that callers fill with addContentWidget. The window draws its own background and is moved
 * through a Movable, since it has no system frame. Once the content has its final height,
 * adjustHeightToContent sizes the dialog around it and centres it. The style sheet and the font
 * pass are static, so windows that are not built on this class can use them too.
 */
#include "meetingpopupdialog.h"

#include "meetingdialogtitle.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvUtils/globalstyle.h"
#include "NuvWidgets/movable.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Counted twice in kFrameHeight: 10 + 44 + 2 + 2 + 10 = 68. A change to this border or to the
// content margin has to be carried over to that constant.
constexpr int kBorder = 10;
constexpr int kContentMargin = 2;
constexpr int kFontPixelSize = 13;
constexpr int kMoveTriggerMargin = 10;
constexpr int kMoveTriggerHeight = 60;
}

MeetingPopupDialog::MeetingPopupDialog(QWidget *parent)
    : QDialog(parent)
    , m_movable(new Movable(this, Movable::MoveTopArea))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Without a translucent window the area that the background drawing leaves uncovered would
    // show as an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QDialog_BorderImage_WhiteBg"));
    m_movable->setMoveTriggerArea(kMoveTriggerMargin, kMoveTriggerHeight);

    setStyleSheet(kitStyleSheet());

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("meetingDialogFrame"));
    central->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *dialogLayout = new QVBoxLayout(this);
    // Any spacing here or in the central layout would add height that kFrameHeight does not
    // include.
    dialogLayout->setSpacing(0);
    dialogLayout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    dialogLayout->addWidget(central);

    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    m_title = new MeetingDialogTitle(central);
    m_contentWidget = new QWidget(central);
    m_contentWidget->setObjectName(QStringLiteral("meetingContentWidget"));
    m_contentWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    centralLayout->addWidget(m_title);
    centralLayout->addWidget(m_contentWidget);
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    // 2 px over and under the content make the frame's 68 px with the border and the title bar.
    m_contentLayout->setContentsMargins(0, kContentMargin, 0, kContentMargin);

    connect(m_title->minimizeButton(), &QPushButton::clicked, this, &QWidget::showMinimized);
    // Through the virtual, so that a subclass's reject runs.
    connect(m_title->closeButton(), &QPushButton::clicked, this, [this] { reject(); });
}

MeetingPopupDialog::~MeetingPopupDialog() = default;

QString MeetingPopupDialog::kitStyleSheet()
{
    // Read once, on the first call, and shared from then on. If the file cannot be opened, the
    // empty result is kept as well, so the warning is logged once and later calls do not try
    // again.
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/im/qss/NuvCourse/meetingwidgets.qss"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(nuvCourseLog) << "the meeting style sheet is missing";
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return sheet;
}

void MeetingPopupDialog::addContentWidget(QWidget *widget)
{
    if (!widget)
        return;
    // The layout makes the widget a child of the content area. The first widget added is the one
    // whose height adjustHeightToContent uses.
    m_contentLayout->addWidget(widget);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Reaches only the children that exist now; those created later need another applyKitFont
    // call.
    applyKitFont(widget);
}

void MeetingPopupDialog::applyKitFont(QWidget *root)
{
    // Under a style sheet a parent's font does not reach its children, so each gets the kit's
    // text size; widgets that chose their own font keep it.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren leaves out the root itself.
    widgets.prepend(root);
    for (QWidget *widget : qAsConst(widgets)) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            GlobalStyle::getInstance()->applyCurrentFontSize(widget, kFontPixelSize);
    }
}

void MeetingPopupDialog::setTitle(const QString &title)
{
    m_title->setTitle(title);
}

void MeetingPopupDialog::setMinimizeButtonVisible(bool visible)
{
    m_title->minimizeButton()->setVisible(visible);
}

void MeetingPopupDialog::setCloseButtonVisible(bool visible)
{
    m_title->closeButton()->setVisible(visible);
}

void MeetingPopupDialog::adjustHeightToContent()
{
    // Null while nothing has been added, in which case the dialog keeps its height.
    QLayoutItem *first = m_contentLayout->itemAt(0);
    QWidget *content = first ? first->widget() : nullptr;
    if (!content)
        return;
    // Uses the content's current height, not its size hint, so the content must have been resized
    // before this call. Content of 300 px gives a dialog of 368.
    setFixedHeight(content->height() + kFrameHeight);
    // Once the new height is in place, centre on the parent's window.
    QTimer::singleShot(0, this, [this] {
        QWidget *parent = parentWidget();
        if (!parent)
            return;
        QWidget *window = parent->window();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        // For a parent window at (100, 100) of 1000 x 700 and a dialog of 500 x 368, the top-left
        // corner lands at (350, 266).
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area).topLeft());
    });
}

void MeetingPopupDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(painter, this);
    // Ended before the base handler runs, so that two painters are never active on the dialog at
    // once.
    painter.end();
    QDialog::paintEvent(event);
}
