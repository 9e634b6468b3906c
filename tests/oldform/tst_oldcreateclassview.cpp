/*
 * Builds a fresh create-class view in each test that needs one and checks it from outside, through
 * its getters, its child widgets and its readiness futures. The catalogue installed once at the
 * start is the only setup the tests share. The layout and loading tests show the view and wait for
 * its window before they measure or look for children, while the readiness test works on a view
 * that is never shown.
 */
#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"
#include "View/LMSCreateClassView/lmscreateclassview.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvWidgets/nuvwebview.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "support/catalogue.h"
#include "support/nuvwebenginetest.h"

#include <QLabel>

#include <memory>

// The first-generation create-class container: what it holds and hands out, its sizes, the
// loading spinner and its readiness after the form.
class TestOldCreateClassView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutAndParts();
    void readyAfterForm();
    void loading_data();
    void loading();
};

void TestOldCreateClassView::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

void TestOldCreateClassView::layoutAndParts()
{
    LMSCreateClassView view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.getUIInitializedFuture().isFinished());

    NuvWebView *web = view.getWebView();
    LMSCreateClassLeftPartView *form = view.getLeftPartView();
    QVERIFY(web && form && view.getBottomButtonGroup());
    QCOMPARE(web->size(), QSize(334, 579));
    QCOMPARE(form->size(), QSize(727, 579));
    // The form sits three levels down: its grandparent is a direct child of the view. The loading
    // test relies on the same nesting when it looks up that child to compare stacking.
    QCOMPARE(form->parentWidget()->parentWidget()->parentWidget(), &view);
    // Form and web view side by side, the lines above and below, the bar at the foot.
    QCOMPARE(web->mapTo(&view, QPoint()).x(), form->mapTo(&view, QPoint()).x() + 727);
    auto *top = view.findChild<QLabel *>(QStringLiteral("topSplitter"));
    auto *bottom = view.findChild<QLabel *>(QStringLiteral("bottomSplitter"));
    QVERIFY(top && bottom);
    QCOMPARE(top->height(), 1);
    QCOMPARE(top->styleSheet(), QStringLiteral("background-color:#F2F2F2"));
    QCOMPARE(bottom->styleSheet(), QStringLiteral("background-color:#F2F2F2"));
    QVERIFY(top->mapTo(&view, QPoint()).y() < form->mapTo(&view, QPoint()).y());
    QVERIFY(bottom->mapTo(&view, QPoint()).y() >= form->mapTo(&view, QPoint()).y() + 579);
    QVERIFY(view.getBottomButtonGroup()->mapTo(&view, QPoint()).y() > bottom->mapTo(&view, QPoint()).y());
    // 1061 is the form's 727 plus the web view's 334, so neither is squeezed or overlapped.
    QVERIFY(view.width() >= 1061);

    form->setClassName(QStringLiteral("Geometry - 2"));
    form->setOnlineClassroomChecked(true);
    NuvTest::saveScreenshot(&view, QStringLiteral("oldcreateclassview"));
}

void TestOldCreateClassView::readyAfterForm()
{
    auto view = std::make_unique<LMSCreateClassView>();
    QFuture<void> formReady = view->getLeftPartView()->getUIInitializedFuture();
    QFuture<void> ready = view->getUIInitializedFuture();
    bool formFirst = false;
    QFutureWatcher<void> watcher;
    // The lambda samples the form's future at the moment the view's finish is delivered, so
    // formFirst stays false if the view gets ready before its form. It is connected before
    // setFuture so that the signal cannot be missed.
    connect(&watcher, &QFutureWatcher<void>::finished, this, [&] { formFirst = formReady.isFinished(); });
    watcher.setFuture(ready);
    // Readiness must not come from the constructor alone; it needs the event loop, which the next
    // line runs.
    QVERIFY(!ready.isFinished());
    QTRY_VERIFY(ready.isFinished());
    // The watcher's signal arrives through the event loop and can lag behind isFinished(), hence a
    // second wait.
    QTRY_VERIFY(formFirst);
}

void TestOldCreateClassView::loading_data()
{
    QTest::addColumn<QStringList>("calls"); // "show:<text>" or "stop"
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<QString>("text");

    QTest::newRow("stop without show") << QStringList{"stop"} << false << QString();
    QTest::newRow("second text wins") << QStringList{"show:Saving", "show:Publishing"} << true << "Publishing";
    // Stopping ends the spinning but leaves the last text in place.
    QTest::newRow("show then stop") << QStringList{"show:Saving", "stop"} << false << "Saving";
    QTest::newRow("stop then show") << QStringList{"stop", "show:Saving"} << true << "Saving";
}

void TestOldCreateClassView::loading()
{
    QFETCH(QStringList, calls);
    QFETCH(bool, spinning);
    QFETCH(QString, text);

    LMSCreateClassView view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *spinner = view.findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    for (const QString &call : calls) {
        // "show:" has five characters, so mid(5) turns "show:Saving" into "Saving".
        if (call == QLatin1String("stop"))
            view.stopLoading();
        else
            view.showLoading(call.mid(5));
    }
    QCOMPARE(spinner->isSpinning(), spinning);
    QCOMPARE(spinner->text(), text);
    // A running spinner lies above the form and the web view.
    const QObjectList &children = view.children();
    const int spinnerAt = children.indexOf(spinner);
    // Qt paints later children over earlier ones, so the index in the child list is the stacking
    // order. Both widgets must be direct children of the view for the comparison to hold.
    const int rootAt = children.indexOf(view.getLeftPartView()->parentWidget()->parentWidget());
    if (spinning) {
        QVERIFY(spinnerAt > rootAt);
        NuvTest::saveScreenshot(&view, QStringLiteral("oldcreateclassview-loading"));
    } else {
        QVERIFY(spinnerAt < rootAt);
    }
}

NUV_WEBENGINE_TEST_MAIN(TestOldCreateClassView)
#include "tst_oldcreateclassview.moc"
