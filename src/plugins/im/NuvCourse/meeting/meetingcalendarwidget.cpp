/*
 * Draws the days of a month on top of Qt's calendar, which keeps the selection, the page and the
 * input. The constructor sets up the headers and strips what the popup does not use. After that
 * the days go through paintCell, which asks dateTextColor for the number's colour and adds a disc
 * or a ring. Both read the selection and today's date at paint time, so a changed selection needs
 * no more than a repaint.
 */
#include "meetingcalendarwidget.h"

#include "NuvUtils/nuvsettings.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

namespace {
const QColor kSelectedColour(0x4C, 0x6D, 0xF2);
const QColor kWorkdayColour(0x33, 0x33, 0x33);
const QColor kWeekendColour(0x99, 0x99, 0x99);
const QColor kPaleColour(0xDD, 0xDD, 0xDD);
constexpr int kJanuary = 1;
constexpr int kDecember = 12;
}

MeetingCalendarWidget::MeetingCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The locale decides the day names and also the day a week starts with.
    setLocale(NuvSettings::instance(QString())->getUiLocaleLang());
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QTextCharFormat weekday;
    weekday.setBackground(Qt::white);
    weekday.setForeground(kWeekendColour);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), weekday);
    // The popup's own header replaces the calendar's navigation bar.
    if (auto *bar = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar")))
        bar->hide();
    // Seven columns fit the popup's narrow width: the grid's header may not widen them.
    if (auto *grid = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        grid->horizontalHeader()->setMinimumSectionSize(0);
        grid->verticalHeader()->setMinimumSectionSize(0);
    }
    connect(this, &QCalendarWidget::selectionChanged, this,
            &MeetingCalendarWidget::onSelectionChanged);
}

MeetingCalendarWidget::~MeetingCalendarWidget() = default;

QColor MeetingCalendarWidget::dateTextColor(const QDate &date) const
{
    // Tested first, so that the selected day is white on its filled disc even when it lies in the
    // past or in another month.
    if (date == selectedDate())
        return Qt::white;
    if (date < QDate::currentDate())
        return kPaleColour;
    // Month distance to the shown month; the year turn counts as one month.
    int offset = date.month() - monthShown();
    // With December shown, a day in January gives 1 - 12 = -11, which would read as an earlier
    // month; the turn of the year sets it to 1.
    if (date.month() == kJanuary && monthShown() == kDecember)
        offset = 1;
    else if (date.month() == kDecember && monthShown() == kJanuary)
        offset = -1;
    if (offset < 0)
        return kPaleColour;
    if (offset > 0)
        return kWeekendColour;
    return date.dayOfWeek() >= Qt::Saturday ? kWeekendColour : kWorkdayColour;
}

void MeetingCalendarWidget::paintCell(QPainter *painter, const QRect &rect, const QDate &date) const
{
    const int side = qMin(rect.width(), rect.height());
    // Centres a square in the cell: 27 by 24 pixels give a side of 24 and a left offset of 1.
    const QRect circle(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2,
                       side, side);
    painter->fillRect(rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(dateTextColor(date));
    if (date == selectedDate()) {
        // The pen chosen for the number is saved here, as the disc is drawn without a pen and
        // drawText needs it back.
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(kSelectedColour);
        painter->drawEllipse(circle);
        painter->restore();
    } else if (date == QDate::currentDate()) {
        painter->save();
        painter->setPen(kSelectedColour);
        painter->setBrush(Qt::transparent);
        painter->drawEllipse(circle);
        painter->restore();
    }
    painter->drawText(circle, Qt::AlignCenter, QString::number(date.day()));
}

void MeetingCalendarWidget::onSelectionChanged()
{
    // Repaints the whole grid, so that the disc leaves the old day as it appears on the new one.
    updateCells();
}
