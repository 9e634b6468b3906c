/*
 * Exercises the form for public classes at two levels. Data-driven tests build either look of the
 * form's body alone through TopPart and operate it as a user would, while the later tests open the
 * whole form through the dialog factories and check how presenter, model, view and bottom bar work
 * together. Each test starts from the engines, school, course and lesson that init() sets up, and
 * cleanup() takes the windows and global hooks down again in a fixed order. Form filling is
 * asynchronous, so the tests wait on futures, log lines or model state before they look at the
 * widgets.
 */
#include "lessonformsetup.h"

#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "Presenter/LMSCreatePublicClassViewModel/lmscreatepublicclassviewmodel.h"
#include "View/LMSCreateClassViewNew/abnormalinfodisplaywidget.h"
#include "View/LMSCreatePublicClassView/lmscreatepublicclasstoppartview.h"
#include "View/LMSCreatePublicClassView/lmscreatepublicclassview.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclasstoppartviewnew.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"

#include "MakeAvatar/converlocalpagewidget.h"
#include "MakeAvatar/icongroupwidget.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCoreEngine/userschoolpod.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmsseatnumpopupitemdelegate.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvprofilephotowidget.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"

#include "asyncfuture/asyncfuture.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

// 2^64 - 59, above the signed 64-bit range: the id survives only where it is kept as an unsigned
// 64-bit number all the way.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kOtherSchoolId = 9007199254740997ULL;
// 2^53 + 1, the first integer a double can't hold. An id that passed through a double would come
// back as 9007199254740992 and fail the comparisons.
const quint64 kCourseId = 9007199254740993ULL;
// 2^62 + 1; a double would drop the final 1, and a 32-bit cut would leave just 1.
const quint64 kLessonId = (quint64(1) << 62) + 1;
const quint64 kMe = 9007199254740995ULL;
// Log text that marks a completed fill. addFormShowsTheDefaultCoverThenThePicked counts its lines
// to learn how often the form was filled.
const char kDoneFillLine[] = "done fill data to view";

// Samples the middle pixel, (30, 30) for the 60 x 60 pictures of solid(), so a border or rounded
// corners don't disturb the result. A null pixmap gives an invalid QColor, which equals none of
// the expected colours.
QColor colorOf(const QPixmap &pixmap)
{
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

// One flat colour lets a test recognise a picture by a single pixel, even after it was scaled.
QPixmap solid(const QColor &color)
{
    QPixmap pixmap(60, 60);
    pixmap.fill(color);
    return pixmap;
}

// Counts lines, not occurrences: a line that holds the text twice counts once. The match is
// case-sensitive.
int linesWith(const NuvTest::LogCapture &log, const char *text)
{
    return log.lines().filter(QLatin1String(text)).size();
}

// Gives the position of the first matching line, so that two positions can be compared to prove
// which message came first. -1 means that no line holds the text.
int firstLineWith(const NuvTest::LogCapture &log, const char *text)
{
    const QStringList lines = log.lines();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String(text)))
            return i;
    }
    return -1;
}

// The chooser's field is a list view whose row 0 carries a shared OpaqueCommonPod as display data,
// so the text has to be taken through the delegate's own reading of that pod. The first of the
// texts it returns is the one compared with the school's name.
QString fieldText(QListView *field)
{
    const auto pod = field->model()->index(0, 0).data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
    return LMSComposeLineEditDelegate::displayTexts(pod).first;
}

// visualRect() is in viewport coordinates, so the click must go to the viewport and not to the
// list itself. The popup has to be open first, as a hidden list has no row a user could hit.
void clickRow(QListView *list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Either look of the body, built alone, with the same interface.
struct TopPart
{
    // Held as a plain QWidget so that one member fits both looks; oldPart() and newPart() cast it
    // back.
    std::unique_ptr<QWidget> widget;
    // Decides every cast below. It is set together with the widget in the constructor and must not
    // change afterwards, or the static casts would point to the wrong class.
    bool oldLook = false;

    explicit TopPart(bool old)
        : oldLook(old)
    {
        if (old)
            widget.reset(new LMSCreatePublicClassTopPartView);
        else
            widget.reset(new LMSCreatePublicClassTopPartViewNew);
    }
    // Valid only while oldLook is true: static_cast checks nothing at run time. newPart() is its
    // counterpart for false.
    LMSCreatePublicClassTopPartView *oldPart() const
    {
        return static_cast<LMSCreatePublicClassTopPartView *>(widget.get());
    }
    LMSCreatePublicClassTopPartViewNew *newPart() const
    {
        return static_cast<LMSCreatePublicClassTopPartViewNew *>(widget.get());
    }
    // Appends the names to the rows already there and replaces nothing; an empty list hides the
    // school row.
    void setSchoolList(const QStringList &names) const
    {
        oldLook ? oldPart()->setSchoolList(names) : newPart()->setSchoolList(names);
    }
    // An index outside the present rows is ignored and the former choice stays.
    void setCurrentIndex(int index) const
    {
        oldLook ? oldPart()->setCurrentSelctSchoolIndex(index) : newPart()->setCurrentSelctSchoolIndex(index);
    }
    void setCover(const QPixmap &pix, bool isDef) const
    {
        oldLook ? oldPart()->onCoverImageChanged(pix, isDef) : newPart()->onCoverImageChanged(pix, isDef);
    }
    void enableChangeCover(bool enable) const
    {
        oldLook ? oldPart()->enableChangeCover(enable) : newPart()->enableChangeCover(enable);
    }
    // Returns the future of the body alone. The whole form has a future of its own, which finishes
    // later.
    QFuture<void> ready() const
    {
        return oldLook ? oldPart()->getUIInitializedFuture() : newPart()->getUIInitializedFuture();
    }
    // The finders go by object name and search the whole tree below the widget. They return null
    // when the name or the type doesn't match, so a renamed widget shows up as a null pointer in
    // the tests.
    QListView *popupList() const { return widget->findChild<QListView *>(QStringLiteral("schoolChoosePopup")); }
    QListView *schoolField() const { return widget->findChild<QListView *>(QStringLiteral("listViewSchoolName")); }
    QWidget *popup() const { return widget->findChild<QWidget *>(QStringLiteral("schoolListPopup")); }
    QWidget *child(const char *name) const { return widget->findChild<QWidget *>(QLatin1String(name)); }
};

} // namespace

// The public-class form as a user sees it: the school chooser, the cover and the name of both
// looks of its body, the old look's fold, and the presenter that fills the form and drives the
// bottom bar from the model.
class TestPublicClassFormView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data
    // isn't run by itself: it fills the table for the slot of the same name, which then runs once
    // per row, with init() and cleanup() around each row.
    void schoolRowsAreAppendedAndChosenByIndex_data();
    void schoolRowsAreAppendedAndChosenByIndex();
    void emptySchoolListHidesTheRow_data();
    void emptySchoolListHidesTheRow();
    void popupRowPicksTheSchool_data();
    void popupRowPicksTheSchool();
    void coverClickTellsThePicture_data();
    void coverClickTellsThePicture();
    void nameTakesFiftyCharacters_data();
    void nameTakesFiftyCharacters();
    void oldLookUnfoldsOnce();

    void readyAfterTheBodyAfterTheForm();
    void fillWaitsForTheViewAndTheModel_data();
    void fillWaitsForTheViewAndTheModel();
    void barFollowsTheModel_data();
    void barFollowsTheModel();
    void publishTextAndOverlayFollowTheModel();
    void addFormShowsTheDefaultCoverThenThePicked();
    void schoolChangeRefillsWithoutRebuildingTheRows();
    void factoriesOpenTheNewLook_data();
    void factoriesOpenTheNewLook();

private:
    void addSchools();
    LMSCreatePublicClassViewNew *openForm(bool add);

    // Declared first and therefore destroyed last, after the windows that work on its data.
    NuvTest::EngineFixture m_fixture{kSchoolId};
    std::unique_ptr<QWidget> m_mainWindow;
    // Answers the modal dialogs a test brings up; without an answer such a dialog would block the
    // test.
    std::unique_ptr<NuvModalTestResponder> m_responder;
    // Holds the form opened by openForm(). Replacing or resetting it deletes the form too, so a
    // view pointer from openForm() is good only until then.
    std::unique_ptr<QWidget> m_window;
};

void TestPublicClassFormView::initTestCase()
{
    // A failure here makes Qt Test skip the whole run, as the texts compared below through
    // qtTrId() come from this catalogue.
    QVERIFY(NuvTest::installCatalogue());
}

void TestPublicClassFormView::init()
{
    // Clears what the former test left in the engines, so it must come before the sign-in and the
    // data that follow.
    LessonFormSetup::resetEngines();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("North School"), CourseEngine::EnSourceHeld);
    m_fixture.course(kCourseId).name(QStringLiteral("Open Day")).add();
    m_fixture.lesson(kCourseId, kLessonId)
        .name(QStringLiteral("The Night Sky"))
        .startsIn(3 * 3600)
        .role(LessonRoleTeacher)
        .teacher(kMe)
        .add();
    LessonFormSetup::teachCourse(m_fixture, kSchoolId, kCourseId, kMe);
    // A new public class starts in the user's own space.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kMe, QJsonObject{{"allowClientAddClass", true}}));
    // One package of three covers in the order red, green, blue. Each address ends in the colour's
    // hex digits, e.g. ff0000.png for red, as mid(1) cuts the leading # from the colour's name.
    IconGroupPopupWidget::Package package;
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        package.append({solid(color), QUrl(QStringLiteral("https://covers.example/%1.png").arg(color.name().mid(1)))});
    // The packages are static state of the popup class and would reach into later tests; cleanup()
    // resets them.
    IconGroupPopupWidget::setPackages({package});
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_mainWindow = LessonFormSetup::showMainWindow();
}

void TestPublicClassFormView::cleanup()
{
    // The form goes first, while the covers, the responder and the main window it may still use
    // exist.
    m_window.reset();
    IconGroupPopupWidget::resetPackages();
    // Has to precede the deletion of m_mainWindow, so that NuvUtils isn't left with a window that
    // no longer exists.
    NuvUtils::setSettledMainWindow(nullptr);
    m_responder.reset();
    m_mainWindow.reset();
}

// Gives the user two schools to choose from. It is called before openForm(), so that the form
// finds both when it is first filled.
void TestPublicClassFormView::addSchools()
{
    UserSchoolPod north;
    north.schoolId = kSchoolId;
    north.name = QStringLiteral("North School");
    UserSchoolPod south;
    south.schoolId = kOtherSchoolId;
    south.name = QStringLiteral("South School");
    CoreEngine::instance()->setSchoolList({north, south});
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kOtherSchoolId, QJsonObject{{"allowClientAddClass", true}}));
}

// Opens the add form, or the edit form of kLessonId, whose snapshot is taken from the course
// engine at this moment, so the lesson must be there already. The result is null when the factory
// returns another kind of widget; factoriesOpenTheNewLook checks that it doesn't.
LMSCreatePublicClassViewNew *TestPublicClassFormView::openForm(bool add)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(578, 720);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = add ? PublicLessonEditDialog::createAddDialog(m_window.get(), true)
                        : PublicLessonEditDialog::createEditDialog(CourseEngine::instance()->snapshotLesson(kLessonId),
                                                                   LessonEditNotStarted, m_window.get());
    // The window owns the view, both as the parent given to the factory and through its layout.
    layout->addWidget(view);
    m_window->show();
    return qobject_cast<LMSCreatePublicClassViewNew *>(view);
}

void TestPublicClassFormView::schoolRowsAreAppendedAndChosenByIndex_data()
{
    QTest::addColumn<bool>("oldLook");
    QTest::newRow("new look") << false;
    QTest::newRow("old look") << true;
}

void TestPublicClassFormView::schoolRowsAreAppendedAndChosenByIndex()
{
    QFETCH(bool, oldLook);
    const TopPart part(oldLook);
    part.setSchoolList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QListView *list = part.popupList();
    QVERIFY(list);
    QCOMPARE(list->model()->rowCount(), 3);
    part.setCurrentIndex(2);
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(LMSSeatNumPopupItemDelegate::rowText(list->currentIndex()), QStringLiteral("C"));
    // Valid rows are 0 to 2 here, so 3 is one past the end and -1 lies before the start; both
    // leave row 2 chosen.
    part.setCurrentIndex(3);
    part.setCurrentIndex(-1);
    QCOMPARE(list->currentIndex().row(), 2);

    // A second list comes after the first; indexes count across both.
    part.setSchoolList({QStringLiteral("D"), QStringLiteral("E")});
    QCOMPARE(list->model()->rowCount(), 5);
    // Rows 0 to 2 are A, B and C, rows 3 and 4 are D and E. Index 4 would be out of range if the
    // second list had replaced the first.
    part.setCurrentIndex(4);
    QCOMPARE(LMSSeatNumPopupItemDelegate::rowText(list->currentIndex()), QStringLiteral("E"));
    QVERIFY(!part.child("schoolRoot")->isHidden());
}

void TestPublicClassFormView::emptySchoolListHidesTheRow_data()
{
    QTest::addColumn<bool>("oldLook");
    QTest::newRow("new look") << false;
    QTest::newRow("old look") << true;
}

void TestPublicClassFormView::emptySchoolListHidesTheRow()
{
    QFETCH(bool, oldLook);
    const TopPart part(oldLook);
    QWidget *page = part.child("scrollAreaWidget");
    // The old look sets its page height by hand, so the heights are checked there and not for the
    // new look. Hiding the school row takes 48 pixels away: 579 - 48 = 531.
    if (oldLook)
        QCOMPARE(page->height(), 579);
    part.setSchoolList({});
    QVERIFY(part.child("schoolRoot")->isHidden());
    if (oldLook) {
        QCOMPARE(page->height(), 531);
        // Unfolding adds 440 pixels, 531 + 440 = 971. With the school row shown the same step
        // leads from 579 to 1019, the height oldLookUnfoldsOnce expects, so the two changes add up
        // independently.
        part.oldPart()->hideMoreBtnAndShowAll();
        QCOMPARE(page->height(), 971);
    }
}

void TestPublicClassFormView::popupRowPicksTheSchool_data()
{
    QTest::addColumn<bool>("oldLook");
    QTest::addColumn<bool>("usable");
    QTest::newRow("new look, a school") << false << true;
    QTest::newRow("new look, an unusable row") << false << false;
    QTest::newRow("old look, a school") << true << true;
    QTest::newRow("old look, an unusable row") << true << false;
}

void TestPublicClassFormView::popupRowPicksTheSchool()
{
    QFETCH(bool, oldLook);
    QFETCH(bool, usable);
    const TopPart part(oldLook);
    part.widget->show();
    // Mouse events need a window that is shown and laid out; before that the positions of the rows
    // aren't settled.
    QVERIFY(QTest::qWaitForWindowExposed(part.widget.get()));
    part.setSchoolList({QStringLiteral("North School"), QStringLiteral("South School")});
    auto *rows = qobject_cast<QStandardItemModel *>(part.popupList()->model());
    QVERIFY(rows);
    if (!usable) {
        // The interface takes only names, so an unusable row is put straight into the item model.
        // It lands at index 2, after the two schools.
        auto *item = new QStandardItem;
        item->setData(QVariant::fromValue(QSharedPointer<OpaqueCommonPod>::create(
                          QStringLiteral("Closed School"), int(LMSSeatNumPopupItemDelegate::SeatUnusable))),
                      Qt::DisplayRole);
        rows->appendRow(item);
    }
    // The spy uses the SIGNAL() text form because the widget is known only as a QWidget here. The
    // name is looked up at run time, so the same line serves both looks.
    QSignalSpy changed(part.widget.get(), SIGNAL(signalSchoolChanged(QString)));

    // The field opens the popup, as a user's click does.
    QListView *field = part.schoolField();
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->viewport()->rect().center());
    QTRY_VERIFY(part.popup()->isVisible());
    NuvTest::saveScreenshot(part.widget.get(), oldLook ? QStringLiteral("publicclass-old-school-popup")
                                                       : QStringLiteral("publicclass-new-school-popup"));
    // Row 1 is South School, row 2 the unusable one.
    clickRow(part.popupList(), usable ? 1 : 2);

    if (usable) {
        QVERIFY(!part.popup()->isVisible());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("South School"));
        QCOMPARE(fieldText(field), QStringLiteral("South School"));
    } else {
        // A refused row must leave everything as it was: the popup open, no signal, and the field
        // empty, since listing schools alone chooses none.
        QVERIFY(part.popup()->isVisible());
        QCOMPARE(changed.count(), 0);
        QVERIFY(fieldText(field).isEmpty());
    }
}

void TestPublicClassFormView::coverClickTellsThePicture_data()
{
    QTest::addColumn<bool>("oldLook");
    QTest::addColumn<bool>("editable");
    QTest::newRow("new look") << false << true;
    QTest::newRow("new look, locked") << false << false;
    QTest::newRow("old look") << true << true;
    QTest::newRow("old look, locked") << true << false;
}

void TestPublicClassFormView::coverClickTellsThePicture()
{
    QFETCH(bool, oldLook);
    QFETCH(bool, editable);
    const TopPart part(oldLook);
    part.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(part.widget.get()));
    // The picture is set before the lock, so both rows start with the same cover and differ only
    // in whether a click is reported.
    part.setCover(solid(Qt::darkCyan), true);
    part.enableChangeCover(editable);
    QSignalSpy clicked(part.widget.get(), SIGNAL(signalCoverImageClicked(QPixmap)));
    auto *cover = part.widget->findChild<NuvProfilePhotoWidget *>(QStringLiteral("courseImageWidget"));
    QVERIFY(cover && cover->isVisible());
    QTest::mouseClick(cover, Qt::LeftButton, {}, cover->rect().center());
    // A locked cover stays visible but swallows the click. An editable one reports it once,
    // together with the picture now shown.
    QCOMPARE(clicked.count(), editable ? 1 : 0);
    if (editable)
        QCOMPARE(colorOf(clicked.first().first().value<QPixmap>()), QColor(Qt::darkCyan));
}

void TestPublicClassFormView::nameTakesFiftyCharacters_data()
{
    QTest::addColumn<bool>("oldLook");
    QTest::newRow("new look") << false;
    QTest::newRow("old look") << true;
}

void TestPublicClassFormView::nameTakesFiftyCharacters()
{
    QFETCH(bool, oldLook);
    const TopPart part(oldLook);
    part.widget->show();
    auto *name = part.widget->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    name->setFocus();
    // Types the text key by key, as a user would, so the field's own limit applies: of 60
    // characters the last 10 are dropped.
    QTest::keyClicks(name, QString(60, QLatin1Char('x')));
    QCOMPARE(name->text().size(), 50);
    QCOMPARE(name->placeholderText(), qtTrId("ID_publiclessonedit_InputName"));
}

void TestPublicClassFormView::oldLookUnfoldsOnce()
{
    const TopPart part(true);
    part.widget->resize(part.widget->sizeHint());
    part.widget->show();
    // The body finishes setting itself up asynchronously; the folded state is checked only after
    // that.
    QTRY_VERIFY(part.ready().isFinished());
    for (const char *name : {"seatNumRoot", "teachersRootWidget", "recGroupRootWidget"})
        QVERIFY2(!part.child(name)->isVisible(), name);
    auto *scrollArea = part.widget->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    // Scrolls to the bottom first, so that the value 0 checked after the unfolding shows a real
    // jump back to the top.
    scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->maximum());

    QTest::mouseClick(qobject_cast<QPushButton *>(part.child("btnMoreSettings")), Qt::LeftButton);
    for (const char *name : {"seatNumRoot", "teachersRootWidget", "recGroupRootWidget"})
        QVERIFY2(part.child(name)->isVisible(), name);
    // The button's group disappears with the first click, which is why the old look can be
    // unfolded only once.
    QVERIFY(!part.child("moreGroupRoot")->isVisible());
    QCOMPARE(part.child("scrollAreaWidget")->height(), 1019);
    QCOMPARE(scrollArea->verticalScrollBar()->value(), 0);
    NuvTest::saveScreenshot(part.widget.get(), QStringLiteral("publicclass-old-unfolded"));
}

void TestPublicClassFormView::readyAfterTheBodyAfterTheForm()
{
    // Must exist before the view is built, or messages logged during construction would be missed.
    NuvTest::LogCapture log;
    LMSCreatePublicClassViewNew view;
    LMSCreatePublicClassTopPartViewNew *body = view.getTopPartView();
    QVERIFY(body);
    bool bodyReadyFirst = false;
    // Reads the body's state at the very moment the form reports ready. A check made later
    // couldn't tell which of the two was first.
    AsyncFuture::observe(view.getUIInitializedFuture()).subscribe(&view, [&] {
        bodyReadyFirst = body->getUIInitializedFuture().isFinished() && body->isUIInitialized();
    });
    QTRY_VERIFY(view.getUIInitializedFuture().isFinished());
    QVERIFY(bodyReadyFirst);
    const int amended = firstLineWith(log, "amend ui complete");
    const int whole = firstLineWith(log, "whole public class view ready");
    // Also proves that both lines were logged: amended is at least 0, and a missing second line
    // would give -1, which can't be greater.
    QVERIFY(amended >= 0 && whole > amended);
    QCOMPARE(linesWith(log, "whole public class view ready"), 1);
}

void TestPublicClassFormView::fillWaitsForTheViewAndTheModel_data()
{
    QTest::addColumn<bool>("modelLast");
    QTest::newRow("the view comes last") << false;
    QTest::newRow("the model's data come last") << true;
}

void TestPublicClassFormView::fillWaitsForTheViewAndTheModel()
{
    QFETCH(bool, modelLast);
    // The gate can hold back replies of one kind of fetch, which lets the test decide when the
    // model's data arrive.
    FetchGate *gate = CourseEngine::instance()->fetchGate();
    // An edit's name step waits for the course.
    CourseEngine::instance()->clear();
    m_fixture.addSchool(QStringLiteral("North School"), CourseEngine::EnSourceHeld);
    // Known as remote instead of held, so that the form has to fetch the course and the gate has
    // something to stop.
    m_fixture.course(kCourseId).name(QStringLiteral("Open Day")).add(CourseEngine::EnSourceRemote);
    m_fixture.lesson(kCourseId, kLessonId).name(QStringLiteral("The Night Sky")).startsIn(3 * 3600).teacher(kMe).add();
    // Closed before the form opens; otherwise the fetch could be through before the test begins to
    // wait.
    if (modelLast)
        gate->setHeld(true, CourseEngine::EnFetchCourseInfo);
    LMSCreatePublicClassViewNew *view = openForm(false);
    auto *presenter = view->findChild<LMSCreatePublicClassViewModel *>();
    QVERIFY(presenter);
    // In this row the view is ready before the fill is asked for, so the model's data are the one
    // thing still outstanding.
    if (modelLast)
        QTRY_VERIFY(view->getUIInitializedFuture().isFinished());
    // The readiness the fill was asked against (a relayout later makes a new one).
    const QFuture<void> ui = view->getUIInitializedFuture();
    const QFuture<void> fill = presenter->fillDataToView();
    bool viewReadyAtFill = false;
    bool modelReleasedAtFill = false;
    // Without a gate nothing has to be released, so the flag is true from the start and the row
    // depends on the view alone.
    bool released = !modelLast;
    // The fill's future finishes before this continuation runs (its watcher hears of it from the
    // event loop): the flags are read once it has run.
    bool continued = false;
    AsyncFuture::observe(fill).subscribe(presenter, [&] {
        viewReadyAtFill = ui.isFinished();
        modelReleasedAtFill = released;
        continued = true;
    });
    QVERIFY(!fill.isFinished());
    if (modelLast) {
        // Gives the fill a chance to finish too early. It must still be waiting after the pending
        // events have run.
        QCoreApplication::processEvents();
        QVERIFY(!fill.isFinished());
        // Set before the gate opens, so that a continuation run straight from release() sees it as
        // well.
        released = true;
        gate->release(CourseEngine::EnFetchCourseInfo);
    }
    QTRY_VERIFY(continued);
    QVERIFY(fill.isFinished());
    // A cancelled future counts as finished too, so this tells a real fill from an abandoned one.
    QVERIFY(!fill.isCanceled());
    QVERIFY(viewReadyAtFill);
    QVERIFY(modelReleasedAtFill);
}

void TestPublicClassFormView::barFollowsTheModel_data()
{
    // The model's signal names the control it speaks for. The default one moves the publish
    // button, the save-draft one the cancel button, and any date control neither; the numbers in
    // the row names are the values of these enumerators.
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("publishFollows");
    QTest::addColumn<bool>("cancelFollows");
    QTest::newRow("15: publish only") << int(EnFromDefault) << true << false;
    QTest::newRow("16: cancel only") << int(EnFromSaveDraft) << false << true;
    QTest::newRow("12: neither") << int(EnFromStartDate) << false << false;
}

void TestPublicClassFormView::barFollowsTheModel()
{
    QFETCH(int, from);
    QFETCH(bool, publishFollows);
    QFETCH(bool, cancelFollows);
    LMSCreatePublicClassViewNew *view = openForm(true);
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    QVERIFY(model);
    QPushButton *publish = view->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QPushButton *cancel = view->findChild<QPushButton *>(QStringLiteral("btnSaveDraft"));
    // The starting states are kept because a button that isn't addressed must stay exactly as it
    // was, whatever that state is.
    const bool publishBefore = NuvUtils::isCustomedDisabled(publish);
    const bool cancelBefore = NuvUtils::isCustomedDisabled(cancel);
    // Off, on and off again covers a change in both directions, even if the button was off already
    // at the start. The expected value is inverted, since the helper reports the disabled state.
    for (bool enable : {false, true, false}) {
        emit model->signalBtnEnableStatusChanged(enable, EnFromControl(from));
        QCOMPARE(NuvUtils::isCustomedDisabled(publish), publishFollows ? !enable : publishBefore);
        QCOMPARE(NuvUtils::isCustomedDisabled(cancel), cancelFollows ? !enable : cancelBefore);
    }
}

void TestPublicClassFormView::publishTextAndOverlayFollowTheModel()
{
    LMSCreatePublicClassViewNew *view = openForm(true);
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    QPushButton *publish = view->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QPushButton *cancel = view->findChild<QPushButton *>(QStringLiteral("btnSaveDraft"));
    // The test emits the model's signals itself, which checks the wiring from model to bar without
    // depending on when the model would send them.
    emit model->signalSaveDraftBtnVisible(true);
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    emit model->signalOkBtnTextChanged(qtTrId("ID_OK"));
    QCOMPARE(publish->text(), qtTrId("ID_OK"));
    model->showLoading(QStringLiteral("Saving"));
    QVERIFY(view->isLoading());
    QCOMPARE(view->loadingText(), QStringLiteral("Saving"));
    model->stopLoading();
    QVERIFY(!view->isLoading());
}

void TestPublicClassFormView::addFormShowsTheDefaultCoverThenThePicked()
{
    NuvTest::LogCapture log;
    LMSCreatePublicClassViewNew *view = openForm(true);
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    // Two lines must have been logged before the form counts as settled; with one alone a later
    // fill could still overwrite what the test does next.
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled() && linesWith(log, kDoneFillLine) == 2, 10000);
    auto *cover = view->findChild<NuvProfilePhotoWidget *>(QStringLiteral("courseImageWidget"));
    QVERIFY(cover->isDefaultPixmap());
    // Every section caption in one look: the school's and the name's as the time's.
    const QFont time = view->findChild<QLabel *>(QStringLiteral("timeAndDurationLabel"))->font();
    for (const char *caption : {"schoolChooseLabel", "publicClassLabel", "publishToLabel"}) {
        const QFont font = view->findChild<QLabel *>(QLatin1String(caption))->font();
        // QFontInfo gives the size really used. QFont::pixelSize() would be -1 for a font set in
        // points, so it couldn't compare labels styled in different ways.
        QVERIFY2(QFontInfo(font).pixelSize() == QFontInfo(time).pixelSize() && font.bold() == time.bold(), caption);
    }
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("publicclass-add-form"));

    // Runs while the cover dialog is up: package 0, picture 2 is the third cover set in init(),
    // the blue one. Accepted then closes the dialog as its OK button would.
    m_responder->setAnswerFunc([](QDialog *dialog) {
        if (auto *page = dialog->findChild<ConverLocalPageWidget *>())
            page->getIconGroupWidget()->iconButton(0, 2)->click();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(cover, Qt::LeftButton, {}, cover->rect().center());
    QCOMPARE(m_responder->count(), 1);
    QVERIFY(!cover->isDefaultPixmap());
    QCOMPARE(colorOf(cover->getSrcPixmap(true)), QColor(Qt::blue));
    // Still two: picking a cover changes the picture and doesn't fill the form again.
    QCOMPARE(linesWith(log, kDoneFillLine), 2);
}

void TestPublicClassFormView::schoolChangeRefillsWithoutRebuildingTheRows()
{
    addSchools();
    LMSCreatePublicClassViewNew *view = openForm(true);
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 10000);
    auto *list = view->findChild<QListView *>(QStringLiteral("schoolChoosePopup"));
    auto *field = view->findChild<QListView *>(QStringLiteral("listViewSchoolName"));
    // Taken after the first fill. setSchoolList() appends, so a refill that listed the schools
    // again would raise this number.
    const int rows = list->model()->rowCount();
    QVERIFY(rows >= 2);
    // The popup lists the schools in the order of the model's names, so this index is also the row
    // to click.
    const int south = model->getSchoolNameList().indexOf(QStringLiteral("South School"));
    QVERIFY(south >= 0);

    // A banner about the former school's rules goes with the choice of another.
    auto *banner = view->findChild<AbnormalInfoDisplayWidget *>();
    QVERIFY(banner && banner->isHidden());
    // The banner is put up by hand, so its disappearance can come only from the new choice.
    banner->setInfoText(QStringLiteral("This school no longer records classes."));
    banner->show();

    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->viewport()->rect().center());
    QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("schoolListPopup"))->isVisible());
    clickRow(list, south);
    QVERIFY(banner->isHidden());
    // The banner goes at once, but the new school reaches the model through the event loop, so the
    // rest is waited for.
    QTRY_COMPARE(model->getCurrentSchoolId(), kOtherSchoolId);
    QTRY_VERIFY(model->isViewFilled());
    QCOMPARE(list->model()->rowCount(), rows);
    QCOMPARE(fieldText(field), QStringLiteral("South School"));
}

void TestPublicClassFormView::factoriesOpenTheNewLook_data()
{
    QTest::addColumn<bool>("add");
    QTest::newRow("add") << true;
    QTest::newRow("edit") << false;
}

void TestPublicClassFormView::factoriesOpenTheNewLook()
{
    QFETCH(bool, add);
    LMSCreatePublicClassViewNew *view = openForm(add);
    QVERIFY(view);
    // Both factories must hang the view under the window they were given and pass that window on
    // to the model as well.
    QCOMPARE(view->parentWidget(), m_window.get());
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    QVERIFY(model && view->findChild<LMSCreatePublicClassViewModel *>());
    QCOMPARE(model->isAddClass(), add);
    QCOMPARE(model->getOnlyUseAsParentView(), m_window.get());
    // A new class has neither class id nor course id yet, so both are 0. The edit form takes them
    // from the lesson's snapshot.
    QCOMPARE(model->getClassId(), add ? quint64(0) : kLessonId);
    QCOMPARE(model->getCourseId(), add ? quint64(0) : kCourseId);
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 10000);
    // The school of an existing class stays: its field is locked once the form is filled.
    auto *school = view->findChild<QListView *>(QStringLiteral("listViewSchoolName"));
    auto *schoolDelegate = qobject_cast<LMSComposeLineEditDelegate *>(school->itemDelegate());
    // Waited for, since the lock is applied after the fill and isViewFilled() may turn true
    // slightly before it.
    QTRY_COMPARE(schoolDelegate->isDisabled(), !add);
    NuvTest::saveScreenshot(m_window.get(), add ? QStringLiteral("publicclass-factory-add")
                                                : QStringLiteral("publicclass-factory-edit"));
}

// The generated moc source is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
NUV_TEST_MAIN(TestPublicClassFormView)
#include "tst_publicclassformview.moc"
