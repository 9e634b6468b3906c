/*
 * Shows a frameless popup in which a day is picked, with a header row stacked over a month grid.
 * The grid holds the state: the widget keeps no date of its own, so its setters, its getter and
 * the header's buttons pass straight to the grid. What the grid reports comes back by signals. A
 * changed selection restyles the today button and is passed on to the outside, and a changed page
 * rewrites the month label.
 */
#include "customermeetingcalendarwidget.h"

#include "meetingcalendarwidget.h"

#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// With the fixed size the margins leave 240 - 2 * 25 = 190 pixels of width, about 27 for each of
// the seven day columns.
constexpr int kMargin = 25;
constexpr int kWidth = 240;
constexpr int kHeight = 260;
constexpr int kArrowSide = 16;
}

CustomerMeetingCalendarWidget::CustomerMeetingCalendarWidget(QWidget *parent)
    : QWidget(parent)
{
    // Qt closes a popup window by itself when the user clicks outside it. The translucent
    // background lets whatever paintEvent leaves unpainted show what lies behind.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(15);
    setFixedSize(kWidth, kHeight);

    GlobalStyle *style = GlobalStyle::getInstance();
    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(10);

    m_yearMonthLabel = new QLabel(header);
    m_yearMonthLabel->setObjectName(QStringLiteral("yearMonthLabel"));
    style->applyCurrentStyle(m_yearMonthLabel, QStringLiteral("QLabel_BlackTextCr"));
    style->applyCurrentFontSize(m_yearMonthLabel, 14, 87);

    auto *leftButton = new QPushButton(header);
    leftButton->setObjectName(QStringLiteral("previousMonthButton"));
    leftButton->setFixedSize(kArrowSide, kArrowSide);
    leftButton->setIcon(QIcon(QStringLiteral(":image/calendar_arrow_l_n.png")));
    leftButton->setCursor(Qt::PointingHandCursor);
    style->applyCurrentStyle(leftButton, QStringLiteral("QPushButton_GreenLink"));

    m_todayButton = new QPushButton(qtTrId("ID_Today"), header);
    m_todayButton->setObjectName(QStringLiteral("todayButton"));
    m_todayButton->setFixedSize(34, 16);
    style->applyCurrentStyle(m_todayButton, QStringLiteral("QPushButton_CalendarToDatButton"), true);
    style->applyCurrentFontSize(m_todayButton, 12, 50);

    auto *rightButton = new QPushButton(header);
    rightButton->setObjectName(QStringLiteral("nextMonthButton"));
    rightButton->setFixedSize(kArrowSide, kArrowSide);
    rightButton->setIcon(QIcon(QStringLiteral(":image/calendar_arrow_r_n.png")));
    rightButton->setCursor(Qt::PointingHandCursor);
    style->applyCurrentStyle(rightButton, QStringLiteral("QPushButton_GreenLink"));

    headerLayout->addWidget(m_yearMonthLabel);
    headerLayout->addStretch();
    headerLayout->addWidget(leftButton);
    headerLayout->addWidget(m_todayButton, 0, Qt::AlignCenter);
    headerLayout->addWidget(rightButton);

    m_calendar = new MeetingCalendarWidget(this);
    layout->addWidget(header);
    layout->addWidget(m_calendar);

    // Needs m_calendar, as the label is built from the page the grid shows. The page signal is
    // connected further down, so the first text has to be set by hand.
    updateHeaderText();
    // Days before today cannot be picked until setMinimumDate lowers this bound.
    m_calendar->setMinimumDate(QDate::currentDate());
    style->applyCurrentStyle(this, QStringLiteral("QWidget_BorderImage_WhiteBg"));

    connect(leftButton, &QPushButton::clicked, this,
            &CustomerMeetingCalendarWidget::onClickedLeftButton);
    connect(rightButton, &QPushButton::clicked, this,
            &CustomerMeetingCalendarWidget::onClickedRightButton);
    connect(m_todayButton, &QPushButton::clicked, this,
            &CustomerMeetingCalendarWidget::onClickedTodayButton);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &CustomerMeetingCalendarWidget::onSelectionChanged);
    // Qt calls slots in the order of their connection, so the today button is already restyled
    // when outside listeners hear of the new day.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &CustomerMeetingCalendarWidget::selectionChanged);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            &CustomerMeetingCalendarWidget::onCurrentPageChanged);
}

CustomerMeetingCalendarWidget::~CustomerMeetingCalendarWidget() = default;

void CustomerMeetingCalendarWidget::setSelectedDate(const QDate &date)
{
    // The grid clamps the date to its range: with a minimum of the 10th, asking for the 5th
    // selects the 10th.
    m_calendar->setSelectedDate(date);
}

QDate CustomerMeetingCalendarWidget::selectedDate() const
{
    return m_calendar->selectedDate();
}

void CustomerMeetingCalendarWidget::setMinimumDate(const QDate &date)
{
    // A minimum later than the selected day moves the selection up to it, and that is reported
    // like a pick by the user.
    m_calendar->setMinimumDate(date);
}

// Lets the style helper paint the background, since a plain QWidget subclass does not draw its
// style sheet background by itself. The painter is ended before the base handler runs, so that two
// painters are not active on the widget at once.
void CustomerMeetingCalendarWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(painter, this);
    painter.end();
    QWidget::paintEvent(event);
}

void CustomerMeetingCalendarWidget::onClickedLeftButton()
{
    // Turns the page and leaves the selected day alone; the label follows through
    // currentPageChanged.
    m_calendar->showPreviousMonth();
}

void CustomerMeetingCalendarWidget::onClickedRightButton()
{
    m_calendar->showNextMonth();
}

void CustomerMeetingCalendarWidget::onClickedTodayButton()
{
    // Changes the selection, not just the page: coming from another day, the grid turns to today's
    // month and the listeners are told.
    m_calendar->setSelectedDate(QDate::currentDate());
}

void CustomerMeetingCalendarWidget::onSelectionChanged()
{
    // Today's button reads as a link back to today only while another day is selected.
    GlobalStyle *style = GlobalStyle::getInstance();
    if (m_calendar->selectedDate() == QDate::currentDate()) {
        // The text is emptied instead of the button being hidden: its fixed size keeps the arrows
        // in their places.
        m_todayButton->setText(QString());
        style->applyCurrentStyle(m_todayButton, QStringLiteral("QPushButton_GreenLink"), true);
    } else {
        m_todayButton->setText(qtTrId("ID_Today"));
        style->applyCurrentStyle(m_todayButton, QStringLiteral("QPushButton_WhiteBgBlueTextCr"),
                                 true);
    }
}

void CustomerMeetingCalendarWidget::onCurrentPageChanged(int year, int month)
{
    Q_UNUSED(year)
    Q_UNUSED(month)
    updateHeaderText();
}

void CustomerMeetingCalendarWidget::updateHeaderText()
{
    // QString::arg fills the lowest numbered marker first, so the year takes the lower one and the
    // month the next, wherever the translation puts them.
    m_yearMonthLabel->setText(qtTrId("ID_MeetingControls_Year2Month")
                                  .arg(m_calendar->yearShown())
                                  .arg(m_calendar->monthShown()));
}
