/*
 * Drives ListenerListWidget through its public calls and checks the outcome in child widgets found
 * by object name, in its geometry and in grabbed pixels. A new popup is built before each test or
 * data row, while the engines behind it are shared instances that have to be reset around it.
 * Tests seed names or avatars first, then call setUserList() with a map keyed by role, and call
 * showWidget() where visibility, placement or painting matters. Data that arrives late is waited
 * for with the QTRY_ macros, which keep the event loop running until the popup has caught up.
 */
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "listenerlistwidget/listenerlistwidget.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 12;
// Course and Me do not fit in 32 bits, so an id narrowed on its way would no longer match.
constexpr quint64 Course = 0x7000000000000070ULL;
constexpr quint64 Me = 0x7000000000000021ULL;

const NuvTest::EngineFixture fixture(School);

LessonListenerMap mapOf(const QList<QPair<quint64, LessonRole>> &entries)
{
    auto map = LessonListenerMap::create();
    for (const auto &entry : entries) {
        auto listener = LessonListenerPtr::create();
        listener->uid = entry.first;
        listener->role = entry.second;
        // The role is the key, so several students share one key and the map has to keep them all:
        // listHeights() expects as many tiles as entries.
        map->insert(entry.second, listener);
    }
    return map;
}

// Uids run on from firstUid: students(3) holds 1000, 1001 and 1002. No nicknames are seeded for
// them here.
LessonListenerMap students(int count, quint64 firstUid = 1000)
{
    QList<QPair<quint64, LessonRole>> entries;
    for (int i = 0; i < count; ++i)
        entries.append({firstUid + quint64(i), LessonRoleStudent});
    return mapOf(entries);
}

// Texts come back in row order, with an empty string for a tile that has no name yet, so callers
// can check sorting and count unnamed users.
QStringList tileTexts(const ListenerListWidget *popup)
{
    QStringList texts;
    const QListWidget *list = popup->findChild<QListWidget *>(QStringLiteral("listWidget_student"));
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestListenerListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void states_data();
    void states();
    void listHeights_data();
    void listHeights();
    void nicknameOrderAndLateNames();
    void lateAvatarsFillWaitingTiles();
    void namesWiderThanATileWrap();
    void placementAgainstTheAnchor_data();
    void placementAgainstTheAnchor();
    void closingDeletes();

private:
    // Turns null when the popup is destroyed, which lets closingDeletes() observe the deletion and
    // makes the delete in cleanup() a no-op afterwards.
    QPointer<ListenerListWidget> m_popup;
};

void TestListenerListWidget::initTestCase()
{
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    // A failure in initTestCase() keeps the other tests from running, so the literal texts in
    // states() are not compared without the catalogue.
    QVERIFY(NuvTest::installCatalogue());
}

void TestListenerListWidget::init()
{
    // The engines are emptied before the sign-in and the course are set up, so that nothing from
    // an earlier row leaks in and the new state is not wiped.
    CourseEngine::instance()->clear();
    ContactsEngine::instance()->reset();
    AvatarManager::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    fixture.course(Course).add();
    m_popup = new ListenerListWidget(nullptr);
}

void TestListenerListWidget::cleanup()
{
    // Runs after a failed test too, so a popup left open or a fetch gate left held does not reach
    // the next one. The popup goes first, before the engine data it shows is cleared.
    delete m_popup.data();
    CourseEngine::instance()->clear();
    ContactsEngine::instance()->fetchGate()->setHeld(false);
    ContactsEngine::instance()->fetchGate()->cancel();
}

void TestListenerListWidget::states_data()
{
    QTest::addColumn<LessonListenerMap>("map");
    QTest::addColumn<QString>("label"); // "" when the label is hidden
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pointerOffset");

    // An empty map and a null one both count as still loading. A map holding only other roles
    // counts as an answer without students, hence the different label in the third row.
    QTest::newRow("empty map: loading") << LessonListenerMap::create() << "Loading..." << "Students (0)" << 30;
    QTest::newRow("null map: loading") << LessonListenerMap() << "Loading..." << "Students (0)" << 30;
    QTest::newRow("other roles only") << mapOf({{11, LessonRoleTeacher}, {12, LessonRoleAuditor}}) << "No students"
                                      << "Students (0)" << 30;
    // Two listeners but a title of 1: the teacher is not counted. The pointer offset also differs
    // once tiles are listed instead of a label.
    QTest::newRow("students") << mapOf({{11, LessonRoleStudent}, {12, LessonRoleTeacher}}) << "" << "Students (1)"
                              << 120;
}

void TestListenerListWidget::states()
{
    QFETCH(LessonListenerMap, map);
    QFETCH(QString, label);
    QFETCH(QString, title);
    QFETCH(int, pointerOffset);

    m_popup->setUserList(Course, map);
    m_popup->showWidget(QPoint(400, 300), ListenerListWidget::DirectionBelow);
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    auto *noMember = m_popup->findChild<QLabel *>(QStringLiteral("label_noMember"));
    auto *group = m_popup->findChild<QGroupBox *>(QStringLiteral("groupBox_student"));
    // isVisible() is true only once the parent window is shown as well, so these checks have to
    // follow showWidget(). Label and group exclude each other.
    QCOMPARE(noMember->isVisible(), !label.isEmpty());
    if (!label.isEmpty())
        QCOMPARE(noMember->text(), label);
    QCOMPARE(group->isVisible(), label.isEmpty());
    QCOMPARE(group->title(), title);
    QCOMPARE(m_popup->pointerOffset(), pointerOffset);
    // The row name becomes a file name: "empty map: loading" gives
    // "listenerlist-empty-map-loading".
    NuvTest::saveScreenshot(m_popup.data(), QStringLiteral("listenerlist-%1")
                                                .arg(QString::fromLatin1(QTest::currentDataTag())
                                                         .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                         .remove(QLatin1Char(':'))));
}

void TestListenerListWidget::listHeights_data()
{
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("height");
    // The rows sit on the edges of a seven-tile line: 7 tiles need one line of 80, 8 need two, 15
    // need three. 30 tiles would need five lines, but the height stays at three, 240.
    QTest::newRow("1") << 1 << 80;
    QTest::newRow("7") << 7 << 80;
    QTest::newRow("8") << 8 << 160;
    QTest::newRow("15") << 15 << 240;
    QTest::newRow("30") << 30 << 240;
}

void TestListenerListWidget::listHeights()
{
    QFETCH(int, tiles);
    QFETCH(int, height);
    m_popup->setUserList(Course, students(tiles));
    auto *list = m_popup->findChild<QListWidget *>(QStringLiteral("listWidget_student"));
    QCOMPARE(list->count(), tiles);
    QCOMPARE(list->height(), height);
    QCOMPARE(list->item(0)->sizeHint(), QSize(60, 80));
}

void TestListenerListWidget::nicknameOrderAndLateNames()
{
    fixture.cluster(Course)
        .member(21, QStringLiteral("Zoe"))
        .member(22, QStringLiteral("<b>Ann</b> & co"))
        .member(23, QStringLiteral("Bob"))
        .memberNicknameLater(24, QStringLiteral("Carl"))
        .memberWithoutNickname(25)
        .add();
    // Held before setUserList(), so that the nickname of 24 cannot arrive before the unnamed state
    // has been checked.
    ContactsEngine::instance()->fetchGate()->setHeld(true);
    m_popup->setUserList(Course, mapOf({{21, LessonRoleStudent}, {22, LessonRoleStudent}, {23, LessonRoleStudent},
                                       {24, LessonRoleStudent}, {25, LessonRoleStudent}}));
    // Users without a nickname first, then locale order.
    const QStringList texts = tileTexts(m_popup.data());
    QCOMPARE(texts.mid(2), (QStringList {QStringLiteral("<b>Ann</b> & co"), QStringLiteral("Bob"),
                                         QStringLiteral("Zoe")}));
    QCOMPARE(texts.mid(0, 2), (QStringList {QString(), QString()}));
    auto *list = m_popup->findChild<QListWidget *>(QStringLiteral("listWidget_student"));
    // The tool tip is escaped rich text: shown as typed.
    QCOMPARE(list->item(2)->toolTip(), QStringLiteral("<qt>&lt;b&gt;Ann&lt;/b&gt; &amp; co</qt>"));
    QVERIFY(list->item(0)->toolTip().isEmpty());

    // A late nickname for another course's cluster changes nothing.
    emit ContactsEngine::instance()->updateClusterMemberNicknames(ClusterID(Course + 1, 0), {24});
    QCOMPARE(tileTexts(m_popup.data()).mid(0, 2), (QStringList {QString(), QString()}));
    // Its own arrives.
    ContactsEngine::instance()->fetchGate()->setHeld(false);
    QTRY_VERIFY(tileTexts(m_popup.data()).contains(QStringLiteral("Carl")));
    // 24 has its name now, and 25, which has none, remains the single empty text.
    QCOMPARE(tileTexts(m_popup.data()).count(QString()), 1);
    m_popup->showWidget(QPoint(300, 200), ListenerListWidget::DirectionBelow);
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    NuvTest::saveScreenshot(m_popup.data(), QStringLiteral("listenerlist-names"));
}

void TestListenerListWidget::lateAvatarsFillWaitingTiles()
{
    // Unnamed users sort first, so 32 is row 0 and 31 is row 1.
    fixture.cluster(Course).member(31, QStringLiteral("Ann")).memberWithoutNickname(32).add();
    QPixmap red(40, 40);
    red.fill(Qt::red);
    AvatarManager::instance()->setUserAvatarLater(32, red);
    AvatarManager::instance()->setUserAvatarLater(31, red);
    m_popup->setUserList(Course, mapOf({{31, LessonRoleStudent}, {32, LessonRoleStudent}}));
    auto *list = m_popup->findChild<QListWidget *>(QStringLiteral("listWidget_student"));
    // Fetches the icon anew on each call, so that QTRY_COMPARE sees a replaced avatar.
    auto centre = [list](int row) {
        return list->item(row)->icon().pixmap(44, 44).toImage().pixelColor(22, 22);
    };
    QVERIFY(centre(0) != QColor(Qt::red));
    // The user without a nickname (first) gets the late avatar; the named one keeps its picture.
    QTRY_COMPARE(centre(0), QColor(Qt::red));
    QVERIFY(centre(1) != QColor(Qt::red));
    // The tile is round: its corner stays clear.
    QCOMPARE(list->item(0)->icon().pixmap(44, 44).toImage().pixelColor(1, 1).alpha(), 0);
}

void TestListenerListWidget::namesWiderThanATileWrap()
{
    fixture.cluster(Course).member(41, QStringLiteral("Amira Kowal")).member(42, QStringLiteral("Al")).add();
    m_popup->setUserList(Course, mapOf({{41, LessonRoleStudent}, {42, LessonRoleStudent}}));
    m_popup->showWidget(QPoint(300, 200), ListenerListWidget::DirectionBelow);
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    NuvTest::saveScreenshot(m_popup.data(), QStringLiteral("listenerlist-long-names"));
    auto *list = m_popup->findChild<QListWidget *>(QStringLiteral("listWidget_student"));
    QCOMPARE(tileTexts(m_popup.data()), QStringList({QStringLiteral("Al"), QStringLiteral("Amira Kowal")}));
    // Wider than its tile, the name is not cut on one line: it is written on two lines under
    // the avatar, a short name on one.
    QVERIFY(list->fontMetrics().horizontalAdvance(QStringLiteral("Amira Kowal")) > 60);
    // visualItemRect() gives viewport coordinates, so the viewport is grabbed rather than the list
    // or the popup.
    const QImage picture = list->viewport()->grab().toImage();
    const int lineHeight = list->fontMetrics().height();
    // The height the tile's writing takes (the avatar is light, the writing dark).
    const auto writingHeight = [&](int row) {
        const QRect tile = list->visualItemRect(list->item(row));
        int top = -1;
        int bottom = -1;
        for (int y = tile.top(); y <= tile.bottom(); ++y) {
            for (int x = tile.left(); x <= tile.right(); ++x) {
                if (qGray(picture.pixel(x, y)) < 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    };
    // A tile with no writing would pass the one-line limit below, so it is ruled out first.
    QVERIFY(writingHeight(0) > 0);
    QVERIFY2(writingHeight(0) <= lineHeight, qPrintable(QString::number(writingHeight(0))));
    QVERIFY2(writingHeight(1) > lineHeight, qPrintable(QString::number(writingHeight(1))));
}

void TestListenerListWidget::placementAgainstTheAnchor_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("tiles");
    // Direction 1 puts the popup's top edge on the anchor, 2 its bottom edge. Zero tiles stands
    // for the loading state.
    QTest::newRow("below, loading") << 1 << 0;
    QTest::newRow("below, listed") << 1 << 3;
    QTest::newRow("above, loading") << 2 << 0;
    QTest::newRow("above, listed") << 2 << 9;
}

void TestListenerListWidget::placementAgainstTheAnchor()
{
    QFETCH(int, direction);
    QFETCH(int, tiles);
    const QPoint anchor(600, 500);
    m_popup->setUserList(Course, tiles ? students(tiles) : LessonListenerMap::create());
    m_popup->showWidget(anchor, direction);
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    const QRect frame = m_popup->geometry();
    if (direction == 1)
        QCOMPARE(frame.top(), anchor.y());
    else
        QCOMPARE(frame.bottom() + 1, anchor.y());
    // The pointer offset counts from the panel's left edge, inside the layout margins. With an
    // offset of 30 the panel has to start at x 570 to point at 600.
    const int tipX = frame.left() + m_popup->layout()->contentsMargins().left() + m_popup->pointerOffset();
    QCOMPARE(tipX, anchor.x());

    // The pointer is painted white just outside the panel, on the anchor's side.
    const QImage image = m_popup->grab().toImage();
    const QRect panel = m_popup->rect().marginsRemoved(m_popup->layout()->contentsMargins());
    const int x = panel.left() + m_popup->pointerOffset();
    const int y = direction == 1 ? panel.top() - 3 : panel.bottom() + 3;
    QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));

    // The content grows after the answer: placed again against the same anchor.
    if (tiles == 0) {
        // Above the anchor, growing means moving up: a popup that kept its top edge would spread
        // down over the anchor. The new placement may come after the call returns, hence the
        // retry.
        m_popup->setUserList(Course, students(9));
        QTRY_COMPARE(direction == 1 ? m_popup->geometry().top() : m_popup->geometry().bottom() + 1, anchor.y());
    }
}

void TestListenerListWidget::closingDeletes()
{
    m_popup->setUserList(Course, students(2));
    m_popup->showWidget(QPoint(100, 100), 1);
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    m_popup->close();
    // The deletion may happen only once the event loop runs, so the null pointer is waited for
    // rather than checked straight after close().
    QTRY_VERIFY(m_popup.isNull());
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
NUV_TEST_MAIN(TestListenerListWidget)
#include "tst_listenerlistwidget.moc"
