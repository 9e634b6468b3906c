#include "meetingcreatedialog.h"
#include "meetingcreatewidget.h"

#include "NuvWidgets/nuvscrollarea.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QtTest>

// The meeting form's layout: the rows, their heights and the dialog fitted to them.
class TestMeetingLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtFormFitsItsRows();
};

void TestMeetingLayout::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

void TestMeetingLayout::builtFormFitsItsRows()
{
    MeetingCreateDialog dialog;
    auto *form = dialog.createWidget();
    form->updateForSize();
    auto *area = form->findChild<NuvScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QCOMPARE(area->height(), 585);
}

NUV_TEST_MAIN(TestMeetingLayout)
#include "tst_meetinglayout.moc"
