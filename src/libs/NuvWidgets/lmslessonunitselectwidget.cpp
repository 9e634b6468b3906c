/*
 * Fills a list with one row per unit and turns clicks on it into sigUnitChanged, while the button
 * below passes its click straight on as sigAddUnit. setUnitList empties the list and builds it
 * again, so a mark made by setDefaultUnit or setCurrentUnit has to be set after it. Those two only
 * move the mark; sigUnitChanged comes from a user's click alone.
 */
#include "lmslessonunitselectwidget.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int AddRowHeight = 40;

} // namespace

LMSLessonUnitSelectWidget::LMSLessonUnitSelectWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // With the add row (40) and the pop-up frame's shadow (8) this makes the 60 pixels the forms
    // give the pop-up beyond its unit rows, so that every row shows without scrolling.
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("unitSelectList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Allowed because setUnitList gives every row the same size hint; the view may then measure
    // one row and use its height for the rest.
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; color: #333333; }"
        "QListWidget::item { padding-left: 12px; border: none; }"
        "QListWidget::item:hover { background: #f2f6ff; }"
        "QListWidget::item:selected { background: #f2f6ff; color: #3a8bff; }"));
    layout->addWidget(m_list, 1);
    m_add = new QPushButton(qtTrId("ID_WidgetKit_AddUnit"), this);
    m_add->setObjectName(QStringLiteral("unitSelectAddButton"));
    m_add->setFixedHeight(AddRowHeight);
    m_add->setFlat(true);
    m_add->setFocusPolicy(Qt::NoFocus);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral("QPushButton { color: #3a8bff; text-align: left; padding-left: 12px;"
                                        " border: none; border-top: 1px solid #eeeeee; }"));
    layout->addWidget(m_add);
    // itemClicked rather than a change of the current row: marking a unit from code stays silent,
    // and a click on the row already marked still reports it.
    connect(m_list, &QListWidget::itemClicked, this, &LMSLessonUnitSelectWidget::onItemClicked);
    connect(m_add, &QPushButton::clicked, this, &LMSLessonUnitSelectWidget::sigAddUnit);
}

LMSLessonUnitSelectWidget::~LMSLessonUnitSelectWidget() = default;

void LMSLessonUnitSelectWidget::setUnitList(const QVector<QSharedPointer<NuvEngine::UnitInfo>> &units)
{
    m_units = units;
    m_list->clear();
    for (const auto &unit : units) {
        // A null entry gets no row, though m_units keeps it, so row numbers and positions in
        // m_units can differ.
        if (!unit)
            continue;
        auto *item = new QListWidgetItem(unit->name, m_list);
        item->setSizeHint(QSize(0, RowHeight));
        // A tooltip reads markup: the server's name is escaped, and <qt> keeps a name without "<"
        // rich text too, so that "&amp;" never shows literally.
        item->setToolTip(QLatin1String("<qt>") + unit->name.toHtmlEscaped() + QLatin1String("</qt>"));
        item->setData(Qt::UserRole, QVariant::fromValue(unit->id));
    }
}

void LMSLessonUnitSelectWidget::setDefaultUnit(int index)
{
    // The index counts rows of the list: for the units A, null, B the index 1 marks B. Row -1
    // takes the mark away.
    if (index >= 0 && index < m_list->count())
        m_list->setCurrentRow(index);
    else
        m_list->setCurrentRow(-1);
}

void LMSLessonUnitSelectWidget::setCurrentUnit(const QString &unitName)
{
    for (int row = 0; row < m_list->count(); ++row) {
        // The comparison is exact and case-sensitive; of two units with the same name the first
        // row is marked.
        if (m_list->item(row)->text() == unitName) {
            m_list->setCurrentRow(row);
            return;
        }
    }
    m_list->setCurrentRow(-1);
}

QString LMSLessonUnitSelectWidget::currentUnit() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Qt keeps the current item and the selection apart, so a row counts only when it is both.
    // Otherwise the answer is an empty string.
    return item && item->isSelected() ? item->text() : QString();
}

void LMSLessonUnitSelectWidget::onItemClicked(QListWidgetItem *item)
{
    if (item)
        emit sigUnitChanged(item->text());
}
