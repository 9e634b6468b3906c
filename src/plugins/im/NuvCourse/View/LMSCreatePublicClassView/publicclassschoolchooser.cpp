/*
 * Builds a field drawn by one delegate and a pop-up list drawn by another, the list standing over
 * an item model whose rows each hold a shared OpaqueCommonPod. A row click reaches onRowClicked,
 * which closes the pop-up and emits schoolPicked. The field's text changes only through
 * setSchoolName, so whoever hears the pick must call that for the field to follow.
 */
#include "publicclassschoolchooser.h"

#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmsseatnumpopupitemdelegate.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvlistview.h"

#include <QSharedPointer>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QWidget>

namespace {

enum : int { FieldTextKind = 1 };

// Readers must ask the item for this same QSharedPointer type; value() with another type gives an
// empty result.
QVariant podValue(const OpaqueCommonPod &pod)
{
    return QVariant::fromValue(QSharedPointer<OpaqueCommonPod>::create(pod));
}

} // namespace

PublicClassSchoolChooser::PublicClassSchoolChooser(QWidget *owner, QWidget *fieldParent, const Look &look)
    : QObject(owner)
    , m_look(look)
{
    m_field = CommonViewUtils::createListViewFunc(fieldParent, QStringLiteral("listViewSchoolName"), look.fieldWidth,
                                                  look.fieldHeight, false);
    m_fieldItem = new QStandardItem;
    m_fieldDelegate = CommonViewUtils::createDelegateFunc(m_field, m_fieldItem);

    m_popupList = CommonViewUtils::createListViewFunc(owner, QStringLiteral("schoolChoosePopup"), 0, 0, true);
    m_popupList->viewport()->setAutoFillBackground(false);
    m_popupModel = new QStandardItemModel(owner);
    m_popupDelegate = new LMSSeatNumPopupItemDelegate(m_popupList);
    m_popupList->setItemDelegate(m_popupDelegate);
    m_popupList->setModel(m_popupModel);

    m_popup = new NuvClustomNormalWidget(owner);
    m_popup->setObjectName(QStringLiteral("schoolListPopup"));
    CommonViewUtils::showScrollBarWhenEnter(m_popupList);
    m_popup->setCurrentFixSize(look.popupSize.width(), look.popupSize.height());
    if (look.popupListFixed)
        m_popupList->setFixedSize(look.popupSize);
    m_popup->setCenterWidget(m_popupList);
    m_popup->customShadowStyleName(QStringLiteral("QWidget_HomeworkPopupShadowStyle"), false);
    m_popup->customCenterMainWidgetStyleName(QStringLiteral("QWidget_LmsSeatNumPopupCenterMainWidget"), false);
    m_popup->customCenterMainWidgetContentMargin(1, 6, 1, 6);
    m_popupList->setStyleSheet(QStringLiteral("border:none; "));
    // Hidden explicitly, so that showing the owner does not bring the pop-up up with it.
    m_popup->hide();

    m_fieldDelegate->setPlaceholderText(look.placeholder);
    m_fieldDelegate->setRightIconPath(look.rightIcon);
    if (!look.topTip.isEmpty())
        m_fieldDelegate->setTopTipText(look.topTip);
    m_fieldDelegate->setDropDownWidget(m_popup, {});
    m_fieldDelegate->setDstRecvClickWidget(m_popupList);

    // Only usable rows reach here: the delegate swallows clicks on the others.
    connect(m_popupDelegate, &NuvListItemDelegate::itemClicked, this, &PublicClassSchoolChooser::onRowClicked);
}

PublicClassSchoolChooser::~PublicClassSchoolChooser() = default;

void PublicClassSchoolChooser::appendRow(const QString &name)
{
    auto *item = new QStandardItem;
    item->setData(podValue(OpaqueCommonPod(name, int(LMSSeatNumPopupItemDelegate::SeatUsable))), Qt::DisplayRole);
    m_rows.append(item);
    // The model owns the item from here on, and m_rows only borrows the pointer to turn a position
    // into an item. Rows taken out of the model would therefore have to leave m_rows too.
    m_popupModel->appendRow(item);
}

// Moves the pop-up's current row without touching the field or emitting schoolPicked. With three
// rows, 0 to 2 are taken, while -1 and 3 return early.
void PublicClassSchoolChooser::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const QModelIndex modelIndex = m_popupModel->indexFromItem(m_rows.at(index));
    if (modelIndex.isValid())
        m_popupList->setCurrentIndex(modelIndex);
}

void PublicClassSchoolChooser::setSchoolName(const QString &name)
{
    // For a school named Oak the pod is (1, Oak) when fieldKindFirst is set, and (Oak) alone
    // otherwise.
    const OpaqueCommonPod pod = m_look.fieldKindFirst ? OpaqueCommonPod(int(FieldTextKind), name) : OpaqueCommonPod(name);
    m_fieldItem->setData(podValue(pod), Qt::DisplayRole);
}

void PublicClassSchoolChooser::setEnabled(bool enabled)
{
    m_fieldDelegate->setDisabled(!enabled);
    // The state lives in the delegate, not in the widget, so the field is asked to repaint.
    m_field->viewport()->update();
}

void PublicClassSchoolChooser::onRowClicked(const QModelIndex &index)
{
    // Hidden before the pod is looked at, so the pop-up closes even if the row carries none.
    m_popup->hide();
    const auto pod = index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
    if (!pod)
        return;
    emit schoolPicked(pod->value(1).toString());
}
