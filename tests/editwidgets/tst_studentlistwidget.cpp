/*
 * Drives a student list widget through its own calls and reads the results back from its model,
 * from what its delegate paints and from the shown window. Order is checked as a list of user ids
 * read through the proxy model that the view uses; where inserts and resets matter, the source
 * model behind it is watched too. Painting is checked by running the delegate by hand on a
 * recording device, which gives texts, fonts and target rectangles, or by grabbing the viewport
 * and reading pixels. Each test builds its own list or model, while the avatar manager and the
 * tool tip are shared by the whole program.
 */
#include "NuvCoreEngine/avatarmanager.h"
#include "lessoneditbase/cstudentlistdatamanager.h"
#include "lessoneditbase/cstudentlistdelegate.h"
#include "lessoneditbase/cstudentlistmodel.h"
#include "lessoneditbase/cstudentlistwidget.h"
#include "support/nuvtest.h"
#include "recordingpaintdevice.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

namespace {

using StudentInfo = CStudentListDataManager::StudentInfoData;

// Works on the source model and on the proxy alike, since both answer StudentInfoRole. A row
// outside the model gives an invalid index, hence an empty variant and a default-built record, not
// a crash.
StudentInfo studentOfRow(const QAbstractItemModel *model, int row)
{
    return model->index(row, 0).data(CStudentListModel::StudentInfoRole).value<StudentInfo>();
}

// The position of an id in the result is its row in the model passed in, so indexOf() on the
// result turns a user id back into a row.
QList<quint64> shownIds(const QAbstractItemModel *model)
{
    QList<quint64> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids.append(studentOfRow(model, row).userId);
    return ids;
}

QPixmap filledPixmap(const QColor &color, const QSize &size = QSize(30, 30), qreal ratio = 1.0)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

// Has to stay the font the delegate draws names with, since the width checks measure with it.
// nameDrawnUnderTheAvatar checks the 12 pixels on the painted text itself.
QFont nameFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// What the delegate paints for the only student of the list, recorded.
struct PaintedCellPod
{
    QString text;
    QVector<RecordingPaintEngine::TextPod> texts;
    QVector<RecordingPaintEngine::PixmapPod> pixmaps;
};

// Calls the delegate without showing a window. The option carries nothing but the rectangle, so
// its other fields keep their defaults. The default cell of 60 by 64 is the size the view itself
// gives in avatarPaintedInItsCell. The list must already hold a student, as row 0 is painted.
PaintedCellPod paintFirstCell(CStudentListWidget &list, const QRect &cell = QRect(0, 0, 60, 64))
{
    RecordingPaintDevice device;
    {
        // The inner block ends the painter before the recording is read, and before the device it
        // paints on goes away.
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.rect = cell;
        list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
    }
    // The vectors are copied into the result, which therefore outlives the device.
    return {device.engine().allText(), device.engine().texts, device.engine().pixmaps};
}

} // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data is not a test:
// it fills the table of rows for the slot with the same name.
class TestStudentListWidget : public QObject
{
    Q_OBJECT

private slots:
    void viewShowsTheSortedProxy();
    void equalNamesKeepAddingOrder_data();
    void equalNamesKeepAddingOrder();
    void staysInAddingOrderUntilSorted();
    void lateNameUpdateResorts();
    void addingInsertsRowsAndKeepsTheSelection_data();
    void addingInsertsRowsAndKeepsTheSelection();
    void clearStudentsEmptiesTheList();
    void modelAnswersOnlyForItsRecords();
    void nameFitsTheCell_data();
    void nameFitsTheCell();
    void nameThatJustFitsIsDrawnWhole();
    void nameDrawnUnderTheAvatar();
    void toolTipShowsTheNameAsText_data();
    void toolTipShowsTheNameAsText();
    void toolTipShownOverTheCell();
    void avatarPaintedInItsCell();
    void avatarForAnotherScreenIsDrawnAfresh();
    void screenshot();
};

void TestStudentListWidget::viewShowsTheSortedProxy()
{
    CStudentListWidget list;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(list.model());
    QVERIFY(proxy);
    // With this on, a sorted QSortFilterProxyModel puts inserted and changed rows in their place
    // by itself.
    QVERIFY(proxy->dynamicSortFilter());
    QVERIFY(qobject_cast<CStudentListModel *>(proxy->sourceModel()));
    QVERIFY(qobject_cast<CStudentListDelegate *>(list.itemDelegate()));
    QCOMPARE(list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

// Both rows must end in the same order, although one sorts a full list once and the other sorts
// again after each new student.
void TestStudentListWidget::equalNamesKeepAddingOrder_data()
{
    QTest::addColumn<bool>("sortEachTime");
    QTest::newRow("sorted once at the end") << false;
    QTest::newRow("sorted at every add") << true;
}

// Equal names must stay in the order they were added: Anna is 2, 4, 6, Bob is 1, 5 and Carl is 3,
// which gives 2, 4, 6, 1, 5, 3.
void TestStudentListWidget::equalNamesKeepAddingOrder()
{
    QFETCH(bool, sortEachTime);
    CStudentListWidget list;
    // The tester checks the model's answers and signals against Qt's model rules on every change,
    // and reports a breach as a failure of the running test.
    QAbstractItemModelTester proxyTester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<QPair<quint64, QString>> students = {
        {1, "Bob"}, {2, "Anna"}, {3, "Carl"}, {4, "Anna"}, {5, "Bob"}, {6, "Anna"}};
    for (const auto &student : students)
        list.addStudent(student.first, filledPixmap(Qt::red), student.second, sortEachTime);
    if (!sortEachTime)
        list.sortStudents();

    QCOMPARE(shownIds(list.model()), (QList<quint64>{2, 4, 6, 1, 5, 3}));
}

// With sorting off, a student stays where it was added; sortStudents then orders Anna (2), Bob
// (3), Carl (1).
void TestStudentListWidget::staysInAddingOrderUntilSorted()
{
    CStudentListWidget list;
    list.addStudent(1, filledPixmap(Qt::red), "Carl", false);
    list.addStudent(2, filledPixmap(Qt::red), "Anna", false);
    list.addStudent(3, filledPixmap(Qt::red), "Bob", false);
    QCOMPARE(shownIds(list.model()), (QList<quint64>{1, 2, 3}));
    list.sortStudents();
    QCOMPARE(shownIds(list.model()), (QList<quint64>{2, 3, 1}));
}

void TestStudentListWidget::lateNameUpdateResorts()
{
    CStudentListWidget list;
    QAbstractItemModelTester proxyTester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The names arrive later: the dialog adds the students with empty names first.
    list.addStudent(1, filledPixmap(Qt::red), QString(), true);
    list.addStudent(2, filledPixmap(Qt::red), "Bob", true);
    list.addStudent(3, filledPixmap(Qt::red), "Carl", true);
    // The empty name of student 1 sorts ahead of Bob and Carl.
    QCOMPARE(shownIds(list.model()), (QList<quint64>{1, 2, 3}));

    // Dora comes after Carl, so student 1 moves from the first row to the last without a call to
    // sortStudents.
    list.updateStudentName(1, "Dora");
    QCOMPARE(shownIds(list.model()), (QList<quint64>{2, 3, 1}));
    QCOMPARE(studentOfRow(list.model(), 2).name, QString("Dora"));

    list.updateStudentName(3, "Adam");
    QCOMPARE(shownIds(list.model()), (QList<quint64>{3, 2, 1}));

    // An id that is not in the list changes nothing.
    list.updateStudentName(99, "Aaron");
    // Aaron would sort ahead of Adam, so a row renamed or added by mistake would turn up first.
    QCOMPARE(shownIds(list.model()), (QList<quint64>{3, 2, 1}));
    QCOMPARE(studentOfRow(list.model(), 0).name, QString("Adam"));
}

void TestStudentListWidget::addingInsertsRowsAndKeepsTheSelection_data()
{
    QTest::addColumn<bool>("sortNow");
    QTest::newRow("sorted at every add") << true;
    QTest::newRow("sorted once at the end") << false;
}

// A model that reset itself on each add would still show the right rows but would drop the user's
// selection, so the test counts signals as well as looking at the order.
void TestStudentListWidget::addingInsertsRowsAndKeepsTheSelection()
{
    QFETCH(bool, sortNow);
    CStudentListWidget list;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(list.model());
    QVERIFY(proxy);
    QAbstractItemModel *source = proxy->sourceModel();
    QAbstractItemModelTester sourceTester(source, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies are made before the first add, so that all four inserts are counted.
    QSignalSpy inserted(source, &QAbstractItemModel::rowsInserted);
    QSignalSpy sourceResets(source, &QAbstractItemModel::modelReset);
    QSignalSpy proxyResets(proxy, &QAbstractItemModel::modelReset);
    QSignalSpy changed(source, &QAbstractItemModel::dataChanged);

    list.addStudent(1, filledPixmap(Qt::red), "Carl", sortNow);
    list.addStudent(2, filledPixmap(Qt::red), "Anna", sortNow);
    // The user picks Carl while more students arrive: the pick stays on Carl.
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    // Carl's row depends on the mode: Anna is ahead of him at row 0 when sorted at once, while he
    // is still at row 0 himself when sorting waits.
    const int carlRow = shownIds(proxy).indexOf(1);
    list.setCurrentIndex(proxy->index(carlRow, 0));
    list.addStudent(3, filledPixmap(Qt::red), "Bob", sortNow);
    list.addStudent(4, filledPixmap(Qt::red), QString(), sortNow);
    if (!sortNow)
        list.sortStudents();

    QCOMPARE(inserted.count(), 4);
    // The arguments of rowsInserted are parent, first and last. In the source model the add number
    // i covers just row i, so students are appended there whatever order the proxy shows.
    for (int i = 0; i < inserted.count(); ++i) {
        QCOMPARE(inserted.at(i).at(1).toInt(), i);
        QCOMPARE(inserted.at(i).at(2).toInt(), i);
    }
    QCOMPARE(sourceResets.count(), 0);
    QCOMPARE(proxyResets.count(), 0);
    // The empty name comes first, then Anna, Bob and Carl, in both modes.
    QCOMPARE(shownIds(proxy), (QList<quint64>{4, 2, 3, 1}));
    // The current index belongs to the proxy, so its row has to be looked up there. It has moved
    // along with Carl.
    QCOMPARE(studentOfRow(proxy, list.currentIndex().row()).userId, quint64(1));
    QCOMPARE(list.selectionModel()->selectedIndexes().size(), 1);

    // The late name of the fourth student moves it, as a changed row.
    list.updateStudentName(4, "Dora");
    QCOMPARE(changed.count(), 1);
    // Row 3 is the source row, where the fourth student was added. In the proxy the same student
    // was at row 0 and now moves to row 3.
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 3);
    QCOMPARE(sourceResets.count(), 0);
    QCOMPARE(shownIds(proxy), (QList<quint64>{2, 3, 1, 4}));
    QCOMPARE(proxy->index(3, 0).data(CStudentListModel::NameRole).toString(), QString("Dora"));
    QCOMPARE(studentOfRow(proxy, list.currentIndex().row()).userId, quint64(1));
}

void TestStudentListWidget::clearStudentsEmptiesTheList()
{
    CStudentListWidget list;
    QAbstractItemModelTester proxyTester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spy sits on the proxy, which passes a reset of its source on as its own.
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);

    // Clearing a list that is already empty still gives exactly one reset.
    list.clearStudents();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(list.model()->rowCount(), 0);

    list.addStudent(1, filledPixmap(Qt::red), "Anna", true);
    list.addStudent(2, filledPixmap(Qt::red), "Bob", true);
    QCOMPARE(list.model()->rowCount(), 2);
    resets.clear();
    list.clearStudents();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(list.model()->rowCount(), 0);

    // Cleared records are gone for good: a new student is the only row.
    list.addStudent(3, filledPixmap(Qt::red), "Carl", true);
    QCOMPARE(shownIds(list.model()), (QList<quint64>{3}));
}

void TestStudentListWidget::modelAnswersOnlyForItsRecords()
{
    // The model is handed a pointer to the data manager, so the manager is declared first and is
    // destroyed last.
    CStudentListDataManager data;
    CStudentListModel model(&data);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    StudentInfo anna;
    // The id needs more than 32 bits: cut down to 32 it would come back as 7.
    anna.userId = 0xFFFFFFFF00000007ULL;
    anna.name = "Anna";
    anna.avatar = filledPixmap(Qt::red);
    data.appendStudent(anna);
    // The record went straight into the data manager and not through the model, so the model is
    // refreshed before it is read.
    model.refresh();

    // The type must be registered under this full name, because QMetaType::type looks it up by
    // text.
    QVERIFY(QMetaType::type("CStudentListDataManager::StudentInfoData") != QMetaType::UnknownType);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    const QModelIndex first = model.index(0, 0);
    QVERIFY(first.isValid());
    // The list is flat, so a student has no child rows and no parent.
    QCOMPARE(model.rowCount(first), 0);
    QVERIFY(!model.parent(first).isValid());
    const StudentInfo shown = first.data(CStudentListModel::StudentInfoRole).value<StudentInfo>();
    QCOMPARE(shown.userId, anna.userId);
    QCOMPARE(shown.name, anna.name);
    QCOMPARE(shown.avatar.toImage(), anna.avatar.toImage());
    // Nothing is given for DisplayRole; the name is read through NameRole or from the whole
    // record.
    QVERIFY(!first.data(Qt::DisplayRole).isValid());

    // One past the last row, a negative row and a second column must all be refused.
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::ToolTipRole).isValid());
    // Row 1 is the first one past the end, as the manager holds a single record.
    QVERIFY(data.studentAt(1) == nullptr);
    QVERIFY(data.studentAt(-1) == nullptr);
}

void TestStudentListWidget::nameFitsTheCell_data()
{
    // The second column says whether the name must be drawn unchanged; otherwise it must be cut
    // with an ellipsis.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    QTest::newRow("three Latin letters") << QString("Tom") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("three Chinese characters") << QString::fromUtf8("王小明") << true;
    QTest::newRow("twenty Latin letters") << QString("Abcdefghijklmnopqrst") << false;
    QTest::newRow("twenty wide letters") << QString("WWWWWWWWWWWWWWWWWWWW") << false;
    // Nine letters are drawn whole here although a cut name keeps at most eight: what counts first
    // is whether the name fits the width.
    QTest::newRow("nine narrow letters") << QString("iiiiiiiii") << true;
    // A cut can fall next to the space between the two words, and the space must then not be left
    // in front of the ellipsis.
    QTest::newRow("two names") << QString("Lena Novakova") << false;
}

void TestStudentListWidget::nameFitsTheCell()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    CStudentListWidget list;
    list.addStudent(1, filledPixmap(Qt::red), name, true);
    const QString drawn = paintFirstCell(list).text;
    const QFontMetrics metrics(nameFont());

    if (whole) {
        QCOMPARE(drawn, name);
        return;
    }
    // An ellipsis, right after a letter.
    QVERIFY2(drawn.endsWith(QChar(0x2026)), qPrintable(drawn));
    // The mark is the single character U+2026, so three full stops count as wrong.
    QVERIFY2(!drawn.contains(QLatin1String("...")), qPrintable(drawn));
    // Drops the ellipsis, which is one character, and leaves the part of the name that was kept.
    const QString kept = drawn.chopped(1);
    QVERIFY2(!kept.isEmpty(), "some of the name is kept");
    QVERIFY2(!kept.endsWith(QLatin1Char(' ')), qPrintable(drawn));
    QVERIFY2(kept.size() <= 8, qPrintable(drawn));
    QVERIFY(name.startsWith(kept));
    // The ellipsis counts towards the 60 pixels of the cell too.
    QVERIFY2(metrics.horizontalAdvance(drawn) <= 60, qPrintable(drawn));
}

void TestStudentListWidget::nameThatJustFitsIsDrawnWhole()
{
    // A name wider than the cell minus the ellipsis but still within the 60 pixels of the cell.
    const QFontMetrics metrics(nameFont());
    // The width left for letters once an ellipsis is set aside. With an ellipsis of 12 pixels that
    // is 48, and a name of 54 pixels must still be drawn whole, because it needs no ellipsis.
    const int room = 60 - metrics.horizontalAdvance(QString(QChar(0x2026)));
    QString name;
    // Six letters stay below the eight that a cut name may keep, so the width alone decides here.
    // The first letter whose sixfold width lies from room to 60 is taken.
    for (const QChar letter : QString("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        const QString candidate = QString(letter).repeated(6);
        const int width = metrics.horizontalAdvance(candidate);
        if (width >= room && width <= 60) {
            name = candidate;
            break;
        }
    }
    // Letter widths depend on the font found at run time, so a font without such a letter fails
    // here with its own message.
    QVERIFY2(!name.isEmpty(), "a six-letter name between the two widths exists in this font");

    CStudentListWidget list;
    list.addStudent(1, filledPixmap(Qt::red), name, true);
    QCOMPARE(paintFirstCell(list).text, name);
}

void TestStudentListWidget::nameDrawnUnderTheAvatar()
{
    CStudentListWidget list;
    list.addStudent(1, filledPixmap(Qt::red), "Tom", true);
    // The cell is away from the origin, so that painting which ignores the cell's position would
    // show.
    const PaintedCellPod painted = paintFirstCell(list, QRect(120, 64, 60, 64));

    QCOMPARE(painted.pixmaps.size(), 1);
    // The 30-pixel avatar is centred in the 60-pixel cell, 120 + (60 - 30) / 2 = 135, and touches
    // its top at 64.
    QCOMPARE(painted.pixmaps.first().target, QRectF(135, 64, 30, 30));
    QCOMPARE(painted.texts.size(), 1);
    const RecordingPaintEngine::TextPod text = painted.texts.first();
    QCOMPARE(text.color, QColor(35, 35, 35, 127));
    QCOMPARE(text.font.pixelSize(), 12);
    // Centred in the 60 pixels of the cell, in the 17-pixel band under the avatar.
    const QFontMetrics metrics(text.font);
    // Space to the left of the text within the cell; the next line gives the space to its right,
    // and centred text has the two nearly equal.
    const qreal left = text.position.x() - 120;
    const qreal right = 60 - left - metrics.horizontalAdvance("Tom");
    QVERIFY2(qAbs(left - right) <= 1.5, qPrintable(QString::number(left) + " " + QString::number(right)));
    // The recorded y is the baseline of the text, which must lie below 64 + 31 = 95 and no lower
    // than 64 + 48 = 112.
    QVERIFY(text.position.y() > 64 + 31 && text.position.y() <= 64 + 48);
}

void TestStudentListWidget::toolTipShowsTheNameAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tag") << QString("<b>Bold</b>");
    QTest::newRow("ampersand") << QString("Tom & Jerry");
    QTest::newRow("quotes") << QString("Say \"hi\"");
    // The name itself contains an entity, so it has to be escaped once more, or the reader would
    // see a tag instead of the typed characters.
    QTest::newRow("entity text") << QString("&lt;i&gt;");
    QTest::newRow("plain") << QString("Anna");
}

void TestStudentListWidget::toolTipShowsTheNameAsText()
{
    QFETCH(QString, name);
    CStudentListWidget list;
    list.addStudent(1, filledPixmap(Qt::red), name, true);
    const QString toolTip = list.model()->index(0, 0).data(Qt::ToolTipRole).toString();

    // A tool tip is read as rich text; what the user reads must be the name itself.
    QVERIFY2(Qt::mightBeRichText(toolTip), qPrintable(toolTip));
    // Reading the tool tip as HTML and taking the plain text back gives what the user sees on
    // screen.
    QTextDocument document;
    document.setHtml(toolTip);
    QCOMPARE(document.toPlainText(), name);
    QVERIFY(!toolTip.contains("<b>"));

    // The cell draws the name as plain text too.
    const QString drawn = paintFirstCell(list).text;
    // Some of these names may be too wide for the cell, so a cut one passes if it is a true
    // beginning of the name. Drawing the escaped form would fail, as "Tom &amp;" is not how "Tom &
    // Jerry" begins.
    QVERIFY2(drawn == name || (drawn.endsWith(QChar(0x2026)) && name.startsWith(drawn.chopped(1))),
             qPrintable(drawn));
}

void TestStudentListWidget::toolTipShownOverTheCell()
{
    CStudentListWidget list;
    list.setViewMode(QListView::IconMode);
    list.resize(200, 100);
    list.addStudent(1, filledPixmap(Qt::red), "Tom & <i>Jerry</i>", true);
    list.show();
    // The window must be exposed first, so that the items are laid out and visualRect gives the
    // real cell.
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QPoint point = list.visualRect(list.model()->index(0, 0)).center();
    // Item views handle tool tip events that reach their viewport, so the event is sent there,
    // with the point in viewport coordinates.
    QHelpEvent help(QEvent::ToolTip, point, list.viewport()->mapToGlobal(point));
    QApplication::sendEvent(list.viewport(), &help);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QTextDocument document;
    document.setHtml(QToolTip::text());
    QCOMPARE(document.toPlainText(), QString("Tom & <i>Jerry</i>"));
    // The tool tip is shared by the program and would otherwise stay open into the next test.
    QToolTip::hideText();
}

void TestStudentListWidget::avatarPaintedInItsCell()
{
    CStudentListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setFrameShape(QFrame::NoFrame);
    list.resize(200, 100);
    list.addStudent(1, filledPixmap(Qt::red), "Anna", true);
    list.addStudent(2, filledPixmap(Qt::blue), "Bob", true);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QRect first = list.visualRect(list.model()->index(0, 0));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    QCOMPARE(first.size(), QSize(60, 64));
    QCOMPARE(second.size(), QSize(60, 64));
    // The grabbed viewport and visualRect share one origin, so cell offsets can be used as pixel
    // positions on a screen of ratio 1.
    const QImage image = list.viewport()->grab().toImage();
    // Avatar squares at (cell x + 15, cell y), 30 by 30, and nothing of them outside.
    QCOMPARE(image.pixelColor(first.topLeft() + QPoint(15, 0)), QColor(Qt::red));
    // The last pixel inside the avatar: 15 + 30 - 1 = 44 across and 29 down.
    QCOMPARE(image.pixelColor(first.topLeft() + QPoint(44, 29)), QColor(Qt::red));
    // One pixel left of the avatar here, then one pixel to the right of it, then the first row
    // below it.
    QVERIFY(image.pixelColor(first.topLeft() + QPoint(14, 10)) != QColor(Qt::red));
    QVERIFY(image.pixelColor(first.topLeft() + QPoint(45, 10)) != QColor(Qt::red));
    QVERIFY(image.pixelColor(first.topLeft() + QPoint(30, 30)) != QColor(Qt::red));
    // Halfway across and down Bob's avatar, which shows that the second cell paints its own
    // student.
    QCOMPARE(image.pixelColor(second.topLeft() + QPoint(30, 15)), QColor(Qt::blue));
}

void TestStudentListWidget::avatarForAnotherScreenIsDrawnAfresh()
{
    // The manager holds a green picture for the same id that the list gets a red one for, so the
    // colour painted tells which of the two was used.
    AvatarManager::instance()->setUserAvatar(7, filledPixmap(Qt::green, QSize(60, 60)));
    CStudentListWidget list;
    // Made for a screen of ratio 2; the recording device has ratio 1.
    list.addStudent(7, filledPixmap(Qt::red, QSize(30, 30), 2.0), "Anna", true);

    // The second paint must give the same result as the first, also if the first one left
    // something behind for reuse.
    for (int paint = 0; paint < 2; ++paint) {
        const PaintedCellPod painted = paintFirstCell(list);
        QCOMPARE(painted.pixmaps.size(), 1);
        // The target stays 30 by 30 logical pixels although both pictures are 60 by 60 in real
        // ones.
        QCOMPARE(painted.pixmaps.first().target, QRectF(15, 0, 30, 30));
        const QImage drawn = painted.pixmaps.first().pixmap.toImage();
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::green));
    }
    // The record keeps its own picture.
    const StudentInfo stored = studentOfRow(list.model(), 0);
    // Painting for a device of ratio 1 must not change the stored picture or its ratio.
    QCOMPARE(stored.avatar.devicePixelRatioF(), 2.0);
    QCOMPARE(stored.avatar.toImage().pixelColor(10, 10), QColor(Qt::red));
}

void TestStudentListWidget::screenshot()
{
    CStudentListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setResizeMode(QListView::Adjust);
    list.resize(300, 160);
    const QStringList names = {"Tom", "Abcdefghijklmnopqrst", QString::fromUtf8("王小明"), "<b>Bold</b>",
                               "Tom & Jerry", "Anna", "Zoe"};
    const QList<QColor> colors = {QColor("#e57373"), QColor("#64b5f6"), QColor("#81c784"), QColor("#ffb74d")};
    // Seven students share four colours, so the fifth starts again with the first colour. Ids
    // start at 1.
    for (int i = 0; i < names.size(); ++i)
        list.addStudent(quint64(i + 1), filledPixmap(colors.at(i % colors.size())), names.at(i), false);
    list.sortStudents();
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The picture is for a person to look at; nothing in it is compared.
    NuvTest::saveScreenshot(&list, "studentlistwidget");
}

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
NUV_TEST_MAIN(TestStudentListWidget)
#include "tst_studentlistwidget.moc"
