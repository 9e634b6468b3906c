#include "createclassformfixture.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvWidgets/iconbutton.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>

// The new-style class form and its container as the course page gets them: which fields each
// form kind shows, when the form and the container call themselves ready (with and without their
// style sheet), the spinner over the form, and pictures of the form's states.
class TestCreateClassFormView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void formKinds_data();
    void formKinds();
    void readyOnceStyleSheetApplied();
    void readyWithoutStyleSheetFile();
    void destroyedBeforeReady();
    void twoColumnRowsNotCut_data();
    void twoColumnRowsNotCut();
    void seatRowSharesLineCount();
    void nameTextAsLargeAsFields();
    void containerParts();
    void formEndsAboveTheBar();
    void scrollBarBesideTheRows();
    void spinnerOverTheForm();
    void pictures();
};

void TestCreateClassFormView::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

void TestCreateClassFormView::formKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("expandAssistants");
    QTest::addColumn<bool>("studentShown");
    QTest::addColumn<bool>("assistantShown");
    QTest::addColumn<bool>("unitShown");

    QTest::newRow("class") << 0 << false << true << false << true;
    QTest::newRow("class, assistants unfolded") << 0 << true << true << true << true;
    QTest::newRow("lesson") << 1 << false << false << true << false;
    QTest::newRow("public class") << 2 << false << false << true << false;
    QTest::newRow("lesson, made with its kind") << -1 << false << false << true << false;
}

void TestCreateClassFormView::formKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, expandAssistants);
    QFETCH(bool, studentShown);
    QFETCH(bool, assistantShown);
    QFETCH(bool, unitShown);

    CreateClassFormFixture f;
    std::unique_ptr<LMSCreateClassLeftPartViewNew> direct;
    QWidget *root = f.container.get();
    if (kind < 0) {
        // A form made with the lesson kind, in a window of its own.
        root = new QWidget;
        direct.reset(new LMSCreateClassLeftPartViewNew(1, root));
        root->resize(578, 684);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
        kind = 1;
    } else if (kind != 0) {
        // The lesson and public-class forms apply their kind right after construction.
        f.form()->updateScrollAreaHeight(kind);
    }
    const auto child = [root](const char *name) { return root->findChild<QWidget *>(QLatin1String(name)); };
    QWidget *section = child("teachersRootWidget");
    auto *expand = section->findChild<IconButton *>(QStringLiteral("expandBtn"));
    QVERIFY(expand);
    if (expandAssistants)
        QTest::mouseClick(expand, Qt::LeftButton);
    QCoreApplication::processEvents();

    QCOMPARE(expand->isVisible(), kind == 0);
    QCOMPARE(child("listViewStudent")->isVisible(), studentShown);
    QVERIFY(child("listViewTeacher")->isVisible());
    QCOMPARE(child("listViewAssistant")->isVisible(), assistantShown);
    QCOMPARE(child("listViewUnit")->isVisible(), unitShown);
    // The unit spacer: the unit field (kind 0) or the section's foot (kinds 1 and 2) lies 8 px
    // below the last field shown above it, never 16.
    QWidget *last = assistantShown ? child("listViewAssistant") : child("listViewTeacher");
    const int below = unitShown ? child("listViewUnit")->y() : section->height();
    QCOMPARE(below - last->geometry().bottom() - 1, 8);
    // Nothing of a section is cut off at the right: 17 + 525 + 18 in the 560 wide page.
    const QRect inPage(section->mapTo(child("scrollAreaWidget"), QPoint(0, 0)), section->size());
    QCOMPARE(inPage.left(), 17);
    QCOMPARE(inPage.right() + 1 + 18, 560);
    direct.reset();
    if (root != f.container.get())
        delete root;
}

void TestCreateClassFormView::readyOnceStyleSheetApplied()
{
    CreateClassFormFixture f(false);
    const QFuture<void> formReady = f.form()->getUIInitializedFuture();
    const QFuture<void> containerReady = f.container->getUIInitializedFuture();
    QVERIFY(!formReady.isFinished());
    QVERIFY(!containerReady.isFinished());
    QVERIFY(f.form()->styleSheet().isEmpty());

    QVERIFY(QTest::qWaitFor([&] { return containerReady.isFinished(); }, 5000));
    QVERIFY(formReady.isFinished());
    QVERIFY(!formReady.isCanceled());
    QVERIFY(f.form()->styleSheet().contains(QLatin1String("#lineEditCourseName")));
}

void TestCreateClassFormView::readyWithoutStyleSheetFile()
{
    // The client may ship no style sheet: the form is ready all the same, unstyled.
    Q_CLEANUP_RESOURCE(lmscreateclassleftpartstyle);
    {
        CreateClassFormFixture f(false);
        const bool ready = f.waitReady();
        const QString sheet = f.form()->styleSheet();
        const bool containerReady =
            QTest::qWaitFor([&] { return f.container->getUIInitializedFuture().isFinished(); }, 5000);
        Q_INIT_RESOURCE(lmscreateclassleftpartstyle);
        QVERIFY(ready);
        QVERIFY(containerReady);
        QVERIFY(sheet.isEmpty());
    }
}

void TestCreateClassFormView::destroyedBeforeReady()
{
    auto *f = new CreateClassFormFixture(false);
    QFuture<void> formReady = f->form()->getUIInitializedFuture();
    QFuture<void> containerReady = f->container->getUIInitializedFuture();
    QPointer<LMSCreateClassLeftPartViewNew> form = f->form();
    delete f;
    QVERIFY(!form);
    // The worker's read and the GUI step find the form gone: nothing is completed as ready.
    QTest::qWait(200);
    QVERIFY(!formReady.isFinished() || formReady.isCanceled());
    QVERIFY(!containerReady.isFinished() || containerReady.isCanceled());
}

void TestCreateClassFormView::twoColumnRowsNotCut_data()
{
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("duration") << QByteArray("listViewCourseSpan");
    QTest::newRow("seat number") << QByteArray("seatNumRoot");
}

void TestCreateClassFormView::twoColumnRowsNotCut()
{
    QFETCH(QByteArray, field);

    // The right-hand field of a 261 + 8 + 261 row is whole: inside its section and the page.
    CreateClassFormFixture f;
    QVERIFY(f.waitReady());
    QWidget *widget = f.child(field.constData());
    QCOMPARE(widget->width(), 261);
    QWidget *section = widget->parentWidget();
    QVERIFY(section->rect().contains(QRect(widget->mapTo(section, QPoint(0, 0)), widget->size())));
    QWidget *page = f.child("scrollAreaWidget");
    const QRect inPage(widget->mapTo(page, QPoint(0, 0)), widget->size());
    QCOMPARE(inPage.left(), 17 + 261 + 8);
    QVERIFY(inPage.right() < page->width());
    QVERIFY(inPage.right() < f.child("scrollArea")->width());
}

void TestCreateClassFormView::seatRowSharesLineCount()
{
    // A broadcast text of two lines makes both boxes of the row two lines high.
    class LongBroadcastText : public QTranslator
    {
    public:
        QString translate(const char *, const char *id, const char *, int) const override
        {
            return QByteArray(id) == "ID_OMO_Station_Broadcast"
                       ? QStringLiteral("Broadcast the class to every station of the school")
                       : QString();
        }
        bool isEmpty() const override { return false; }
    } longText;
    QCoreApplication::installTranslator(&longText);
    CreateClassFormFixture f;
    const bool ready = f.waitReady();
    QCoreApplication::removeTranslator(&longText);
    QVERIFY(ready);
    QCOMPARE(f.child("OMOStationBroadcastLabel")->height(), 40);
    QCOMPARE(f.child("seatNumLabel")->height(), 40);
    QCOMPARE(f.child("OMOStationBroadcastWidget")->height(), 72);
    QCOMPARE(f.child("seatNumRoot")->height(), 72);

    CreateClassFormFixture plain;
    QVERIFY(plain.waitReady());
    QCOMPARE(plain.child("OMOStationBroadcastWidget")->height(), 48);
    QCOMPARE(plain.child("seatNumRoot")->height(), 48);
}

void TestCreateClassFormView::nameTextAsLargeAsFields()
{
    // The name is typed in the size the other fields show their values in.
    CreateClassFormFixture f;
    QVERIFY(f.waitReady());
    const int nameSize = QFontInfo(f.child("lineEditCourseName")->font()).pixelSize();
    for (const char *field : {"listViewDateTime", "listViewCourseSpan", "listViewStudent", "listViewTeacher"})
        QCOMPARE(QFontInfo(f.child(field)->font()).pixelSize(), nameSize);
    // Its character count is a note beside it, not larger than the name.
    QLabel *count = f.child<NuvCustomLineEditWithTip>("lineEditCourseName")->tipWidget();
    QVERIFY(QFontInfo(count->font()).pixelSize() < nameSize);
}

void TestCreateClassFormView::containerParts()
{
    CreateClassFormFixture f;
    QVERIFY(f.container->getWebView() == nullptr);
    QVERIFY(f.container->getBottomButtonGroup());
    QVERIFY(f.container->getBottomButtonGroup()->isVisible());
    auto *top = f.child<QLabel>("topSplitter");
    auto *bottom = f.child<QLabel>("bottomSplitter");
    QVERIFY(top && bottom);
    QCOMPARE(top->height(), 1);
    QCOMPARE(bottom->height(), 1);
    // Top to bottom: line, form, line, bar.
    const auto y = [&](QWidget *w) { return w->mapTo(f.container.get(), QPoint(0, 0)).y(); };
    QVERIFY(y(top) < y(f.form()));
    QVERIFY(y(f.form()) + f.form()->height() <= y(bottom));
    QVERIFY(y(bottom) < y(f.container->getBottomButtonGroup()));
    QVERIFY(f.waitReady());
    QCOMPARE(f.container->grab().toImage().pixelColor(10, y(top)), QColor(0xF2, 0xF2, 0xF2));
    QVERIFY(f.container->getWebView() == nullptr);
}

void TestCreateClassFormView::formEndsAboveTheBar()
{
    // The dialog leaves less than the form's height between the lines: the form and its scrolling
    // page end at the bottom line, and the last row scrolls out above it.
    CreateClassFormFixture f;
    QVERIFY(f.waitReady());
    f.fillSample();
    f.container->setFixedSize(578, 720);
    QCoreApplication::processEvents();
    const auto bottomOf = [&](QWidget *w) { return w->mapTo(f.container.get(), QPoint(0, w->height())).y(); };
    const int line = f.child("bottomSplitter")->mapTo(f.container.get(), QPoint(0, 0)).y();
    QVERIFY(f.form()->height() <= 684);
    QCOMPARE(bottomOf(f.form()), line);
    auto *area = f.child<QScrollArea>("scrollArea");
    QCOMPARE(bottomOf(area), line);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(bottomOf(f.child("allowStudentViewReportWidget")) <= line);
    NuvTest::saveScreenshot(f.container.get(), QStringLiteral("createclassform-scrolled-to-end"));
}

void TestCreateClassFormView::scrollBarBesideTheRows()
{
    // Under the mouse the page's scroll bar shows, whole, beside the widest rows, not over them.
    CreateClassFormFixture f;
    QVERIFY(f.waitReady());
    f.fillSample();
    f.container->setFixedSize(578, 720);
    auto *area = f.child<QScrollArea>("scrollArea");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(area, &enter);
    QScrollBar *bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->mapTo(area, QPoint(0, 0)).y(), 0);
    QCOMPARE(bar->height(), area->height());
    for (const char *field : {"listViewCourseSpan", "seatNumRoot", "allowStudentViewReportWidget"}) {
        QWidget *widget = f.child(field);
        const int right = widget->mapTo(area, QPoint(widget->width(), 0)).x();
        QVERIFY2(right <= bar->mapTo(area, QPoint(0, 0)).x(), field);
        QVERIFY2(right <= area->viewport()->width(), field);
    }
    NuvTest::saveScreenshot(f.container.get(), QStringLiteral("createclassform-scroll-bar"));
}

void TestCreateClassFormView::spinnerOverTheForm()
{
    CreateClassFormFixture f;
    auto *spinner = f.container->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    // Stopping an idle spinner only keeps it idle.
    f.container->stopLoading();
    QVERIFY(!spinner->isSpinning());

    f.container->showLoading(QStringLiteral("Saving"));
    QVERIFY(spinner->isSpinning());
    QCOMPARE(spinner->text(), QStringLiteral("Saving"));
    QCOMPARE(f.container->children().last(), spinner);
    f.container->showLoading(QStringLiteral("Publishing"));
    QVERIFY(spinner->isSpinning());
    QCOMPARE(spinner->text(), QStringLiteral("Publishing"));
    NuvTest::saveScreenshot(f.container.get(), QStringLiteral("createclassform-loading"));

    f.container->stopLoading();
    QVERIFY(!spinner->isSpinning());
    QVERIFY(f.container->children().last() != spinner);
}

void TestCreateClassFormView::pictures()
{
    for (int kind : {0, 1, 2}) {
        CreateClassFormFixture f;
        QVERIFY(f.waitReady());
        if (kind != 0)
            f.form()->updateScrollAreaHeight(kind);
        f.fillSample();
        QCoreApplication::processEvents();
        NuvTest::saveScreenshot(f.container.get(), QStringLiteral("createclassform-kind%1").arg(kind));
    }
}

NUV_TEST_MAIN(TestCreateClassFormView)
#include "tst_createclassformview.moc"
