#include "meetingiconlistwidget.h"
#include "meetingiconlistwidgetitem.h"

#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QPixmap>
#include <QtTest>

// The meeting kit: participant lists, their cells, the date editor and its calendar popup.
class TestMeetingKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listHeightFollowsRowsOfCells_data();
    void listHeightFollowsRowsOfCells();
};

void TestMeetingKit::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

void TestMeetingKit::listHeightFollowsRowsOfCells_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("height");
    QTest::newRow("none") << 0 << 64;
    QTest::newRow("one row") << 8 << 64;
    QTest::newRow("two rows") << 9 << 128;
    QTest::newRow("four rows, capped") << 32 << 250;
}

void TestMeetingKit::listHeightFollowsRowsOfCells()
{
    QFETCH(int, cells);
    QFETCH(int, height);
    MeetingIconListWidget list;
    for (int i = 0; i < cells; ++i)
        list.addMeetingItem(QPixmap(), QString::number(i), false);
    list.updateHeight();
    QCOMPARE(list.meetingItemCount(), cells);
    QCOMPARE(list.currentHeight(), height);
}

NUV_TEST_MAIN(TestMeetingKit)
#include "tst_meetingkit.moc"
