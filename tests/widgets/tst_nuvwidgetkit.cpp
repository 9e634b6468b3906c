/*
 * Checks the widget kit piece by piece: the futures of views and service models, the frames and
 * windows that host content, and single widgets such as the scroll area, title bar, spinner, tree,
 * list and popup. Small subclasses let a test decide for itself when a view or its data count as
 * ready, or count the objects alive. Whatever finishes or deletes itself from the event loop is
 * awaited with a time limit, and objects that may vanish are held by QPointer. Where a responder
 * is used, it is created before the dialog or window is shown, so that it can answer or record it.
 */
#include "support/nuvtest.h"

#include "NuvWidgets/abstracttreeitem.h"
#include "NuvWidgets/errorwidget.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvBasicWidgets/nuvlistitemdelegate.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvscrollarea.h"
#include "NuvWidgets/nuvsliderstyle.h"
#include "NuvWidgets/nuvtreeview.h"
#include "NuvWidgets/servicemodelbase.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/titlebarview.h"
#include "NuvWidgets/viewbase.h"
#include "NuvWidgets/viewmodelbase.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

// QMargins is the type of a data column, so addColumn and QFETCH need it as a meta type. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Lets a test choose the moment at which the view's UI counts as initialized.
class TestView : public ViewBase
{
public:
    using ViewBase::ViewBase;
    // True for the call that finishes the future, false when it was finished before.
    bool finishUi() { return finishUIInitialized(); }
};

// The same for service data: the test itself says when they are ready.
class TestServiceModel : public ServiceModelBase
{
public:
    using ServiceModelBase::ServiceModelBase;
    bool finishData() { return finishDataReady(); }
};

// A service that loads again on every request: the data arrive later, from the event loop.
class ReloadingServiceModel : public ServiceModelBase
{
public:
    using ServiceModelBase::ServiceModelBase;
    // The reset must come before the future is fetched, or a request after a finished load would
    // get the old, finished future. While a load is still pending, the reset keeps the current
    // future and both callers share it.
    QFuture<void> requestRequiredData()
    {
        resetDataReady();
        // With this as the context object, the timer's function does not run after the model is
        // destroyed. Two requests queue two timers; finishDataReady() then returns false for the
        // one that comes too late.
        QTimer::singleShot(0, this, [this] { finishDataReady(); });
        return getDataReadyFuture();
    }
};

// A form's model with an assistant picker, reached through the base as the form's button does.
class AssistantPickingModel : public ModelBase
{
public:
    bool selectAssistants() override
    {
        // The first pick succeeds and later ones fail, so a caller that sees true and then false
        // must have reached this override each time.
        ++m_picks;
        return m_picks == 1;
    }
    int m_picks = 0;
};

// The frame a page lives in, found the way pages find it: by class name.
QWidget *frameByClassName(QWidget *widget)
{
    // The search starts at the parent, so the widget itself is never the result, and a null widget
    // gives null. The name must match exactly: a subclass with its own Q_OBJECT would be passed
    // over.
    for (QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (qstrcmp(ancestor->metaObject()->className(), "NuvCustomNormalDialog") == 0)
            return ancestor;
    }
    return nullptr;
}

} // namespace

class TestNuvWidgetKit : public QObject
{
    Q_OBJECT

private slots:
    void uiInitializedFutureFinishesOnce();
    void uiInitializedFutureOfDroppedViewIsCanceled();
    void serviceLoadingFunctionsAndDataReady();
    void dataReadyIsReArmedByAReload();
    void modelPicksAssistantsOnlyWhereOverridden();
    void scrollAreaBackgroundTransparentBySetter_data();
    void scrollAreaBackgroundTransparentBySetter();
    void viewModelDialogClosesWithTheModel_data();
    void viewModelDialogClosesWithTheModel();
    void frameIsFoundByClassNameAndCloseButton_data();
    void frameIsFoundByClassNameAndCloseButton();
    void frameClosesWhenCenterWidgetDies();
    void frameTitleKeepsClearOfTheEdges_data();
    void frameTitleKeepsClearOfTheEdges();
    void titleBarButtons();
    void normalWindowShownAndRecorded();
    void spinnerStartsAndStops_data();
    void spinnerStartsAndStops();
    void treeItemsOwnChildren();
    void treeViewReportsScrolling();
    void listDelegateReportsOneClick();
    void simplePopupShowsPlainTextAndGoes();
    void errorPageShowsPlainTextInTheGivenSize();
    void sliderStyleSetsWherePressed();
    void verticalIconTextFixesTheLabel();
};

void TestNuvWidgetKit::uiInitializedFutureFinishesOnce()
{
    TestView view;
    QFuture<void> future = view.getUIInitializedFuture();
    QVERIFY(!future.isFinished());
    // The spy is attached before setFuture(), so it cannot miss the finished signal.
    QFutureWatcher<void> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);

    QVERIFY(view.finishUi());
    QVERIFY(!view.finishUi());
    // wait() returns false if the signal came before the wait began, so a count of 1 is accepted
    // too.
    QVERIFY(finished.wait(2000) || finished.count() == 1);
    // One more round of events gives a wrong second signal the chance to arrive before the count
    // is checked.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QVERIFY(future.isFinished());
    QVERIFY(!future.isCanceled());
    QVERIFY(view.isUIInitialized());
    // A future asked for later is finished already.
    QVERIFY(view.getUIInitializedFuture().isFinished());
}

void TestNuvWidgetKit::uiInitializedFutureOfDroppedViewIsCanceled()
{
    // Outlives the view on purpose, to show what a waiting caller is left with.
    QFuture<void> future;
    {
        TestView view;
        future = view.getUIInitializedFuture();
    }
    // A dropped view must not leave its waiters hanging. The future finishes, and isCanceled() is
    // how they learn that the UI never became ready, so waiting code has to check it.
    QVERIFY(future.isFinished());
    QVERIFY(future.isCanceled());
}

void TestNuvWidgetKit::serviceLoadingFunctionsAndDataReady()
{
    TestServiceModel model;
    // With no functions installed both calls must simply do nothing.
    model.showLoading(QStringLiteral("nothing installed"));
    model.stopLoading();

    QStringList calls;
    model.setShowLoadingFunc([&](const QString &text) { calls.append(QStringLiteral("show:") + text); });
    model.setStopLoadingFunc([&] { calls.append(QStringLiteral("stop")); });
    model.showLoading(QStringLiteral("ID_Requesting"));
    model.stopLoading();
    // Comparing the list checks the order and the text passed along, and that the calls made
    // before the functions were installed left no trace.
    QCOMPARE(calls, (QStringList{"show:ID_Requesting", "stop"}));

    QVERIFY(!model.getDataReadyFuture().isFinished());
    QVERIFY(model.finishData());
    // Finishing twice is harmless, but only the first call reports success.
    QVERIFY(!model.finishData());
    QVERIFY(model.getDataReadyFuture().isFinished());

    QWidget parentView;
    model.setOnlyUseAsParentView(&parentView);
    QCOMPARE(model.getOnlyUseAsParentView(), &parentView);
    {
        QWidget gone;
        model.setOnlyUseAsParentView(&gone);
    }
    // The model does not keep the view alive. Once the widget is destroyed the getter returns null
    // instead of a dangling pointer.
    QCOMPARE(model.getOnlyUseAsParentView(), nullptr);

    QSignalSpy closed(&model, &ServiceBase::signalViewClosed);
    model.closeView();
    QCOMPARE(closed.count(), 1);
}

void TestNuvWidgetKit::dataReadyIsReArmedByAReload()
{
    ReloadingServiceModel model;
    // Two QFuture objects compare equal when they share the same state, so the comparison below
    // tells one shared load from two separate ones.
    const QFuture<void> first = model.requestRequiredData();
    // A second request before the data came waits on the same load.
    QCOMPARE(model.requestRequiredData(), first);
    QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 2000);
    QVERIFY(model.isDataReady());
    QVERIFY(!first.isCanceled());

    // The previous load is finished, so this request arms a new one: a different, unfinished
    // future, and isDataReady() is false again until the timer has run.
    const QFuture<void> second = model.requestRequiredData();
    QVERIFY(second != first);
    QVERIFY(!second.isFinished());
    QVERIFY(!model.isDataReady());
    QVERIFY(!model.getDataReadyFuture().isFinished());
    // What was handed out before stays finished.
    QVERIFY(first.isFinished());

    QFutureWatcher<void> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(second);
    // Nothing has run the event loop since the second request, so its timer cannot have fired yet
    // and a plain wait() is enough.
    QVERIFY(finished.wait(2000));
    QVERIFY(!second.isCanceled());
    QVERIFY(model.isDataReady());
    // Finishing keeps the future that was handed out; a new one comes only with the next reset
    // after it.
    QCOMPARE(model.getDataReadyFuture(), second);
}

void TestNuvWidgetKit::modelPicksAssistantsOnlyWhereOverridden()
{
    TestServiceModel plain;
    // The calls go through the base pointer, so the virtual dispatch is tested along with the
    // result.
    ModelBase *base = &plain;
    QVERIFY(!base->selectAssistants());

    AssistantPickingModel picking;
    base = &picking;
    QVERIFY(base->selectAssistants());
    QVERIFY(!base->selectAssistants());
    QCOMPARE(picking.m_picks, 2);
    // The model does not override onClose() here, and the base answers with an invalid QVariant.
    QVERIFY(!base->onClose(QVariant(1)).isValid());
}

void TestNuvWidgetKit::scrollAreaBackgroundTransparentBySetter_data()
{
    QTest::addColumn<bool>("byConstructor");
    QTest::addColumn<bool>("transparent");
    // The constructor argument and the wanted end state are separate columns. Where they differ
    // the setter has to make the change, also after the content is in place.
    QTest::newRow("designer form: set transparent after the content") << false << true;
    QTest::newRow("constructed transparent, content after") << true << true;
    QTest::newRow("constructed transparent, set back") << true << false;
    QTest::newRow("default") << false << false;
}

void TestNuvWidgetKit::scrollAreaBackgroundTransparentBySetter()
{
    QFETCH(bool, byConstructor);
    QFETCH(bool, transparent);

    QWidget page;
    page.resize(200, 200);
    // The page is red and the content blue, so a single pixel later tells which of the two is
    // showing.
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(Qt::red));
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    auto *area = new NuvScrollArea(&page, byConstructor);
    area->setGeometry(20, 20, 160, 160);
    auto *content = new QWidget;
    content->setFixedSize(300, 300);
    QPalette contentPalette = content->palette();
    contentPalette.setColor(QPalette::Window, QColor(Qt::blue));
    content->setPalette(contentPalette);
    // QScrollArea::setWidget() switches on background filling for the content. Transparency chosen
    // in the constructor must therefore also hold for content that arrives afterwards.
    area->setWidget(content);
    // The setter is called just in the rows that need a change; in the others the constructor
    // alone must have given the right state.
    if (transparent != byConstructor)
        area->setTransparentBackground(transparent);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(area->isTransparentBackground(), transparent);
    // The frame follows the background: it is missing exactly when the area is transparent.
    QCOMPARE(area->frameShape() == QFrame::NoFrame, transparent);
    // What the user sees in the middle of the area: the page behind, or the content's own colour.
    const QImage image = page.grab().toImage();
    // The point (100, 100) lies inside the area, which spans 20 to 180 both ways, and over the
    // larger content, so blue appears unless the content lets the page through.
    QCOMPARE(image.pixelColor(100, 100), transparent ? QColor(Qt::red) : QColor(Qt::blue));
    page.hide();
}

void TestNuvWidgetKit::viewModelDialogClosesWithTheModel_data()
{
    QTest::addColumn<bool>("modelCloses");
    QTest::addColumn<int>("expected");
    QTest::newRow("model closes its view") << true << int(QDialog::Accepted);
    QTest::newRow("frame closed") << false << int(QDialog::Rejected);
}

void TestNuvWidgetKit::viewModelDialogClosesWithTheModel()
{
    QFETCH(bool, modelCloses);
    QFETCH(int, expected);

    QWidget page;
    page.show();
    NuvModalTestResponder responder;
    TestServiceModel model;
    // Has to be set before the dialog is shown; the callback below reads the size that came of it.
    model.setCustomedNormalDialogSize(352, 184);
    // Created on the heap because the dialog takes the view over and deletes it in the end.
    QPointer<TestView> view = new TestView;
    ViewModelBase viewModel(view, &model, nullptr);
    QCOMPARE(viewModel.getServiceModel(), &model);

    QSize dialogSize;
    // In the first row closeView() ends the dialog as Accepted from within this callback. The
    // Rejected returned afterwards must not overwrite that; in the second row it is the actual
    // result.
    responder.setAnswerFunc([&](QDialog *dialog) {
        dialogSize = dialog->size();
        if (modelCloses)
            model.closeView();
        return int(QDialog::Rejected);
    });
    // Returns before the dialog is answered. The dialog already exists at this point, but the
    // future finishes only once the event loop runs.
    QFuture<int> result = viewModel.showInNormalDialogAsync(true, &page, QStringLiteral("ID_Information"));
    QVERIFY(viewModel.getDialog());
    QCOMPARE(frameByClassName(view), viewModel.getDialog());
    QTRY_VERIFY_WITH_TIMEOUT(result.isFinished(), 5000);
    // Read after the wait above, since result() on an unfinished future would block.
    QCOMPARE(result.result(), expected);
    QCOMPARE(dialogSize, QSize(352, 184));
    QCOMPARE(responder.last().m_title, QStringLiteral("ID_Information"));
    // The dialog deletes itself, and the view with it.
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);
    page.hide();
}

void TestNuvWidgetKit::frameIsFoundByClassNameAndCloseButton_data()
{
    QTest::addColumn<bool>("sendOnly");
    QTest::newRow("close button closes") << false;
    QTest::newRow("close button only reports") << true;
}

void TestNuvWidgetKit::frameIsFoundByClassNameAndCloseButton()
{
    QFETCH(bool, sendOnly);

    NuvCustomNormalDialog dialog(4, nullptr, Qt::WindowFlags(), nullptr, false);
    auto *content = new QLabel(QStringLiteral("content"));
    dialog.setCenterWidget(content, true);
    dialog.setTitleText(QStringLiteral("ID_lessoneditbase_LessonDetails"));
    // When set, the close button just emits closeBtnClicked and leaves it to the caller to close
    // the frame.
    dialog.setSendCloseStatus(sendOnly);
    QCOMPARE(frameByClassName(content), &dialog);
    QCOMPARE(dialog.getTitle5()->objectName(), QStringLiteral("pTitleLabel5"));
    QCOMPARE(dialog.getTitle5()->text(), QStringLiteral("ID_lessoneditbase_LessonDetails"));

    dialog.show();
    NuvTest::saveScreenshot(&dialog, QStringLiteral("customnormaldialog"));
    QSignalSpy closeClicked(&dialog, &NuvCustomNormalDialog::closeBtnClicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    // The click is reported in both rows. With sendOnly false the dialog is also rejected and
    // hidden; with true there is no rejection and it stays visible.
    QCOMPARE(closeClicked.count(), 1);
    QCOMPARE(rejected.count(), sendOnly ? 0 : 1);
    QCOMPARE(dialog.isVisible(), sendOnly);
    dialog.hide();
}

void TestNuvWidgetKit::frameClosesWhenCenterWidgetDies()
{
    NuvCustomNormalDialog dialog;
    auto *content = new QLabel(QStringLiteral("content"));
    dialog.setCenterWidget(content);
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // The content is deleted from outside, as when a view goes away on its own. The frame must
    // reject itself rather than stay up empty, and must forget the pointer.
    delete content;
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.centerWidget(), nullptr);
}

void TestNuvWidgetKit::frameTitleKeepsClearOfTheEdges_data()
{
    QTest::addColumn<bool>("setMargins");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QPoint>("titleAt"); // the title's top-left corner in the frame
    // The margins of this row are not used, as setMargins is false; the title sits at the frame's
    // own 16 and 8.
    QTest::newRow("the frame's own") << false << QMargins() << QPoint(16, 8);
    // The lesson and public-class details ask for none on the left and the top.
    QTest::newRow("none on the left and the top") << true << QMargins(0, 0, 10, 0) << QPoint(16, 8);
    // Asked margins count only where they exceed the frame's own: 0 and 0 in the row above still
    // give 16 and 8, while 24 and 14 are taken as they are.
    QTest::newRow("wider ones") << true << QMargins(24, 14, 16, 14) << QPoint(24, 14);
}

void TestNuvWidgetKit::frameTitleKeepsClearOfTheEdges()
{
    QFETCH(bool, setMargins);
    QFETCH(QMargins, margins);
    QFETCH(QPoint, titleAt);
    NuvCustomNormalDialog dialog;
    dialog.setTitleText(QStringLiteral("Lesson details"));
    dialog.setCenterWidget(new QLabel(QStringLiteral("content")), true);
    if (setMargins)
        dialog.setCurrentTitleMargin(margins);
    dialog.show();
    // Positions are final only after the layout has run, so the frame has to be on screen before
    // they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.getTitle5()->mapTo(&dialog, QPoint(0, 0)), titleAt);
    // The point lies one button width in from the button's left edge, which is its right border,
    // so the difference below is the free space beside it. A right margin of 10 gives 10, one of
    // 16 gives 16, and without margins 8 remain.
    const QPoint closeRight = dialog.closeButton()->mapTo(&dialog, QPoint(dialog.closeButton()->width(), 0));
    QCOMPARE(dialog.width() - closeRight.x(), setMargins ? qMax(8, margins.right()) : 8);
    NuvTest::saveScreenshot(&dialog, QStringLiteral("customnormaldialog-title-%1")
                                         .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '),
                                                                                                  QLatin1Char('-'))));
    dialog.hide();
}

void TestNuvWidgetKit::titleBarButtons()
{
    TitleBarView bar(nullptr, 24, 16, 0xfffff);
    // The markup must come back untouched and the label must be plain text, so a title can never
    // turn into formatting.
    bar.setTitleText(QStringLiteral("<i>ID_AddLesson_Title</i>"));
    QCOMPARE(bar.titleText(), QStringLiteral("<i>ID_AddLesson_Title</i>"));
    QCOMPARE(bar.findChild<QLabel *>()->textFormat(), Qt::PlainText);
    QVERIFY(bar.titleButton(ICustomedTitleBar::EnCloseButton));
    QVERIFY(bar.titleButton(ICustomedTitleBar::EnMenuButton));
    // The check on this button comes after show(), because every child of a hidden bar reports
    // isVisible() as false and the test would pass for the wrong reason.
    bar.setVisibility(9, false);
    bar.setSize(0, 30, 24);
    bar.show();
    QVERIFY(!bar.titleButton(9)->isVisible());
    QCOMPARE(bar.titleButton(0)->size(), QSize(30, 24));

    QSignalSpy clicked(&bar, &ICustomedTitleBar::signalBtnClicked);
    QTest::mouseClick(bar.titleButton(0), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The signal carries the id of the pressed button, the same number that titleButton() takes.
    QCOMPARE(clicked.at(0).at(0).toInt(), 0);

    // The last argument decides which buttons exist: with 1 there is button 0 but no 9, and
    // titleButton() gives null for the absent one.
    TitleBarView closeOnly(nullptr, 0, 0, 1);
    QVERIFY(closeOnly.titleButton(0));
    QVERIFY(!closeOnly.titleButton(9));
    bar.hide();
}

void TestNuvWidgetKit::normalWindowShownAndRecorded()
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 1000, 900);
    mainWindow.show();
    // Must exist before the window is shown, or the showing is not recorded.
    NuvModalTestResponder responder;
    QPointer<NuvCustomNormalWindow> window = new NuvCustomNormalWindow(&mainWindow, nullptr, 50, false);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->setObjectName(QStringLiteral("createClassTopWindow"));
    // The bar is created with the window as parent and then handed over as its title bar; the
    // window is deleted later and takes it along.
    auto *bar = new TitleBarView(window, 24, 16, 0xfffff);
    bar->setTitleText(QStringLiteral("ID_AddLesson_Title"));
    window->setTitleBar(bar);
    window->setCenterWidget(new QLabel(QStringLiteral("form")));
    window->moveToParentCenterAndShow(QSize(578, 720));

    QVERIFY(window->isVisible());
    // Although it was given a parent to centre on, it is still a window of its own and not a child
    // drawn inside it.
    QVERIFY(window->isWindow());
    QCOMPARE(window->size(), QSize(578, 720));
    // Centres are compared including the window frames, with the main window made larger than the
    // 578 by 720 asked for.
    QCOMPARE(window->frameGeometry().center(), mainWindow.frameGeometry().center());
    QCOMPARE(responder.shownWindows().size(), 1);
    QCOMPARE(responder.last().m_objectName, QStringLiteral("createClassTopWindow"));
    // A window that is merely shown gets recorded but not answered, so the test has to close it
    // itself.
    QVERIFY(!responder.last().m_answered);
    NuvTest::saveScreenshot(window, QStringLiteral("customnormalwindow"));
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    mainWindow.hide();
}

void TestNuvWidgetKit::spinnerStartsAndStops_data()
{
    QTest::addColumn<bool>("disableParent");
    QTest::addColumn<bool>("parentEnabledBefore");
    QTest::newRow("disables its parent") << true << true;
    QTest::newRow("leaves its parent") << false << true;
    // Covers stop(): it must not enable a parent that was disabled before the spinner started.
    QTest::newRow("parent disabled by someone else stays so") << true << false;
}

void TestNuvWidgetKit::spinnerStartsAndStops()
{
    QFETCH(bool, disableParent);
    QFETCH(bool, parentEnabledBefore);

    QWidget form;
    form.resize(400, 300);
    form.setEnabled(parentEnabledBefore);
    form.show();
    // The spinner is a child of form and both are on the stack. It is declared later and so
    // destroyed first; in the other order form would delete a stack object.
    WaitingSpinnerWidget spinner(&form, true, disableParent);
    spinner.setInnerRadius(4);
    spinner.setLineLength(15);
    spinner.setLineWidth(6);
    spinner.setBorderRaius(4.0);
    spinner.setOpacity(0.5);
    // Constructing and configuring the spinner starts nothing.
    QVERIFY(!spinner.isSpinning());
    QVERIFY(!spinner.isVisible());

    spinner.setText(QStringLiteral("ID_loading"), false);
    spinner.start();
    QVERIFY(spinner.isSpinning());
    QVERIFY(spinner.isVisible());
    QCOMPARE(spinner.text(), QStringLiteral("ID_loading"));
    // The three rows expect false, true and false: disabled by the spinner, left alone, and
    // disabled from the start.
    QCOMPARE(form.isEnabled(), parentEnabledBefore && !disableParent);
    // The centre is compared with form.rect(), not form.geometry(), because a child's geometry is
    // given in its parent's coordinates.
    QCOMPARE(spinner.geometry().center(), form.rect().center());
    NuvTest::saveScreenshot(&form, QStringLiteral("spinner"));

    spinner.stop();
    QVERIFY(!spinner.isSpinning());
    QVERIFY(!spinner.isVisible());
    // stop() puts back the state from before start(), whichever it was.
    QCOMPARE(form.isEnabled(), parentEnabledBefore);
    form.hide();
}

namespace {
// Counts the items alive. A leak leaves it above 0 and a double deletion takes it below.
int s_liveItems = 0;
// A minimal tree item whose constructor and destructor keep the count, so that ownership can be
// checked by number.
class CountedItem : public AbstractTreeItem
{
public:
    explicit CountedItem(const QString &text, AbstractTreeItem *parent = nullptr)
        : AbstractTreeItem(parent)
        , m_text(text)
    {
        ++s_liveItems;
    }
    ~CountedItem() override { --s_liveItems; }
    QString itemText() const override { return m_text; }

private:
    QString m_text;
};
} // namespace

void TestNuvWidgetKit::treeItemsOwnChildren()
{
    // Reset first, so the result does not depend on items made earlier.
    s_liveItems = 0;
    {
        CountedItem root(QStringLiteral("root"));
        auto *group = new CountedItem(QStringLiteral("group"), &root);
        // Passing a parent to the constructor already adds the item as its last child.
        auto *first = new CountedItem(QStringLiteral("1"), group);
        auto *second = new CountedItem(QStringLiteral("2"));
        // Inserting at 0 moves the existing item down, which is why first is expected in row 1.
        group->insertChild(0, second);
        QCOMPARE(group->childCount(), 2);
        QCOMPARE(group->child(0), second);
        QCOMPARE(first->row(), 1);
        QCOMPARE(first->parent(), group);
        // An index past the end gives null.
        QCOMPARE(group->child(5), nullptr);
        QCOMPARE(root.itemType(), 0);
        QCOMPARE(group->child(1)->itemText(), QStringLiteral("1"));

        // takeChild() hands the ownership to the caller: the item has no parent any more and must
        // be deleted by hand, while the remaining one moves up to row 0.
        AbstractTreeItem *taken = group->takeChild(0);
        QCOMPARE(taken, second);
        QCOMPARE(taken->parent(), nullptr);
        QCOMPARE(first->row(), 0);
        delete taken;
        // Left are root, group and first.
        QCOMPARE(s_liveItems, 3);
        // Deleting a child takes it out of its parent.
        delete first;
        QCOMPARE(group->childCount(), 0);
        // Never deleted here. When the block ends, root goes out of scope and has to take group
        // and this item with it, which brings the count to 0.
        new CountedItem(QStringLiteral("3"), group);
    }
    QCOMPARE(s_liveItems, 0);
}

void TestNuvWidgetKit::treeViewReportsScrolling()
{
    QStandardItemModel model;
    // A hundred rows cannot fit into a view 100 pixels high, so there is something to scroll.
    for (int i = 0; i < 100; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
    NuvTreeView view;
    view.setModel(&model);
    view.resize(200, 100);
    view.show();
    QSignalSpy scrolled(&view, &NuvTreeView::signalScrolled);
    view.scrollToBottom();
    // The signal may come from the event loop and more than once, so the test waits for at least
    // one.
    QTRY_VERIFY_WITH_TIMEOUT(scrolled.count() >= 1, 2000);
    view.hide();
}

void TestNuvWidgetKit::listDelegateReportsOneClick()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("school a")));
    model.appendRow(new QStandardItem(QStringLiteral("school b")));
    NuvListView view;
    view.setModel(&model);
    auto *delegate = new NuvListItemDelegate(&view);
    view.setItemDelegate(delegate);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The click is reported by the delegate and not by the view, so the spy sits there.
    QSignalSpy clicked(delegate, &NuvListItemDelegate::itemClicked);
    const QRect second = view.visualRect(model.index(1, 0));
    // visualRect() is in viewport coordinates, so the click has to be sent to viewport(); the view
    // itself may be offset by its frame.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex().row(), 1);
    // A right click is no click of a row.
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, second.center());
    QCOMPARE(clicked.count(), 1);
    view.hide();
}

void TestNuvWidgetKit::simplePopupShowsPlainTextAndGoes()
{
    QWidget dialog;
    dialog.resize(400, 300);
    dialog.show();
    // The popup deletes itself when its time is over, so it is held by a QPointer.
    QPointer<SimpleMessagePopup> popup =
        SimpleMessagePopup::popupSimpleMessage(QStringLiteral("<b>ID_Copied</b>"), 50, &dialog, 0);
    QVERIFY(popup);
    QCOMPARE(popup->parentWidget(), &dialog);
    // It is a child inside the dialog and no window of its own, so the picture of the dialog below
    // includes it.
    QVERIFY(!popup->isWindow());
    QCOMPARE(popup->text(), QStringLiteral("<b>ID_Copied</b>"));
    QCOMPARE(popup->findChild<QLabel *>()->textFormat(), Qt::PlainText);
    QVERIFY(popup->isVisible());
    NuvTest::saveScreenshot(&dialog, QStringLiteral("simplemessagepopup"));
    // The five seconds are only an upper limit; the wait ends as soon as the popup is gone.
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 5000);
    dialog.hide();
}

void TestNuvWidgetKit::errorPageShowsPlainTextInTheGivenSize()
{
    ErrorWidget page;
    page.setTheme(1);
    QCOMPARE(page.theme(), 1);
    // One call sets both the text and the size of the page.
    page.setErrorHint(QStringLiteral("<b>Error 2</b>: not a stream"), QSize(420, 260));
    QCOMPARE(page.size(), QSize(420, 260));
    QCOMPARE(page.errorHint(), QStringLiteral("<b>Error 2</b>: not a stream"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("errorHintLabel"))->textFormat(), Qt::PlainText);
}

// A press on the groove puts the handle there at once (a progress bar seeks to it); one style
// serves two sliders and outlives neither.
void TestNuvWidgetKit::sliderStyleSetsWherePressed()
{
    QWidget owner;
    // QWidget::setStyle() does not take ownership, so the style is a child of owner. The sliders
    // are declared later and destroyed first, which keeps the style alive as long as they use it.
    auto *style = new NuvSliderStyle(&owner);
    QSlider first(Qt::Horizontal, &owner);
    QSlider second(Qt::Horizontal, &owner);
    for (QSlider *slider : {&first, &second}) {
        slider->setStyle(style);
        slider->setRange(0, 1000);
        slider->setGeometry(0, 0, 400, 20);
    }
    owner.resize(400, 20);
    owner.show();
    QTest::mouseClick(&first, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    // A press at x = 300 of 400 is three quarters along, about 750 of 1000; the tolerance leaves
    // room for the width of the handle. A plain QSlider would move by one page step, 10 by
    // default, and fail.
    QVERIFY2(first.value() > 650 && first.value() < 850, qPrintable(QString::number(first.value())));
    QCOMPARE(second.style(), static_cast<QStyle *>(style));
}

void TestNuvWidgetKit::verticalIconTextFixesTheLabel()
{
    VerticalIconTextView view;
    view.setText(QStringLiteral("<i>Please stop recording</i>"));
    // A size of -1 leaves that direction free: the height is fixed at 100 as both minimum and
    // maximum, while the width keeps Qt's no-limit value. The last argument switches word wrap.
    view.setLabelFixedSize(-1, 100, false);
    QLabel *label = view.getTextLabel();
    QCOMPARE(label->minimumHeight(), 100);
    QCOMPARE(label->maximumHeight(), 100);
    QCOMPARE(label->maximumWidth(), QWIDGETSIZE_MAX);
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // The icon comes before the text in the layout, whatever is set on the label.
    QVERIFY(view.getLayout()->indexOf(view.getIconLabel()) < view.getLayout()->indexOf(label));
    // The other way round: the width is now fixed and the text wraps, so earlier settings can be
    // changed by a later call.
    view.setLabelFixedSize(240, -1, true);
    QCOMPARE(label->maximumWidth(), 240);
    QVERIFY(label->wordWrap());
}

// As the class with Q_OBJECT is defined here, its moc file must follow the definition for the
// slots to be found and run.
NUV_TEST_MAIN(TestNuvWidgetKit)
#include "tst_nuvwidgetkit.moc"
