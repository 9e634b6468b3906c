/*
 * Runs CreatePublicClassServiceModel against scripted web replies and checks which cover it ends
 * up with, which school it picks for a name, and what the cover dialog does to picture and popup
 * selection. A test sets routes on the fixture's service, calls the model, then reads the result
 * from the cover signal and from one pixel of getCoverImage(), since each source has its own
 * colour. The icon library is static state of IconGroupPopupWidget, so it is cleared before and
 * after each run. Results arrive later, so most tests wait on a signal or future before comparing.
 */
#include "createclassfixture.h"

#include "MakeAvatar/converlocalpagewidget.h"
#include "MakeAvatar/icongroupwidget.h"
#include "Model/CreateClassModel/createpublicclassservicemodel.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>

using namespace CreateClassTest;

namespace {

// Encodes a one-colour picture in memory as a reply body. The default PNG is lossless, which lets
// the tests compare colours exactly; a lossy format could shift them slightly.
QByteArray pictureBytes(const QColor &color, const char *format = "PNG")
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QPixmap solid(const QColor &color)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(color);
    return pixmap;
}

// One pixel is enough because the test pictures are a single colour. On a null pixmap the pixel is
// out of range and gives an invalid colour, so a comparison with a real colour fails.
QColor colorOf(const QPixmap &pixmap)
{
    return pixmap.toImage().pixelColor(2, 2);
}

// Fills two packages: row 0 holds red (column 0) and green (column 1), row 1 holds only blue. The
// coverDialog rows depend on these positions.
void setIconLibrary()
{
    IconGroupPopupWidget::setPackages(
        {{{solid(Qt::red), QUrl("icon:red")}, {solid(Qt::green), QUrl("icon:green")}},
         {{solid(Qt::blue), QUrl("icon:blue")}}});
}

} // namespace

class TestCreatePublicClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.start()); }
    // Qt Test calls this before each data row, not just once per test function, so a library
    // loaded by one row is gone before the next builds its model.
    void init()
    {
        m_fixture.reset();
        IconGroupPopupWidget::resetPackages();
        NuvTest::pointEnginesAt(m_fixture.service(), NuvTest::ResourceBaseUrl);
    }
    void cleanup() { IconGroupPopupWidget::resetPackages(); }
    void cleanupTestCase() { NuvNetworkUtil::setTimeoutMs(30000); }

    void schoolPicture_data();
    void schoolPicture();
    void schoolPictureThatIsNoPicture();
    void newerSchoolKeepsItsPicture();
    void schoolSwitch_data();
    void schoolSwitch();
    void randomCoverOnlyWhenAdding_data();
    void randomCoverOnlyWhenAdding();
    void coverDialog_data();
    void coverDialog();

private:
    Fixture m_fixture;
};

// Each row maps a stored address to the path the model must request. A 1F_ name gets "!100" after
// its extension, other png and jpeg names get "_100" before it, and a bmp address stays as it is
// but reports the format jpg. With or without a leading slash, the request has exactly one.
void TestCreatePublicClass::schoolPicture_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("format");

    QTest::newRow("1F_ png") << "covers/1F_x.png" << "/covers/1F_x.png!100" << "png";
    QTest::newRow("png") << "covers/abc.png" << "/covers/abc_100.png" << "png";
    QTest::newRow("jpeg") << "/covers/abc.jpeg" << "/covers/abc_100.jpeg" << "jpeg";
    QTest::newRow("bmp, unchanged") << "covers/abc.bmp" << "/covers/abc.bmp" << "jpg";
}

void TestCreatePublicClass::schoolPicture()
{
    QFETCH(QString, address);
    QFETCH(QString, requested);
    QFETCH(QString, format);

    // The body is PNG data in each row, even for the jpeg and bmp addresses, so the picture must
    // decode whatever the address ends with.
    m_fixture.service().setRoute(requested, QString(), WebReply::raw(pictureBytes(Qt::magenta), 200, "image/png"));
    NuvEngine::CoreEngine::instance()->setSchoolCoverPath(kSchool, address);
    CreatePublicClassServiceModel model;
    QSignalSpy covers(&model, &CreatePublicClassServiceModel::signalCoverImageChanged);
    model.downloadCoverImg(kSchool);
    // Compared before the reply is awaited: the format has to be known from the address alone.
    QCOMPARE(model.pictureFormat(), format);
    QTRY_COMPARE(covers.count(), 1);
    QCOMPARE(m_fixture.requests(requested).size(), 1);
    QCOMPARE(m_fixture.requests(requested).first().method, QStringLiteral("GET"));
    // The second signal argument is false for a downloaded school picture; a cover drawn from the
    // icon library sends true, as randomCoverOnlyWhenAdding() checks.
    QCOMPARE(covers.first().at(1).toBool(), false);
    QCOMPARE(colorOf(model.getCoverImage()), QColor(Qt::magenta));
}

void TestCreatePublicClass::schoolPictureThatIsNoPicture()
{
    m_fixture.service().setRoute("/covers/abc_100.png", QString(), WebReply::raw("<html>", 200, "text/html"));
    m_fixture.service().setRoute("/covers/gone_100.png", QString(), WebReply::raw("", 404));
    CreatePublicClassServiceModel model;
    QSignalSpy covers(&model, &CreatePublicClassServiceModel::signalCoverImageChanged);
    // One model goes through three bad addresses: a reply that is HTML despite status 200, a 404,
    // and "a.b". A signal that must not come cannot be awaited, so each round waits a fixed 300
    // ms.
    for (const char *address : {"covers/abc.png", "covers/gone.png", "a.b"}) {
        NuvEngine::CoreEngine::instance()->setSchoolCoverPath(kSchool, QLatin1String(address));
        model.downloadCoverImg(kSchool);
        QTest::qWait(300);
    }
    QCOMPARE(covers.count(), 0);
    QVERIFY(model.getCoverImage().isNull());
    // The single requests show that the first two downloads did happen, so the missing cover is
    // due to their replies. For "a.b" no request to that path may be sent.
    QCOMPARE(m_fixture.requests("/covers/abc_100.png").size(), 1);
    QCOMPARE(m_fixture.requests("/covers/gone_100.png").size(), 1);
    QCOMPARE(m_fixture.requests("/a.b").size(), 0);
}

void TestCreatePublicClass::newerSchoolKeepsItsPicture()
{
    const quint64 older = 31;
    const quint64 newer = 32;
    // The delay turns the replies around: the older school is asked first but answers about 400 ms
    // later, after the newer one.
    m_fixture.service().setRoute("/covers/old_100.png", QString(),
                                 WebReply::raw(pictureBytes(Qt::red), 200, "image/png").delayed(400));
    m_fixture.service().setRoute("/covers/new_100.png", QString(),
                                 WebReply::raw(pictureBytes(Qt::blue), 200, "image/png"));
    NuvEngine::CoreEngine::instance()->setSchoolCoverPath(older, QStringLiteral("covers/old.png"));
    NuvEngine::CoreEngine::instance()->setSchoolCoverPath(newer, QStringLiteral("covers/new.png"));
    CreatePublicClassServiceModel model;
    QSignalSpy covers(&model, &CreatePublicClassServiceModel::signalCoverImageChanged);

    model.downloadCoverImg(older);
    model.downloadCoverImg(newer);
    QTRY_COMPARE(covers.count(), 1);
    // 700 ms outlasts the 400 ms delay, so the red reply has had time to arrive. If the model
    // accepted it, the count would be 2 and the cover red.
    QTest::qWait(700);
    QCOMPARE(covers.count(), 1);
    QCOMPARE(colorOf(model.getCoverImage()), QColor(Qt::blue));
}

void TestCreatePublicClass::schoolSwitch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ownSchool");

    // "North" stands at index 0 (school 31) and index 2 (school 33); the later entry wins. An
    // unknown name falls back to kMe with index -1.
    QTest::newRow("the last of two with one name") << "North" << quint64(33) << 2 << false;
    QTest::newRow("a unique name") << "South" << kSchool << 1 << false;
    QTest::newRow("not in the list: the personal space") << "West" << kMe << -1 << true;
}

void TestCreatePublicClass::schoolSwitch()
{
    QFETCH(QString, name);
    QFETCH(quint64, schoolId);
    QFETCH(int, index);
    QFETCH(bool, ownSchool);

    // Gives each school its own seat limit, such as 31 for school 31 and 33 for school 33, so the
    // limit read at the end tells whose setting was applied. kSchool is not set here and is
    // expected to give 8.
    for (quint64 id : {quint64(31), quint64(33), kMe}) {
        NuvTest::EngineFixture(id).addSchool(QStringLiteral("School %1").arg(id));
        Org::SchoolSettingManager::getInstance()->addSchoolSetting(
            std::make_shared<Org::SchoolSettingInfo>(id, merged(defaultSetting(), {{"maxSeatNum", int(id % 100)}})));
    }
    CreatePublicClassServiceModel model;
    model.setSchoolList({{"North", 31}, {"South", kSchool}, {"North", 33}});
    model.setViewFilled(true);

    const QFuture<QVariant> applied = model.onSchoolChanged(name);
    // The filled flag and the school id must change within the call itself; the other values are
    // read only after the future has finished.
    QVERIFY(!model.isViewFilled());
    QCOMPARE(model.getSchoolId(), schoolId);
    QVERIFY(finishes(applied));
    QCOMPARE(applied.result().toBool(), true);
    QCOMPARE(model.getCurrentSchoolIndex(), index);
    QCOMPARE(model.isOwnSchool(), ownSchool);
    QVERIFY(model.getSchoolInfo());
    QCOMPARE(model.getSchoolInfo()->schoolId, schoolId);
    QCOMPARE(model.getMaxSeatNumber(), schoolId == kSchool ? 8 : int(schoolId % 100));
}

void TestCreatePublicClass::randomCoverOnlyWhenAdding_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("libraryFirst");
    QTest::addColumn<bool>("emptyLibrary");
    QTest::addColumn<bool>("covered");

    // A cover is expected only when adding with icons in the library. Editing gets none, although
    // the same library is loaded.
    QTest::newRow("adding, library loaded later") << true << false << false << true;
    QTest::newRow("adding, library loaded before") << true << true << false << true;
    QTest::newRow("editing") << false << false << false << false;
    QTest::newRow("adding with an empty library") << true << false << true << false;
}

void TestCreatePublicClass::randomCoverOnlyWhenAdding()
{
    QFETCH(bool, adding);
    QFETCH(bool, libraryFirst);
    QFETCH(bool, emptyLibrary);
    QFETCH(bool, covered);

    if (libraryFirst)
        setIconLibrary();
    m_fixture.routeClass(WebReply::ok(classRecord()));
    CreatePublicClassServiceModel model;
    QSignalSpy covers(&model, &CreatePublicClassServiceModel::signalCoverImageChanged);
    model.initByEditContext(kSchool, kCourse, 0, adding ? 0 : kActivity, adding, false, EnClassStatusNotStarted, true,
                            0);
    if (!libraryFirst) {
        // Until some library is set, the cover future stays open, when editing too. Setting an
        // empty library also finishes it, just without a cover.
        QVERIFY(!model.coverReadyFuture().isFinished());
        if (emptyLibrary)
            IconGroupPopupWidget::setPackages({});
        else
            setIconLibrary();
    }
    QVERIFY(finishes(model.coverReadyFuture()));
    // A library loaded before the model is applied while it is built, before anyone can listen.
    QCOMPARE(covers.count(), covered && !libraryFirst ? 1 : 0);
    // Reads the picture itself, which also covers the row whose library was loaded first and whose
    // signal no spy could see.
    QCOMPARE(!model.getCoverImage().isNull(), covered);
    if (covers.count() == 1)
        QCOMPARE(covers.first().at(1).toBool(), true);
    QVERIFY(finishes(model.getDataReadyFuture()));
}

void TestCreatePublicClass::coverDialog_data()
{
    QTest::addColumn<int>("preselected"); // the package of the popup's selected icon (column 0), -1 none
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("clickIcon");   // the icon of the first package clicked on the page, -1 none
    QTest::addColumn<bool>("result");
    QTest::addColumn<QColor>("cover");
    QTest::addColumn<QPoint>("selection"); // the popup's selection afterwards (row, column)

    // An icon is clicked here before the dialog is rejected, so the row shows that a click alone
    // changes neither the cover nor the popup's selection.
    QTest::newRow("cancelled") << -1 << int(QDialog::Rejected) << 1 << false << QColor(Qt::black) << QPoint(-1, -1);
    QTest::newRow("an icon chosen") << -1 << int(QDialog::Accepted) << 1 << true << QColor(Qt::green)
                                    << QPoint(0, 1);
    QTest::newRow("accepted with nothing chosen") << -1 << int(QDialog::Accepted) << -1 << false
                                                  << QColor(Qt::black) << QPoint(-1, -1);
    // The page starts from the popup's selection: accepting it as it is takes that icon.
    QTest::newRow("the selected icon accepted") << 1 << int(QDialog::Accepted) << -1 << true << QColor(Qt::blue)
                                                << QPoint(1, 0);
    QTest::newRow("another icon chosen over the selected one") << 1 << int(QDialog::Accepted) << 0 << true
                                                               << QColor(Qt::red) << QPoint(0, 0);
}

void TestCreatePublicClass::coverDialog()
{
    QFETCH(int, preselected);
    QFETCH(int, answer);
    QFETCH(int, clickIcon);
    QFETCH(bool, result);
    QFETCH(QColor, cover);
    QFETCH(QPoint, selection);

    setIconLibrary();
    m_fixture.routeClass(WebReply::ok(classRecord()));
    CreatePublicClassServiceModel model;
    model.initByEditContext(kSchool, kCourse, 0, kActivity, false, false, EnClassStatusNotStarted, true, 0);
    QVERIFY(finishes(model.getDataReadyFuture()));
    model.iconPopup()->setCurrentSelected(preselected, 0);
    // Black is not in the library, so a cover that is still black proves that the dialog left it
    // alone.
    model.setCoverImage(solid(Qt::black));
    NuvModalTestResponder responder;
    // Runs while the modal dialog is open: it clicks the icon on the page, then returns the code
    // the dialog closes with. It must be installed before showCoverPicker(), which shows that
    // dialog.
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *page = dialog->findChild<ConverLocalPageWidget *>();
        if (page && clickIcon >= 0)
            page->getIconGroupWidget()->iconButton(0, clickIcon)->click();
        return answer;
    });

    // True needs both an accepted dialog and a selected icon; accepting with nothing selected
    // gives false.
    QCOMPARE(model.showCoverPicker(model.getCoverImage()).toBool(), result);
    QCOMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_title, qtTrId("ID_SetCoverProfilePhoto"));
    QCOMPARE(colorOf(model.getCoverImage()), cover);
    int row = -1;
    int column = -1;
    // The selection is returned through the two references. The QPoint only carries the pair, with
    // row as x and column as y.
    model.iconPopup()->getCurrentSelected(row, column);
    QCOMPARE(QPoint(row, column), selection);
}

NUV_TEST_MAIN(TestCreatePublicClass)
#include "tst_createpublicclass.moc"
