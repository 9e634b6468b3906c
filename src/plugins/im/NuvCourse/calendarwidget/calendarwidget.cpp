#include "calendarwidget.h"

#include "innercalendarwidget.h"
#include "nuvcourselog/nuvcourselog.h"
#include "ui_calendarwidget.h"

#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOption>

CalendarWidget::CalendarWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CalendarWidget>())
{
    m_ui->setupUi(this);
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setBrush(QPalette::All, role, QColor(247, 247, 248));
    setPalette(palette);

    connect(m_ui->calendarWidget, &QCalendarWidget::currentPageChanged, this, &CalendarWidget::onCurrentPageChanged);
    connect(m_ui->btn_today, &QPushButton::clicked, this, &CalendarWidget::onShowToday);
    // Today is selected before the selection is followed: building the page is nobody's pick and
    // tracks nothing; every change after that does.
    onShowToday();
    connect(m_ui->calendarWidget, &QCalendarWidget::selectionChanged, this, &CalendarWidget::onSelectedDate);
    NuvGesture::grab(this, NuvGesture::TouchSwipe, nullptr);
    NuvGesture::grab(this, NuvGesture::SynthesizedMouseSwipe, nullptr);
    connect(NuvGesture::instance(), &NuvGesture::swipeStart, this,
            [this](QObject *object, Qt::Orientation orientation, int distance, int) {
                onSwipe(object, orientation, distance);
            });
    m_ui->btn_today->setText(qtTrId("ID_Today_Calendar"));
    // The label shows the month from the start, also when the grid opened on today's month.
    onCurrentPageChanged(m_ui->calendarWidget->yearShown(), m_ui->calendarWidget->monthShown());
}

CalendarWidget::~CalendarWidget() = default;

QDate CalendarWidget::selectedDate() const
{
    return m_ui->calendarWidget->selectedDate();
}

void CalendarWidget::setLanguage(const QLocale &locale)
{
    setLocale(locale);
    m_ui->calendarWidget->setLocale(locale);
    m_ui->calendarWidget->setHorizontalHeaderFormat(locale.language() == QLocale::Chinese
                                                        ? QCalendarWidget::SingleLetterDayNames
                                                        : QCalendarWidget::ShortDayNames);
    m_ui->retranslateUi(this);
    onCurrentPageChanged(m_ui->calendarWidget->yearShown(), m_ui->calendarWidget->monthShown());
    m_ui->btn_today->setText(qtTrId("ID_Today_Calendar"));
}

void CalendarWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CalendarWidget::onCurrentPageChanged(int year, int month)
{
    const QString format = NuvUtils::dateTimeFormat(NuvUtils::EnYear | NuvUtils::EnMonth, true);
    m_ui->label_pageIndicator->setText(NuvUtils::toString(QDate(year, month, 1), format));
}

void CalendarWidget::onShowToday()
{
    const QDate today = InnerCalendarWidget::today();
    // With today selected already only the page turns back to it: the grid would report a
    // selection change when its page shows another month.
    if (m_ui->calendarWidget->selectedDate() != today)
        m_ui->calendarWidget->setSelectedDate(today);
    m_ui->calendarWidget->setCurrentPage(today.year(), today.month());
}

void CalendarWidget::onSelectedDate()
{
    NuvTrack::instance()->track(QStringLiteral("ClassScheduleCardCourseCalendarClick"),
                                {{QStringLiteral("tab_name"), QStringLiteral("日期-元素")}});
    qCInfo(nuvCourseLog) << "NuvTrack ClassScheduleCardCourseCalendarClick setDate";
    emit selectedDateChanged(selectedDate());
}

void CalendarWidget::onSwipe(QObject *object, Qt::Orientation orientation, int distance)
{
    if (object != this || orientation != Qt::Horizontal)
        return;
    // A stroke to the right brings the earlier month, as turning a page back.
    if (distance > 0)
        m_ui->btn_prevMonth->click();
    else
        m_ui->btn_nextMonth->click();
}
