/*
 * Turns the base class's form into the public-class form by rearranging the widgets the base has
 * already built. It finds the scroll area's page and the base's rows by object name, replaces the
 * page's layout, adds rows for school and cover, and moves some base rows into a group that stays
 * hidden until the "more" button is clicked. The page has a fixed height, recomputed from two
 * flags: whether the form is collapsed and whether the school row shows. User picks come in from
 * the school chooser and the cover widget and go out as signals. Readiness follows the base's own,
 * once the rearranging is done.
 */
#include "lmscreatepublicclasstoppartview.h"

#include "publicclassschoolchooser.h"
#include "publicclasstoppartkit.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvprofilephotowidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Indent, icon, gap and field add up to 25 + 16 + 17 + 643 = 701, which fits in the content width
// of 716.
enum : int {
    LeftIndent = 25,
    CaptionGap = 17,
    CaptionIcon = 16,
    FieldWidth = 643,
    RowHeight = 48,
    ColumnSpacing = 16,
    ContentWidth = 716,
    TopSpacing = 24,
    BottomSpacing = 15,
    // The button stands under the fields, right of the caption's gap.
    MoreButtonGap = CaptionGap + 12,
    // The gap above comes to 17 + 12 = 29, so the button starts 12 to the right of where the
    // fields start.
    MoreButtonHeight = 20,
    MoreButtonMargin = 5,
    PopupWidth = 674,
    PopupHeight = 235,
    NameMaxLength = 50,
};

const char kMoreButtonStyle[] = "font-size:14px; color:#009265; border:none; ";

// Looks at direct children only, so a widget of the same name deeper in the tree is not picked up.
// Gives null for a null parent or an unknown name, and callers then skip that row.
QWidget *directChild(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly) : nullptr;
}

// A row of the form: indent, the caption icon (drawn by the style sheet), the gap, the control.
QWidget *captionRow(QWidget *parent, const char *rowName, const char *captionName, int gap, QWidget **control)
{
    QWidget *row = CommonViewUtils::createWidgetFunc(parent, QLatin1String(rowName), 0, RowHeight);
    QHBoxLayout *layout = CommonViewUtils::createHLayoutFunc(row);
    layout->addSpacing(LeftIndent);
    layout->addWidget(
        CommonViewUtils::createLabelFunc(row, QLatin1String(captionName), CaptionIcon, CaptionIcon, false, QString()));
    layout->addSpacing(gap);
    // A null control leaves a row with just its caption. Otherwise the row takes the control over
    // as its child.
    if (*control) {
        (*control)->setParent(row);
        layout->addWidget(*control);
    }
    layout->addStretch();
    return row;
}

} // namespace

// The base constructor has finished by now, so amendUI can find the base's widgets by name.
LMSCreatePublicClassTopPartView::LMSCreatePublicClassTopPartView(QWidget *parent)
    : LMSCreateClassLeftPartView(parent)
{
    setObjectName(QStringLiteral("LMSCreatePublicClassTopPartView"));
    amendUI();
}

LMSCreatePublicClassTopPartView::~LMSCreatePublicClassTopPartView()
{
    qCInfo(nuvCourseLog) << "destroy view";
}

// Replaces the base's future, so that waiting code learns of readiness only through m_ready, which
// also covers the work of amendUI.
QFuture<void> LMSCreatePublicClassTopPartView::getUIInitializedFuture()
{
    return m_ready.future();
}

void LMSCreatePublicClassTopPartView::amendUI()
{
    auto *scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    m_page = scrollArea ? scrollArea->widget() : nullptr;
    if (!m_page) {
        // Without a page there is nothing to rearrange; cancelling ends the future instead of
        // leaving those who wait on it pending.
        m_ready.cancel();
        return;
    }
    QWidget *page = m_page;
    page->setFixedHeight(m_collapsedHeight);
    // The rows leave the base's layout for a new one (a widget moved between layouts draws a
    // warning); they stay the page's children.
    qCInfo(nuvCourseLog) << "start relayout";
    // A widget accepts a new layout only when it has none, so the old one must go before the new
    // page layout is created below. Deleting a layout does not delete the widgets it arranged.
    delete page->layout();
    qCInfo(nuvCourseLog) << "done relayout";

    PublicClassSchoolChooser::Look look;
    look.fieldWidth = FieldWidth;
    look.fieldHeight = RowHeight;
    look.popupSize = QSize(PopupWidth, PopupHeight);
    look.placeholder = qtTrId("ID_createcourse_SelectBelongSchool");
    look.rightIcon = QStringLiteral(":/image/lms/dropDown.svg");
    look.topTip = qtTrId("ID_clusterqrcode_InstitutionName");
    m_schoolChooser = new PublicClassSchoolChooser(this, page, look);
    QWidget *field = m_schoolChooser->field();
    m_schoolRoot = captionRow(page, "schoolRoot", "labelSchoolList", CaptionGap, &field);

    m_coverWidget = new NuvProfilePhotoWidget(page);
    // captionRow takes the address of a QWidget pointer, and a pointer to a derived widget pointer
    // does not convert to that, hence the local copy.
    QWidget *cover = m_coverWidget;
    QWidget *coverRoot = captionRow(page, "coverRoot", "labelSchoolCover", CaptionGap, &cover);

    m_moreButton = CommonViewUtils::createButtonFunc(page, QStringLiteral("btnMoreSettings"));
    QWidget *more = m_moreButton;
    m_moreGroupRoot = captionRow(page, "moreGroupRoot", "labelMoreSettings", MoreButtonGap, &more);

    m_hiddenGroupRoot = CommonViewUtils::createWidgetFunc(page, QStringLiteral("hiddenGroupRoot"));
    QVBoxLayout *hiddenLayout = CommonViewUtils::createVLayoutFunc(m_hiddenGroupRoot, ColumnSpacing);

    QVBoxLayout *content = CommonViewUtils::createVLayoutFunc(page, ColumnSpacing);
    page->setFixedSize(ContentWidth, m_collapsedHeight);
    // Adding a row to this layout makes it a child of the hidden group, so hiding or showing the
    // group switches all these rows at once. The names must match the base's object names; one
    // that is not found is skipped. The array order is the order on screen.
    for (const char *name : {"seatNumRoot", "teachersRootWidget", "recGroupRootWidget"}) {
        if (QWidget *row = directChild(page, name))
            hiddenLayout->addWidget(row);
    }
    m_hiddenGroupRoot->hide();

    content->addSpacing(TopSpacing);
    content->addWidget(m_schoolRoot);
    content->addWidget(coverRoot);
    // These rows stay visible while the form is collapsed. They are added after the school and
    // cover rows, and the "more" row and hidden group follow them.
    for (const char *name : {"nameRootWidget", "timeRootWidget", "teachModeRoot"}) {
        if (QWidget *row = directChild(page, name))
            content->addWidget(row);
    }
    content->addWidget(m_moreGroupRoot);
    content->addWidget(m_hiddenGroupRoot);
    content->addSpacing(BottomSpacing);

    initUIStyle();

    // The base version must be named explicitly: an unqualified call would return this class's own
    // future, and m_ready would then wait on itself. It comes last, so the new rows exist before
    // readiness can be reported.
    PublicClassTopPartKit::followBaseReadiness(this, LMSCreateClassLeftPartView::getUIInitializedFuture(), m_ready);
}

void LMSCreatePublicClassTopPartView::initUIStyle()
{
    qCInfo(nuvCourseLog) << "init style";
    connect(m_schoolChooser, &PublicClassSchoolChooser::schoolPicked, this,
            &LMSCreatePublicClassTopPartView::onSchoolListChanged);

    PublicClassTopPartKit::setUpCover(m_coverWidget, this, [this] { onCourseImageClicked(); });

    if (auto *name = findChild<NuvCustomLineEditWithTipAndUnderLine *>(QStringLiteral("lineEditCourseName"))) {
        name->setMaxLength(NameMaxLength);
        name->setPlaceholderText(qtTrId("ID_publiclessonedit_InputName"));
        name->setLabelText(qtTrId("ID_publiclesson_Name"));
    }
    // The duration field is a list view whose text is drawn by its delegate, so the tip is set
    // there; with a delegate of another type the tip stays as it was.
    if (auto *duration = findChild<QListView *>(QStringLiteral("listViewCourseSpan"))) {
        if (auto *delegate = qobject_cast<LMSComposeLineEditDelegate *>(duration->itemDelegate()))
            delegate->setTopTipText(qtTrId("ID_LMS_CREATE_PUBILC_CLASS_DURATION"));
    }

    const QString moreText = qtTrId("ID_LMS_CREATE_PUBILC_CLASS_SPLIT_MORE");
    m_moreButton->setText(moreText);
    m_moreButton->setStyleSheet(QLatin1String(kMoreButtonStyle));
    // The width is measured from the translated text, so the button fits it in whichever language
    // is loaded.
    m_moreButton->setFixedSize(CommonViewUtils::getAdjustWidthByTxt(m_moreButton, moreText, MoreButtonMargin),
                               MoreButtonHeight);
    connect(m_moreButton, &QPushButton::clicked, this, &LMSCreatePublicClassTopPartView::onMoreBtnClicked);
}

void LMSCreatePublicClassTopPartView::setSchoolList(const QList<QString> &names)
{
    for (const QString &name : names)
        appendSchoolListRow(name);
    // With no school to choose from, the whole row goes and the page shrinks by its height.
    if (names.isEmpty())
        hideSchoolRootWidget();
}

void LMSCreatePublicClassTopPartView::setCurrentSelctSchoolIndex(int index)
{
    m_schoolChooser->setCurrentIndex(index);
}

void LMSCreatePublicClassTopPartView::setSchoolNameInUI(const QString &name)
{
    m_schoolChooser->setSchoolName(name);
}

void LMSCreatePublicClassTopPartView::onCoverImageChanged(const QPixmap &pix, bool isDef)
{
    // The cover widget is created only after amendUI has found the page, hence the check here and
    // in the other cover methods.
    if (m_coverWidget)
        m_coverWidget->setCurrentPixmap(pix, isDef);
}

void LMSCreatePublicClassTopPartView::enableChangeCover(bool enable)
{
    if (m_coverWidget)
        m_coverWidget->setEditable(enable);
}

void LMSCreatePublicClassTopPartView::enableSelectSchool(bool enable)
{
    m_schoolChooser->setEnabled(enable);
}

void LMSCreatePublicClassTopPartView::hideMoreBtnAndShowAll()
{
    // Takes the same path as a click on the button, so both leave the form in the same state.
    onMoreBtnClicked();
}

void LMSCreatePublicClassTopPartView::onCourseImageClicked()
{
    if (m_coverWidget)
        emit signalCoverImageClicked(m_coverWidget->getSrcPixmap(true));
}

// Expands the form; nothing here collapses it again. Calling it twice does no more than scroll
// back to the top.
void LMSCreatePublicClassTopPartView::onMoreBtnClicked()
{
    m_collapsed = false;
    // The flag must be cleared before this call, which picks the height from it; the page is then
    // tall enough when the hidden rows appear.
    updateScrollAreaWidgetHeight();
    if (m_moreGroupRoot)
        m_moreGroupRoot->hide();
    if (m_hiddenGroupRoot)
        m_hiddenGroupRoot->show();
    if (auto *scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        scrollArea->verticalScrollBar()->setValue(0);
}

void LMSCreatePublicClassTopPartView::hideSchoolRootWidget()
{
    if (m_schoolRoot)
        m_schoolRoot->hide();
    // Remembered in a flag so that a later expansion still leaves out the row's height.
    m_schoolRootShown = false;
    updateScrollAreaWidgetHeight();
}

void LMSCreatePublicClassTopPartView::updateScrollAreaWidgetHeight()
{
    if (!m_page)
        return;
    // Starts from the full height each time instead of adjusting the current one, so repeated
    // calls do not add up, and hiding the school row before or after expanding gives the same
    // result: the expanded height less 48.
    int height = m_collapsed ? m_collapsedHeight : m_expandedHeight;
    if (!m_schoolRootShown)
        height -= RowHeight;
    m_page->setFixedHeight(height);
}

void LMSCreatePublicClassTopPartView::appendSchoolListRow(const QString &name)
{
    m_schoolChooser->appendRow(name);
}

void LMSCreatePublicClassTopPartView::onSchoolListChanged(const QString &name)
{
    // The field shows the picked name before the signal goes out, so receivers find the form
    // already up to date.
    setSchoolNameInUI(name);
    emit signalSchoolChanged(name);
}
