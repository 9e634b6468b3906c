/*
 * Re-arranges a page the base form has already built. The constructor runs amendUI, which drops
 * the page's layout, finds the base's rows by object name and lays them out again around a school
 * section and a cover; initUIStyle then wires the chooser and the cover, and m_ready follows the
 * base's readiness. Later the setters feed the chooser and the cover, while school picks and cover
 * clicks leave as signals.
 */
#include "lmscreatepublicclasstoppartviewnew.h"

#include "View/LMSCreatePublicClassView/publicclassschoolchooser.h"
#include "View/LMSCreatePublicClassView/publicclasstoppartkit.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvprofilephotowidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

enum : int {
    ColumnWidth = 525,
    RowHeight = 48,
    InnerSpacing = 8,
    CaptionHeight = 20,
    CoverImageSize = 40,
    // The cover and the gap beside it.
    NameWidth = ColumnWidth - 53,
    NameMaxLength = 50,
    PopupHeight = 268,
    SectionSpacing = 24,
    // The page's side margins of the base: the sections are wider than equal margins would leave.
    PageMarginLeft = 17,
    PageMarginTop = 24,
    PageMarginRight = 18,
    PageMarginBottom = 100,
};

// Looks at immediate children only, so a widget of the same name deeper in a section is not picked
// up. A null parent or a missing row gives null, which the callers skip.
QWidget *directChild(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

LMSCreatePublicClassTopPartViewNew::LMSCreatePublicClassTopPartViewNew(QWidget *parent)
    : LMSCreateClassLeftPartViewNew(PublicClassForm, parent)
{
    setObjectName(QStringLiteral("LMSCreatePublicClassTopPartViewNew"));
    // Relies on the base constructor having made the rows, since they are found by name. The
    // height comes after it because it has to be worked out for the new arrangement.
    amendUI();
    updateScrollAreaHeight(PublicClassForm);
}

LMSCreatePublicClassTopPartViewNew::~LMSCreatePublicClassTopPartViewNew()
{
    qCInfo(nuvCourseLog) << "destroy view";
}

QFuture<void> LMSCreatePublicClassTopPartViewNew::getUIInitializedFuture()
{
    return m_ready.future();
}

void LMSCreatePublicClassTopPartViewNew::amendUI()
{
    auto *scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QWidget *page = scrollArea ? scrollArea->widget() : nullptr;
    if (!page) {
        // Without a page the future ends cancelled, so that nobody waits for it forever.
        m_ready.cancel();
        return;
    }
    // The rows leave the base's layout for a new one (a widget moved between layouts draws a
    // warning); they stay the page's children.
    qCInfo(nuvCourseLog) << "start relayout";
    // A widget can hold only one layout, so the old one has to go before the page gets its new one
    // below. Deleting a layout does not delete the widgets it managed.
    delete page->layout();
    qCInfo(nuvCourseLog) << "done relayout";

    // School.
    m_schoolRoot = CommonViewUtils::createWidgetFunc(page, QStringLiteral("schoolRoot"), ColumnWidth);
    QVBoxLayout *schoolLayout = CommonViewUtils::createVLayoutFunc(m_schoolRoot);
    PublicClassSchoolChooser::Look look;
    look.fieldWidth = ColumnWidth;
    look.fieldHeight = RowHeight;
    look.popupSize = QSize(ColumnWidth, PopupHeight);
    look.popupListFixed = true;
    look.fieldKindFirst = true;
    look.placeholder = qtTrId("ID_createcourse_Select");
    look.rightIcon = QStringLiteral(":/image/expand.svg");
    // The field sits inside the school section, but the pop-up belongs to the whole form, so it is
    // not confined to the section's rectangle.
    m_schoolChooser = new PublicClassSchoolChooser(this, m_schoolRoot, look);
    schoolLayout->addWidget(CommonViewUtils::createLabelFunc(m_schoolRoot, QStringLiteral("schoolChooseLabel"),
                                                             ColumnWidth, CaptionHeight, false,
                                                             qtTrId("ID_BindInstallPlace_Organization")));
    schoolLayout->addSpacing(InnerSpacing);
    schoolLayout->addWidget(m_schoolChooser->field());
    schoolLayout->addStretch();

    // The name's caption above the cover and the name, the cover left of the name.
    QWidget *nameGroup = CommonViewUtils::createWidgetFunc(page, QStringLiteral("publicClassNameGroup"), ColumnWidth);
    QVBoxLayout *nameGroupLayout = CommonViewUtils::createVLayoutFunc(nameGroup, InnerSpacing);
    nameGroupLayout->addWidget(CommonViewUtils::createLabelFunc(nameGroup, QStringLiteral("publicClassLabel"),
                                                                ColumnWidth, CaptionHeight, false,
                                                                qtTrId("ID_publiclesson_Name")));
    // Looked up while it is still a direct child of the page: once added to the cover's layout it
    // belongs to coverRoot, and directChild on the page would no longer find it.
    QWidget *nameRoot = directChild(page, "nameRootWidget");
    QWidget *coverRoot =
        CommonViewUtils::createWidgetFunc(nameGroup, QStringLiteral("coverRoot"), ColumnWidth, RowHeight);
    QHBoxLayout *coverLayout = CommonViewUtils::createHLayoutFunc(coverRoot, InnerSpacing);
    m_coverWidget = new NuvProfilePhotoWidget(coverRoot);
    m_coverWidget->setCurrentImageSize(CoverImageSize, CoverImageSize);
    coverLayout->addWidget(m_coverWidget);
    if (nameRoot) {
        // The width is 525 - 53 = 472; with the 40 of the cover and the gap of 8 that makes 520,
        // which fits the column of 525.
        nameRoot->setFixedWidth(NameWidth);
        if (auto *name = nameRoot->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName")))
            name->setFixedWidth(NameWidth);
        coverLayout->addWidget(nameRoot);
    }
    coverLayout->addStretch();
    nameGroupLayout->addWidget(coverRoot);

    // Side margins and column add up to 17 + 525 + 18 = 560 across.
    QVBoxLayout *content = CommonViewUtils::createVLayoutFunc(page, SectionSpacing, PageMarginLeft, PageMarginTop,
                                                              PageMarginRight, PageMarginBottom);

    if (QWidget *banner = directChild(page, "abnormalInfoDisplayWidget"))
        content->addWidget(banner);
    // The order of adding is the order on screen: banner, school, name, time, teachers, classroom
    // settings. A row the base did not make is simply left out.
    content->addWidget(m_schoolRoot);
    content->addWidget(nameGroup);
    for (const char *name : {"timeRootWidget", "teachersRootWidget", "classroomSettingRootWidget"}) {
        if (QWidget *row = directChild(page, name))
            content->addWidget(row);
    }
    // A public class takes no further settings.
    if (QWidget *more = directChild(page, "moreSettingRootWidget")) {
        content->addWidget(more);
        // It stays in the layout although hidden; a hidden widget takes no room there.
        more->hide();
    }
    content->addStretch();

    initUIStyle();

    // The base's version is named outright because the override returns m_ready's own future, and
    // m_ready would then wait for itself. Done last, so that the sections and connections exist
    // before readiness can be reported.
    PublicClassTopPartKit::followBaseReadiness(this, LMSCreateClassLeftPartViewNew::getUIInitializedFuture(), m_ready);
}

void LMSCreatePublicClassTopPartViewNew::initUIStyle()
{
    qCInfo(nuvCourseLog) << "init style";
    connect(m_schoolChooser, &PublicClassSchoolChooser::schoolPicked, this,
            &LMSCreatePublicClassTopPartViewNew::onSchoolListChanged);

    PublicClassTopPartKit::setUpCover(m_coverWidget, this, [this] { onCourseImageClicked(); });

    // Searched through all levels, since the name edit now sits below coverRoot. Setting the
    // maximum length also cuts a longer text already there to 50 characters.
    if (auto *name = findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"))) {
        name->setMaxLength(NameMaxLength);
        name->setPlaceholderText(qtTrId("ID_publiclessonedit_InputName"));
    }
}

// Two calls with two names each leave four rows. An empty list hides the section even when earlier
// calls added rows, and no method here shows it again.
void LMSCreatePublicClassTopPartViewNew::setSchoolList(const QList<QString> &names)
{
    for (const QString &name : names)
        appendSchoolListRow(name);
    if (names.isEmpty())
        hideSchoolRootWidget();
}

// Only the list's current row moves; the field keeps its text until setSchoolNameInUI is called.
void LMSCreatePublicClassTopPartViewNew::setCurrentSelctSchoolIndex(int index)
{
    m_schoolChooser->setCurrentIndex(index);
}

void LMSCreatePublicClassTopPartViewNew::setSchoolNameInUI(const QString &name)
{
    m_schoolChooser->setSchoolName(name);
}

void LMSCreatePublicClassTopPartViewNew::onCoverImageChanged(const QPixmap &pix, bool isDef)
{
    if (m_coverWidget)
        m_coverWidget->setCurrentPixmap(pix, isDef);
}

void LMSCreatePublicClassTopPartViewNew::enableChangeCover(bool enable)
{
    if (m_coverWidget)
        m_coverWidget->setEditable(enable);
}

void LMSCreatePublicClassTopPartViewNew::enableSelectSchool(bool enable)
{
    m_schoolChooser->setEnabled(enable);
}

void LMSCreatePublicClassTopPartViewNew::hideMoreBtnAndShowAll()
{
    onMoreBtnClicked();
}

void LMSCreatePublicClassTopPartViewNew::onCourseImageClicked()
{
    if (m_coverWidget)
        emit signalCoverImageClicked(m_coverWidget->getSrcPixmap(true));
}

void LMSCreatePublicClassTopPartViewNew::onMoreBtnClicked()
{
    updateScrollAreaWidgetHeight();
    if (auto *scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        scrollArea->verticalScrollBar()->setValue(0);
}

void LMSCreatePublicClassTopPartViewNew::hideSchoolRootWidget()
{
    if (m_schoolRoot)
        m_schoolRoot->hide();
    // Runs after the hiding, so that the height is worked out for the page without the school
    // section.
    updateScrollAreaWidgetHeight();
}

void LMSCreatePublicClassTopPartViewNew::updateScrollAreaWidgetHeight()
{
    updateScrollAreaHeight(PublicClassForm);
}

void LMSCreatePublicClassTopPartViewNew::appendSchoolListRow(const QString &name)
{
    m_schoolChooser->appendRow(name);
}

void LMSCreatePublicClassTopPartViewNew::onSchoolListChanged(const QString &name)
{
    // The chooser does not change its own text on a pick, so it is done here, before the signal: a
    // directly connected listener that sets another name has the last word.
    setSchoolNameInUI(name);
    emit signalSchoolChanged(name);
}
