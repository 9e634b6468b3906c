/*
 * Drives the share paths of a public lesson's detail dialog, and the two smaller share widgets,
 * against a local web service, and checks what a user would meet: modal frames, message boxes,
 * mail addresses, clipboard text and QR pixels. openLesson puts a course and a lesson into the
 * engines and shows the detail dialog in a frame that m_holder keeps until cleanup. A click on a
 * share button then ends at NuvModalTestResponder, which answers modal windows and records
 * addresses handed to the desktop, so a responder has to exist before the click. The tests of
 * SharedTypeWidget and WeixinSharedWidget build their widget directly and need no lesson.
 */
#include "publiclessondetaildialog/publiclessondetaildialog.h"
#include "sharepopups/sharedtypewidget.h"
#include "sharepopups/weixinsharedwidget.h"

#include "NuvCommon/publiccoursejoinwidget.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvpointhandlewidget.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace NuvEngine;

namespace {

// The school and lesson ids lie above the signed 64-bit range, and the course and user ids are odd
// numbers above 2^53. An id that passes through a signed integer or a double on its way therefore
// comes out changed: as a double, 9007199254740993 turns into 9007199254740992.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
const quint64 kMe = 9007199254740995ULL;
// init hands this to the engines as their time, so that what depends on a lesson's start does not
// hang on the day the test runs.
const qint64 kNow = 1900000000;

// The values are positions among the direct child buttons of the share row, which shareButton uses
// as an index. A new order of the buttons in the dialog needs the same order here.
enum ShareButton { ScanButton = 0, LinkButton = 1, MailButton = 2 };

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Adds the data row's tag to the picture name, so that the rows of one test do not overwrite each
// other's file. The row "link, public class" with the prefix "publiclesson-share" gives
// "publiclesson-share-link-public-class".
QString pictureName(const char *prefix)
{
    // The tag is a null pointer in a test without data rows; fromLatin1 turns it into an empty
    // string, and the prefix then stands alone.
    QString tag = QString::fromLatin1(QTest::currentDataTag());
    tag.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    return tag.isEmpty() ? QString::fromLatin1(prefix) : QString::fromLatin1(prefix) + QLatin1Char('-') + tag;
}

// A link of 219 characters that ends in a 20-digit id.
QString longLink()
{
    // The head has 79 characters, so 219 - 79 - 20 = 120 filler letters go between it and the
    // closing id. All of them are ASCII, which makes the length in bytes 219 too.
    const QString head = QStringLiteral("https://live.example/classroom/web-live/room?classId=18446744073709551001&from=");
    QString link = head + QString(219 - head.size() - 20, QLatin1Char('a')) + QStringLiteral("12345678901234567890");
    return link;
}

// Notes, in order, when the popup hides and when a share frame shows.
class ShowHideOrder : public QObject
{
public:
    // Null until the test has found its popup. No watched object equals null, so no hide is noted
    // before that.
    QPointer<QWidget> popup;
    QStringList events;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As a filter on the application object this sees the events of each widget, so the hide
        // is matched against the one popup by its address.
        if (event->type() == QEvent::Hide && watched == popup.data())
            events << QStringLiteral("popup hidden");
        else if (event->type() == QEvent::Show && qobject_cast<NuvCustomNormalDialog *>(watched) &&
                 watched != popup.data())
            events << QStringLiteral("share shown");
        // False lets the event go on to its receiver: the filter listens and changes nothing.
        return false;
    }
};

} // namespace

// QtTest runs init and cleanup around each data row, so a row starts with reset engines and
// without the frame of the row before. The service and the catalogue are set up once for the whole
// run.
class TestPublicLessonSharing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shareDialog_data();
    void shareDialog();
    void invitePopup();
    void mailInvitation_data();
    void mailInvitation();
    void mailInvitationTimesOut();

    void sharedTypeChoice_data();
    void sharedTypeChoice();
    void sharedTypeDeactivated();
    void weixinQrCode_data();
    void weixinQrCode();
    void weixinLinkTooLongForCode_data();
    void weixinLinkTooLongForCode();
    void weixinTipAndCopy();

private:
    // The popup detail of a teacher's lesson of the type, in a course of the course type.
    PublicLessonDetailDialog *openLesson(int lessonType, int courseType, const QString &name = QStringLiteral("Open day"));
    // Looks in the frame held by m_holder, so openLesson has to come first.
    QPushButton *shareButton(ShareButton which) const;

    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // The frame that openLesson made. It has no parent, so cleanup deletes it; the QPointer turns
    // null if something else deletes it earlier, and deleting null does nothing.
    QPointer<QWidget> m_holder;
};

void TestPublicLessonSharing::initTestCase()
{
    // The tests compare titles and messages with qtTrId, so the catalogue has to be in place
    // before the first widget is built.
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(NuvTest::startServiceForPages(m_service));
}

void TestPublicLessonSharing::init()
{
    NuvTest::resetWebApiRoutes(m_service);
    // Set after the reset, so that this answer is laid over the routes the reset leaves. The id
    // travels as text, because a JSON number could not carry 18446744073709551557 exactly.
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getMySchoolList"),
                       WebReply::ok(QJsonArray{QJsonObject{{"SID", QString::number(kSchoolId)}, {"name", "School"}}}));
    NuvTest::EngineFixture::resetEnginesAt(kNow);
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
}

// Runs after a failed test as well, so whatever a test switches on for the whole process is undone
// here and not at the end of the test.
void TestPublicLessonSharing::cleanup()
{
    // The hold is static: left on by a mail test that stopped halfway, it would keep later tests
    // from getting an address.
    PublicCourseJoinWidget::holdUrls(false);
    delete m_holder.data();
    courses()->setClock({});
}

// Returns the dialog once it has finished loading, so a caller can click straight away. The frame
// owns the view on screen and m_holder the frame; the caller deletes neither.
PublicLessonDetailDialog *TestPublicLessonSharing::openLesson(int lessonType, int courseType, const QString &name)
{
    m_fixture.course(kCourseId).courseType(courseType).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId);
    builder.name(name).type(lessonType).role(LessonRoleTeacher).teacher(kMe).startsIn(7200);
    // The type stands in two places, the lesson and its detail, and both get the same value so
    // that the dialog meets no contradiction.
    builder.detail().lessonType = quint16(lessonType);
    auto *frame = new NuvCustomNormalDialog;
    m_holder = frame;
    QWidget *created = PublicLessonDetailDialog::createDetailDialog(builder.add(CourseEngine::EnSourceHeld), frame);
    frame->setCenterWidget(created, true);
    frame->show();
    auto *dialog = qobject_cast<PublicLessonDetailDialog *>(created);
    // QTRY_VERIFY leaves its function with a bare return, which does not compile in a function
    // that returns a pointer. Inside the lambda it does; a timeout is recorded as a failure and
    // ends the lambda, not openLesson.
    [dialog] { QTRY_VERIFY(!dialog->isLoading()); }();
    return dialog;
}

QPushButton *TestPublicLessonSharing::shareButton(ShareButton which) const
{
    QWidget *row = m_holder->findChild<QWidget *>(QStringLiteral("bottomSharedButtonWidget"));
    // Direct children only, so that buttons nested deeper do not shift the index. The value() call
    // below gives null, not an assertion, when the row has fewer buttons.
    const QList<QPushButton *> buttons = row->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    return buttons.value(which);
}

void TestPublicLessonSharing::shareDialog_data()
{
    // A tab of -1 marks a lesson that must not open the share dialog. Lesson and course type count
    // together: 3 in 3 and 6 in 6 open it, while 6 in 3 and 1 in 6 do not, whichever button is
    // clicked.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("lessonType");
    QTest::addColumn<int>("courseType");
    QTest::addColumn<int>("tab");
    QTest::newRow("link, public class") << int(LinkButton) << 3 << 3 << int(ClusterJoinWidget::LinkTab);
    QTest::newRow("qr, public class") << int(ScanButton) << 3 << 3 << int(ClusterJoinWidget::QrCodeTab);
    QTest::newRow("link, type 6 in a type-6 course") << int(LinkButton) << 6 << 6 << int(ClusterJoinWidget::LinkTab);
    QTest::newRow("qr, type 6 in a type-3 course") << int(ScanButton) << 6 << 3 << -1;
    QTest::newRow("mail, type 6 in a type-3 course") << int(MailButton) << 6 << 3 << -1;
    QTest::newRow("link, a normal class") << int(LinkButton) << 1 << 6 << -1;
}

// Clicks one share button and compares what opened, if anything, with the row. The frame is gone
// once it closes, so the answer function copies type, sizes and tab into locals while it is still
// up.
void TestPublicLessonSharing::shareDialog()
{
    QFETCH(int, button);
    QFETCH(int, lessonType);
    QFETCH(int, courseType);
    QFETCH(int, tab);
    NuvModalTestResponder responder;
    int dialogType = 0;
    QSize dialogSize;
    QSize joinSize;
    // Stays -1 when the frame holds no PublicCourseJoinWidget, which then fails the comparison
    // with the row's tab.
    int joinTab = -1;
    // The responder calls this for a modal window and closes it with the returned result. A window
    // of another class gets 0 and leaves the locals at their start values, so the comparisons
    // below fail on it.
    responder.setAnswerFunc([&](QDialog *window) {
        auto *frame = qobject_cast<NuvCustomNormalDialog *>(window);
        if (!frame)
            return 0;
        dialogType = frame->dialogType();
        dialogSize = frame->size();
        auto *join = qobject_cast<PublicCourseJoinWidget *>(frame->centerWidget());
        if (join) {
            joinSize = join->size();
            joinTab = join->tabWidgetIndex();
        }
        NuvTest::saveScreenshot(frame, pictureName("publiclesson-share"));
        return int(QDialog::Rejected);
    });
    PublicLessonDetailDialog *dialog = openLesson(lessonType, courseType);
    QTest::mouseClick(shareButton(ShareButton(button)), Qt::LeftButton);
    // That nothing opens can only be shown by waiting: the dialog need not appear within the click
    // itself, so an immediate check would pass too early.
    if (tab < 0) {
        // Not shareable: nothing opens, nothing is asked of the desktop.
        QTest::qWait(200);
        QCOMPARE(responder.count(), 0);
        QVERIFY(responder.externalUrls().isEmpty());
        QVERIFY(dialog->findChildren<PublicCourseJoinWidget *>().isEmpty());
        return;
    }
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_className, QStringLiteral("NuvCustomNormalDialog"));
    QCOMPARE(responder.last().m_title, qtTrId("ID_PublicLesson_Sharing_Mode"));
    QCOMPARE(dialogType, 5);
    // Frame and join widget share the width of 688; the heights leave 624 - 568 = 56 pixels of the
    // frame outside the join widget.
    QCOMPARE(dialogSize, QSize(688, 624));
    QCOMPARE(joinSize, QSize(688, 568));
    QCOMPARE(joinTab, tab);
    // The frame was deleted on close, with its join widget.
    QTRY_VERIFY(dialog->findChildren<PublicCourseJoinWidget *>().isEmpty());
}

// Follows one popup through three invites: the QR choice, the link choice and a plain reopening.
// The popup is made at the first invite and reused after that, so pointers taken from it stay good
// for the whole test.
void TestPublicLessonSharing::invitePopup()
{
    NuvModalTestResponder responder;
    // Each share frame is modal and would block the test; this answer closes it at once.
    responder.setDefaultAnswer(QDialog::Rejected);
    ShowHideOrder order;
    qApp->installEventFilter(&order);
    PublicLessonDetailDialog *dialog = openLesson(3, 3);
    // Nothing of the module connects the invite button: the meta-object is its only entry.
    auto *invite = new QPushButton(QStringLiteral("Invite"), dialog);
    invite->move(100, 300);
    invite->show();
    // A connection by name is looked up at run time and yields false when no such slot exists, so
    // the check catches a renamed slot that the compiler would not.
    QVERIFY(connect(invite, SIGNAL(clicked()), dialog, SLOT(onClickedInviteToJoinButton())));
    // The popup's place is in screen coordinates, while the button's is relative to the dialog.
    // With the dialog's origin at (0, 0) this is (100, 300), and the popup is expected at (82,
    // 178).
    const QPoint at = dialog->mapToGlobal(invite->pos());

    QTest::mouseClick(invite, Qt::LeftButton);
    QList<NuvPointHandleWidget *> popups = dialog->findChildren<NuvPointHandleWidget *>();
    QCOMPARE(popups.size(), 1);
    NuvPointHandleWidget *popup = popups.first();
    // Set before the first choice is clicked, because the filter notes hides of this widget alone.
    order.popup = popup;
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->hasArrow());
    QCOMPARE(popup->pos(), QPoint(at.x() - 18, at.y() - 122));
    NuvTest::saveScreenshot(popup, QStringLiteral("publiclesson-invite-popup"));
    // The choices are taken by position: 0 shares the link and 1 the QR code.
    const QList<QPushButton *> choices = popup->centerWidget()->findChildren<QPushButton *>();
    QCOMPARE(choices.size(), 3);

    // The QR share leaves the popup up: whatever hides it comes after the share frame.
    QTest::mouseClick(choices.at(1), Qt::LeftButton);
    QTRY_COMPARE(responder.count(), 1);
    QVERIFY(!order.events.isEmpty());
    QCOMPARE(order.events.first(), QStringLiteral("share shown"));

    // The link share takes it down at the click, before its frame shows.
    order.events.clear();
    QTest::mouseClick(invite, Qt::LeftButton);
    QVERIFY(popup->isVisible());
    QTest::mouseClick(choices.at(0), Qt::LeftButton);
    // Checked without waiting, since the hide belongs to the click itself; the share frame on the
    // next line may come later.
    QVERIFY(!popup->isVisible());
    QTRY_COMPARE(responder.count(), 2);
    QCOMPARE(order.events, (QStringList{QStringLiteral("popup hidden"), QStringLiteral("share shown")}));
    // The next invite shows the same popup again, at the same place.
    QTest::mouseClick(invite, Qt::LeftButton);
    // Still one: a second popup here would mean that each invite leaves another child behind in
    // the dialog.
    QCOMPARE(dialog->findChildren<NuvPointHandleWidget *>().size(), 1);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->pos(), QPoint(at.x() - 18, at.y() - 122));
    qApp->removeEventFilter(&order);
}

void TestPublicLessonSharing::mailInvitation_data()
{
    // The start column is the encoded address up to the body. A space becomes %20, a percent sign
    // %25 and é its two UTF-8 bytes, %C3%A9. An ampersand becomes %26, or it would end the subject
    // and begin another field.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("mail program opens") << false << QStringLiteral("a b%é")
                                        << QByteArray("mailto:?subject=a%20b%25%C3%A9&Body=");
    QTest::newRow("no mail program") << true << QStringLiteral("a b%é")
                                     << QByteArray("mailto:?subject=a%20b%25%C3%A9&Body=");
    // A title that looks encoded already is encoded once more, never read as an escape.
    QTest::newRow("escape in the title") << false << QStringLiteral("100%41 & more")
                                         << QByteArray("mailto:?subject=100%2541%20%26%20more&Body=");
}

// Checks the address handed to the desktop, then what the user sees: nothing more if a mail
// program took it, one message box if it was refused. The address is recorded in both cases.
void TestPublicLessonSharing::mailInvitation()
{
    QFETCH(bool, refused);
    QFETCH(QString, title);
    QFETCH(QByteArray, start);
    NuvModalTestResponder responder;
    responder.setExternalUrlsRefused(refused);
    // Starts before the lesson is opened, so that lines written while the dialog loads are
    // searched too.
    NuvTest::LogCapture log;
    PublicLessonDetailDialog *dialog = openLesson(3, 3, title);
    QTest::mouseClick(shareButton(MailButton), Qt::LeftButton);
    QTRY_COMPARE(responder.externalUrls().size(), 1);
    // The encoded form is compared, because other forms of a QUrl may decode escapes and so hide a
    // missing or doubled encoding.
    const QByteArray address = responder.externalUrls().first().toEncoded();
    QVERIFY2(address.startsWith(start), address.constData());
    // The body carries the share address, encoded.
    QVERIFY(address.contains(QUrl::toPercentEncoding(QString::number(kLessonId))));
    if (refused) {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_title, qtTrId("ID_Information"));
        QCOMPARE(responder.last().m_text, qtTrId("ID_CheckSystemHasDefaultMailClient"));
    } else {
        QCOMPARE(responder.count(), 0);
    }
    QTRY_VERIFY(dialog->findChildren<PublicCourseJoinWidget *>().isEmpty());
    // The invitation is the user's text with a share link: never in the log.
    QVERIFY2(!log.text().contains(QStringLiteral("mailto")), qPrintable(log.text()));
    QVERIFY(!log.text().contains(title));
    QVERIFY(!log.text().contains(QStringLiteral("/publiccourse/share")));
}

// Holds the share address back and follows the mail button through its time limit: a join widget
// appears among the dialog's children, a message box comes after the wait, the widget goes, and a
// late address has no effect.
void TestPublicLessonSharing::mailInvitationTimesOut()
{
    NuvModalTestResponder responder;
    PublicCourseJoinWidget::holdUrls(true);
    QPointer<PublicLessonDetailDialog> dialog = openLesson(3, 3);
    QElapsedTimer clock;
    clock.start();
    // Announced before the click, since QtTest has to know an expected warning before it is
    // written.
    NuvTest::ignoreMessage(QtWarningMsg, "PublicLessonDetailDialog: no invitation address in time");
    QTest::mouseClick(shareButton(MailButton), Qt::LeftButton);
    // The GUI thread stays free meanwhile.
    QTRY_COMPARE(dialog->findChildren<PublicCourseJoinWidget *>().size(), 1);
    // Had the click itself waited for the address, it would have returned only after the time
    // limit, far beyond this bound.
    QVERIFY(clock.elapsed() < 1000);
    // The plain QTRY macros give up after 5 seconds, less than the wait under test, so this one
    // has a limit of its own.
    QTRY_COMPARE_WITH_TIMEOUT(responder.count(), 1, 15000);
    // The lower bound shows that the message comes from the time limit and not from an early
    // failure. It leaves room for a 10-second timer that fires 5 % early.
    QVERIFY(clock.elapsed() >= 9500);
    QCOMPARE(responder.last().m_title, qtTrId("ID_Information"));
    QCOMPARE(responder.last().m_text, qtTrId("ID_publiclesson_MailInvitationTimeout"));
    QTRY_VERIFY(dialog->findChildren<PublicCourseJoinWidget *>().isEmpty());
    // An address that comes late opens nothing.
    PublicCourseJoinWidget::holdUrls(false);
    // Gives the released address time to arrive; without the wait the next two checks would pass
    // before it could do harm.
    QTest::qWait(100);
    QVERIFY(responder.externalUrls().isEmpty());
    QCOMPARE(responder.count(), 1);
}

void TestPublicLessonSharing::sharedTypeChoice_data()
{
    // The first column is the tool button's object name, the second the number that typeSelected
    // has to carry for it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");
    QTest::newRow("in app") << "velunarTypeBtn" << 0;
    QTest::newRow("wechat") << "weixinTypeBtn" << 1;
    QTest::newRow("link") << "linkTypeBtn" << 2;
}

void TestPublicLessonSharing::sharedTypeChoice()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QWidget owner;
    // The owner on the stack deletes the chooser when the test ends, so the test never deletes it,
    // even when a check returns early.
    auto *chooser = new SharedTypeWidget(&owner);
    QSignalSpy chosen(chooser, &SharedTypeWidget::typeSelected);
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    NuvTest::saveScreenshot(chooser, QStringLiteral("sharedtype-chooser"));
    auto *tool = chooser->findChild<QToolButton *>(button);
    QVERIFY(tool);
    QVERIFY(!tool->icon().isNull());
    QTest::mouseClick(tool, Qt::LeftButton);
    // Exactly one signal for a click: a second would start the share twice.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), type);
    // Hidden, kept for the next share.
    QVERIFY(!chooser->isVisible());
    QCOMPARE(chooser->parent(), &owner);
}

// Losing the focus closes the chooser as a cancel: it hides and reports no type.
void TestPublicLessonSharing::sharedTypeDeactivated()
{
    QWidget owner;
    auto *chooser = new SharedTypeWidget(&owner);
    QSignalSpy chosen(chooser, &SharedTypeWidget::typeSelected);
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent delivers before it returns, so the result can be checked at once and no second
    // window has to take the focus.
    QApplication::sendEvent(chooser, &deactivate);
    QVERIFY(!chooser->isVisible());
    QCOMPARE(chosen.count(), 0);
}

void TestPublicLessonSharing::weixinQrCode_data()
{
    // At 2 pixels a module, 120 pixels have room for 60 modules a side, blank border included. A
    // longer link needs more modules and no longer fits.
    QTest::addColumn<QString>("link");
    const QString head = QStringLiteral("https://live.example/classroom/web-live/room?classId=18446744073709551001&from=");
    // Up to 230 bytes the code reaches the 120-pixel label at 2 pixels a module.
    for (int length : {90, 150, 180, 200, 219, 225, 230})
        QTest::addRow("%d bytes", length) << head + QString(length - head.size(), QLatin1Char('a'));
    // The limit counts UTF-8 bytes, not characters: 21 ASCII characters and 69 of three bytes each
    // make 21 + 207 = 228 bytes, in a link of just 90 characters.
    QTest::newRow("69 CJK characters") << QStringLiteral("https://a.example/?t=") + QString(69, QChar(0x4E2D));
    QTest::newRow("219 characters ending in an id") << longLink();
}

// Proves that the code can be read, not just that a picture is there: the label is saved as a PNG,
// an external reader decodes it, and the result must equal the link byte for byte.
void TestPublicLessonSharing::weixinQrCode()
{
    QFETCH(QString, link);
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        QSKIP("zbarimg is not installed (scripts/setup.sh brings it)");
    // Guards the data: a row above the limit would show the message tested in
    // weixinLinkTooLongForCode instead of a code.
    QVERIFY(link.toUtf8().size() <= 230);
    WeixinSharedWidget popup(nullptr, link, QString());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    NuvTest::saveScreenshot(&popup, pictureName("weixin-qr-popup"));
    auto *code = popup.findChild<QLabel *>(QStringLiteral("qrCodeLabel"));
    QVERIFY(code);
    const QPixmap shown = code->pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), QSize(120, 120));
    QCOMPARE(code->text(), QString());

    // What the label shows on screen, pixel for pixel, is what a camera sees.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(code->grab().save(file, "PNG"));
    QProcess reader;
    // zbarimg complains about D-Bus on stderr here; the code is on stdout.
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    // With --raw the reader prints the content without the symbol's type before it, and -Sbinary
    // keeps it from converting the bytes, which matters for the CJK row.
    reader.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
    QVERIFY(reader.waitForFinished(30000));
    QByteArray read = reader.readAllStandardOutput();
    // The line end comes from the reader and is not part of the link. One is removed at most, so
    // that a stray one inside the code would still show.
    if (read.endsWith('\n'))
        read.chop(1);
    QCOMPARE(read, link.toUtf8());
}

void TestPublicLessonSharing::weixinLinkTooLongForCode_data()
{
    // The rows keep two limits apart: the code's, in bytes, and the text box's, in characters.
    // With a head of 31 characters, the 231-byte row is one byte too long for a code yet shown in
    // full.
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("shownChars");
    const QString head = QStringLiteral("https://live.example/room?from=");
    QTest::newRow("231 bytes") << head + QString(231 - head.size(), QLatin1Char('a')) << 231;
    // 2001 is 2000 characters of the link and one more that marks the cut.
    QTest::newRow("2332 bytes") << head + QString(2332 - head.size(), QLatin1Char('a')) << 2001;
    // 31 + 1000 = 1031 characters are 3031 bytes. That is too much for a code, but below the box's
    // limit, so nothing is cut.
    QTest::newRow("1000 CJK characters") << head + QString(1000, QChar(0x4E2D)) << 1031;
    QTest::newRow("300000 characters") << head + QString(300000, QLatin1Char('a')) << 2001;
}

void TestPublicLessonSharing::weixinLinkTooLongForCode()
{
    QFETCH(QString, link);
    QFETCH(int, shownChars);
    WeixinSharedWidget popup(nullptr, link, QString());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    NuvTest::saveScreenshot(&popup, pictureName("weixin-qr-too-long"));
    // No code but a message, where a black square stood.
    auto *code = popup.findChild<QLabel *>(QStringLiteral("qrCodeLabel"));
    QVERIFY(code->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(code->text(), qtTrId("ID_weixinshare_LinkTooLongForCode"));
    QCOMPARE(code->textFormat(), Qt::PlainText);
    // The box shows the link's start (bounded, so that a huge link does not freeze the window);
    // the button still copies all of it.
    auto *browser = popup.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    const QString shown = browser->toPlainText();
    QCOMPARE(shown.size(), shownChars);
    // A cut text ends in a character that is not the link's, so it is taken off before the
    // comparison; an uncut one is compared whole.
    QVERIFY(link.startsWith(shown.size() < link.size() ? shown.chopped(1) : shown));
    // The clipboard is shared by the whole process. Emptied first, it cannot pass on text that an
    // earlier row copied.
    QApplication::clipboard()->clear();
    QTest::mouseClick(popup.findChild<QPushButton *>(QStringLiteral("CopyButton")), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->mimeData()->text(), link);
}

void TestPublicLessonSharing::weixinTipAndCopy()
{
    // The tags are there to be seen: a box that read the link as rich text would return "x" in
    // place of "<b>x</b>".
    const QString link = QStringLiteral("https://live.example/room/<b>x</b>?id=18446744073709551001");
    WeixinSharedWidget popup(nullptr, link, QString());
    popup.show();
    // The link shows as it is, never as markup.
    auto *browser = popup.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    QCOMPARE(browser->toPlainText(), link);
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("declareLabel"))->text(),
             QStringLiteral("open WeChat and scan\nAfter opening the page, click the sharing button in the upper "
                            "right corner."));
    auto *copy = popup.findChild<QPushButton *>(QStringLiteral("CopyButton"));
    QCOMPARE(copy->text(), qtTrId("ID_copylink"));
    QApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), link);
    // Plain text alone: with an HTML format beside it, a program that prefers HTML would paste
    // something other than the bare link.
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});

    // A tip given by the caller replaces the default one. The label is read without showing the
    // popup, so the constructor already has to fill it.
    WeixinSharedWidget tipped(nullptr, link, QStringLiteral("Scan me"));
    QCOMPARE(tipped.findChild<QLabel *>(QStringLiteral("declareLabel"))->text(), QStringLiteral("Scan me"));
}

// The class stands in a .cpp file, so its generated meta-object code is included at the end;
// without it the test does not link.
NUV_TEST_MAIN(TestPublicLessonSharing)
#include "tst_publiclessonsharing.moc"
