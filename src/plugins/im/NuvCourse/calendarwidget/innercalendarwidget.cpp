#include "innercalendarwidget.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

namespace {

const QColor kSelectedBackground(0x00, 0x92, 0x65);
const QColor kDayOfMonth(0, 0, 0, 0xCC);
const QColor kDayOfOtherMonth(0, 0, 0, 0x4D);
const QColor kCount(0, 0, 0, 0x66);
const QColor kWeekdayName(0, 0, 0);
const QColor kWeekendName(0xff, 0x67, 0x41);

const int kDayPixels = 12;
const int kCountPixels = 10;
const int kDayTop = 4;
const int kCountTop = 20;
const int kSelectionInset = 4;
const int kSelectionBottomInset = 5;
const int kSelectionRadius = 3;
// A count wider than the selected day's background narrows its letters, down to this share of
// their width.
const int kNarrowestCountStretch = 50;

// The box of a one-line text, its top at top, centred on centreX.
QRectF textBox(const QFontMetrics &metrics, const QString &text, qreal centreX, int top)
{
    const QSize size = metrics.size(Qt::TextSingleLine, text);
    return QRectF(centreX - size.width() / 2.0, top, size.width(), size.height());
}

} // namespace

InnerCalendarWidget::InnerCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
{
    // The grid's headers measure in pixels, as its cells are painted: the grid is 252 pixels
    // wide, and a point-sized font grows with the font DPI and widens the columns' least width
    // (taken from the headers' font) until Sunday scrolls out of sight.
    QFont gridFont = font();
    gridFont.setPixelSize(kDayPixels);
    for (QHeaderView *header : findChildren<QHeaderView *>())
        header->setFont(gridFont);
    // The weekday names of the header row, in the size of the day numbers so that short names
    // fit a cell; the day cells are painted by paintCell.
    QFont headerFont = font();
    headerFont.setPixelSize(kDayPixels);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const auto weekday = static_cast<Qt::DayOfWeek>(day);
        QTextCharFormat format = weekdayTextFormat(weekday);
        format.setFont(headerFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
        format.setBackground(Qt::transparent);
        format.setForeground(weekday == Qt::Saturday || weekday == Qt::Sunday ? kWeekendName : kWeekdayName);
        setWeekdayTextFormat(weekday, format);
    }
    connect(NuvEngine::CourseEngine::instance(), &NuvEngine::CourseEngine::signalDateLessonChanged, this,
            &InnerCalendarWidget::updateCell);
    connect(this, &QCalendarWidget::selectionChanged, this, &InnerCalendarWidget::onSelectionChanged);
}

InnerCalendarWidget::~InnerCalendarWidget() = default;

QDate InnerCalendarWidget::today()
{
    return NuvEngine::CoreEngine::instance()->getCurrentDateTime().date();
}

void InnerCalendarWidget::paintCell(QPainter *painter, const QRect &rect, const QDate &date) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = date == selectedDate();
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kSelectedBackground);
        painter->drawRoundedRect(rect.adjusted(kSelectionInset, 0, -kSelectionInset, -kSelectionBottomInset),
                                 kSelectionRadius, kSelectionRadius, Qt::AbsoluteSize);
    }
    painter->save();
    const QColor dayColor = selected ? QColor(Qt::white) : (date.month() == monthShown() ? kDayOfMonth : kDayOfOtherMonth);
    const QColor countColor = selected ? QColor(Qt::white) : kCount;
    const qreal centreX = QRectF(rect).center().x();

    QFont font = painter->font();
    font.setPixelSize(kDayPixels);
    painter->setFont(font);
    painter->setPen(dayColor);
    const QString day = QString::number(date.day());
    painter->drawText(textBox(QFontMetrics(font), day, centreX, rect.top() + kDayTop), day, QTextOption());

    const QMap<int, QList<NuvEngine::SnapshotLessonPtr>> groups = NuvEngine::CourseEngine::instance()->dateLessons(date);
    if (!groups.isEmpty()) {
        int lessons = 0;
        for (const auto &group : groups)
            lessons += group.size();
        painter->setPen(countColor);
        font.setPixelSize(kCountPixels);
        const QString count = qtTrId("ID_innercalendarwidget_88_0", lessons);
        // The count is a word beside the number: it keeps within the selection's background, and so
        // within its cell, rather than run into the next day's.
        const int room = rect.width() - 2 * kSelectionInset;
        for (int stretch = 100; stretch > kNarrowestCountStretch
                                && QFontMetrics(font).horizontalAdvance(count) > room;) {
            stretch -= 5;
            font.setStretch(stretch);
        }
        painter->setFont(font);
        painter->drawText(textBox(QFontMetrics(font), count, centreX, rect.top() + kCountTop), Qt::AlignCenter, count);
    }
    painter->restore();
}

void InnerCalendarWidget::onSelectionChanged()
{
    const QDate now = today();
    if (selectedDate() == now)
        return;
    // Once the selection has left today, today's cell loses its background once.
    disconnect(this, &QCalendarWidget::selectionChanged, this, &InnerCalendarWidget::onSelectionChanged);
    updateCell(now);
}
