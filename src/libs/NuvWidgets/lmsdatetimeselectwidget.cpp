/*
 * Joins a calendar, an hour column and a minute column into one date and time choice. The calendar
 * holds the chosen date and m_time the chosen time; the two lists only mirror m_time. Changes of
 * date, time, clock or limits lead to refreshLimits, which asks isHourSelectable and
 * isMinuteSelectable about each row and then marks the current ones. The choice leaves the widget
 * through sigConfirmDateTime, sent by either button.
 */
#include "lmsdatetimeselectwidget.h"

#include "pickercolumn.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 28;
constexpr int ColumnWidth = 64;

// Items are added in counting order, so a row's number is its hour or minute. The click handlers
// and refreshLimits rely on this and do not parse the padded text, such as "07" for row 7.
QListWidget *makeColumn(QWidget *parent, const QString &objectName, int count)
{
    QListWidget *list = PickerColumn::create(parent, objectName,
                                             QStringLiteral("QListWidget::item { border-radius: 4px; }"
                                                            "QListWidget::item:hover { background: #f2f6ff; }"
                                                            "QListWidget::item:selected { background: #3a8bff; color: white; }"));
    list->setFixedWidth(ColumnWidth);
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), list);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(ColumnWidth, RowHeight));
    }
    return list;
}

} // namespace

LMSDateTimeSelectWidget::LMSDateTimeSelectWidget(QWidget *parent)
    : QWidget(parent)
    , m_time(9, 0)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("dateTimeSelectCalendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // Whole day names do not fit the picker's width.
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    top->addWidget(m_calendar, 1);

    // Stacks a small grey title above a list and returns the layout, which gets its parent when it
    // is added to the top row.
    const auto column = [this](QListWidget *list, const QString &title) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        auto *label = new QLabel(title, this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #999999;"));
        box->addWidget(label);
        box->addWidget(list, 1);
        return box;
    };
    m_hours = makeColumn(this, QStringLiteral("dateTimeSelectHours"), 24);
    m_minutes = makeColumn(this, QStringLiteral("dateTimeSelectMinutes"), 60);
    top->addLayout(column(m_hours, qtTrId("ID_WidgetKit_Hour")));
    top->addLayout(column(m_minutes, qtTrId("ID_WidgetKit_Minute")));
    root->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    m_now = new QPushButton(qtTrId("ID_WidgetKit_CurrentTime"), this);
    m_now->setObjectName(QStringLiteral("dateTimeSelectNow"));
    m_now->setCheckable(true);
    m_now->setCursor(Qt::PointingHandCursor);
    m_now->setFocusPolicy(Qt::NoFocus);
    m_confirm = new QPushButton(qtTrId("ID_OK"), this);
    m_confirm->setObjectName(QStringLiteral("dateTimeSelectConfirm"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setFocusPolicy(Qt::NoFocus);
    m_confirm->setStyleSheet(QStringLiteral("QPushButton#dateTimeSelectConfirm { background: #3a8bff; color: white;"
                                            " border: none; border-radius: 4px; padding: 4px 18px; }"));
    bottom->addWidget(m_now);
    bottom->addStretch(1);
    bottom->addWidget(m_confirm);
    root->addLayout(bottom);

    // Which hours and minutes are open depends on the date, so a new day in the calendar has to
    // re-evaluate both columns.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &LMSDateTimeSelectWidget::refreshLimits);
    connect(m_hours, &QListWidget::itemClicked, this, &LMSDateTimeSelectWidget::onHourClicked);
    connect(m_minutes, &QListWidget::itemClicked, this, &LMSDateTimeSelectWidget::onMinuteClicked);
    connect(m_confirm, &QPushButton::clicked, this, &LMSDateTimeSelectWidget::onConfirm);
    connect(m_now, &QPushButton::clicked, this, &LMSDateTimeSelectWidget::onCurrentTime);
    refreshLimits();
}

LMSDateTimeSelectWidget::~LMSDateTimeSelectWidget() = default;

void LMSDateTimeSelectWidget::setGetDateTimeFunc(const std::function<QDateTime()> &func)
{
    m_clock = func;
    refreshLimits();
}

// The clock is asked anew on each call, so limits follow the time as it passes instead of a value
// stored earlier.
QDateTime LMSDateTimeSelectWidget::currentDateTime() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// An invalid date or time leaves that part of the choice as it was. Seconds are dropped, since the
// columns have no place for them. A changed date already triggers a refresh through the calendar's
// signal, but with the old m_time, so the refresh at the end is what shows the new time.
void LMSDateTimeSelectWidget::initializedDateTime(const QDate &date, const QTime &time)
{
    if (date.isValid())
        m_calendar->setSelectedDate(date);
    if (time.isValid())
        m_time = QTime(time.hour(), time.minute());
    refreshLimits();
}

void LMSDateTimeSelectWidget::setDate(const QDate &date)
{
    if (date.isValid())
        m_calendar->setSelectedDate(date);
    refreshLimits();
}

void LMSDateTimeSelectWidget::setTime(const QTime &time)
{
    if (time.isValid())
        m_time = QTime(time.hour(), time.minute());
    refreshLimits();
}

QDate LMSDateTimeSelectWidget::getDate() const
{
    return m_calendar->selectedDate();
}

QTime LMSDateTimeSelectWidget::getTime() const
{
    return m_time;
}

// An invalid date keeps the present bound. The calendar itself moves a selected date that falls
// before the new minimum, so the columns are re-evaluated afterwards.
void LMSDateTimeSelectWidget::setMinimumDate(const QDate &date)
{
    if (date.isValid())
        m_calendar->setMinimumDate(date);
    refreshLimits();
}

void LMSDateTimeSelectWidget::setMaximumDate(const QDate &date)
{
    if (date.isValid())
        m_calendar->setMaximumDate(date);
    refreshLimits();
}

QDate LMSDateTimeSelectWidget::minimumDate() const
{
    return m_calendar->minimumDate();
}

QDate LMSDateTimeSelectWidget::maximumDate() const
{
    return m_calendar->maximumDate();
}

void LMSDateTimeSelectWidget::setNoLimitForHourMinute(bool noLimit)
{
    m_noLimit = noLimit;
    refreshLimits();
}

void LMSDateTimeSelectWidget::setUseDefaultCurrentTime(bool use)
{
    m_useCurrentTime = use;
    // setChecked does not emit clicked, so setting the flag from code does not run onCurrentTime
    // or confirm anything.
    m_now->setChecked(use);
}

bool LMSDateTimeSelectWidget::isHourSelectable(int hour) const
{
    if (hour < 0 || hour > 23)
        return false;
    if (m_noLimit)
        return true;
    const QDateTime now = currentDateTime();
    const QDate date = getDate();
    // Another day needs no look at the clock's time: every hour of a later date is open and none
    // of an earlier one.
    if (date != now.date())
        return date > now.date();
    // The hour of now still has minutes to come, unless it is its last one.
    return hour > now.time().hour() || (hour == now.time().hour() && now.time().minute() < 59);
}

// The answer is for the hour held in m_time, so m_time must carry the new hour before this is
// asked about it. Past dates and past hours are already refused by the hour check, which is why a
// differing date or hour below can only lie ahead. At 14:20 within hour 14, minute 20 is refused
// and 21 accepted.
bool LMSDateTimeSelectWidget::isMinuteSelectable(int minute) const
{
    if (minute < 0 || minute > 59 || !isHourSelectable(m_time.hour()))
        return false;
    if (m_noLimit)
        return true;
    const QDateTime now = currentDateTime();
    if (getDate() != now.date() || m_time.hour() != now.time().hour())
        return true;
    // A class starts after now, never in the minute already running.
    return minute > now.time().minute();
}

void LMSDateTimeSelectWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The clock has moved on since the picker was last shown.
    refreshLimits();
}

void LMSDateTimeSelectWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xe1, 0xe4, 0xeb));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the centre of the one-pixel outline on pixel centres and keeps the
    // line inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Recomputes both columns from the clock, the date and m_time. It changes neither date nor m_time,
// so it can follow any setter without altering the choice.
void LMSDateTimeSelectWidget::refreshLimits()
{
    if (!m_hours || !m_minutes)
        return;
    for (int hour = 0; hour < m_hours->count(); ++hour)
        PickerColumn::setItemSelectable(m_hours->item(hour), isHourSelectable(hour));
    for (int minute = 0; minute < m_minutes->count(); ++minute)
        PickerColumn::setItemSelectable(m_minutes->item(minute), isMinuteSelectable(minute));
    selectRow(m_hours, m_time.hour());
    selectRow(m_minutes, m_time.minute());
}

// A row outside the list yields a null item and leaves the selection as it is.
void LMSDateTimeSelectWidget::selectRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    if (!item)
        return;
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void LMSDateTimeSelectWidget::onHourClicked(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // The hour is stored before the minute is checked, because isMinuteSelectable reads it from
    // m_time. With the clock at 14:20 and 16:05 chosen, a click on 14 first gives 14:05; the loop
    // then finds 21 as the first open minute and the choice becomes 14:21.
    m_time = QTime(m_hours->row(item), m_time.minute());
    // A minute already past in the new hour moves to the first one to come.
    if (!isMinuteSelectable(m_time.minute())) {
        for (int minute = 0; minute < 60; ++minute) {
            if (isMinuteSelectable(minute)) {
                m_time = QTime(m_time.hour(), minute);
                break;
            }
        }
    }
    refreshLimits();
}

void LMSDateTimeSelectWidget::onMinuteClicked(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    m_time = QTime(m_time.hour(), m_minutes->row(item));
    refreshLimits();
}

void LMSDateTimeSelectWidget::onConfirm()
{
    // The flag is cleared before the signal goes out, so a receiver that asks
    // isUseDefaultCurrentTime sees the same answer as the signal's last argument.
    setUseDefaultCurrentTime(false);
    emit sigConfirmDateTime(getDate(), getTime(), false);
}

void LMSDateTimeSelectWidget::onCurrentTime()
{
    // The clock is read once, so calendar, columns and signal share one moment even if the minute
    // changes meanwhile.
    const QDateTime now = currentDateTime();
    m_calendar->setSelectedDate(now.date());
    m_time = QTime(now.time().hour(), now.time().minute());
    refreshLimits();
    setUseDefaultCurrentTime(true);
    emit sigConfirmDateTime(now.date(), m_time, true);
}
