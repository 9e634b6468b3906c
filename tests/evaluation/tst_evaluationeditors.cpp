/*
 * Checks the comment editors, the star editor, the check box header and the delegate of a course
 * evaluation table, some alone and some inside a real table view. Input is given as text inserts,
 * mouse clicks and sent events; results are read from signals, object names, grabbed pixels and
 * the model. For the table tests, Table joins an in-memory RowsModel, a view and the delegate, so
 * an edit goes from a cell's editor through the delegate into setData and is announced by
 * dataChanged. Editors have to be opened with openEditors before they can be looked up. Tip
 * bubbles are top-level windows that outlive the test body, so cleanup closes them.
 */
#include "LessonEval/coursecheckboxheader.h"
#include "LessonEval/coursecommenteditorforevalstudentedit.h"
#include "LessonEval/coursecommenteditorforevalstudentshow.h"
#include "LessonEval/coursecommenteditorforsingle.h"
#include "LessonEval/coursecommenteditortip.h"
#include "LessonEval/courseevaldelegate.h"
#include "LessonEval/courseevalroles.h"
#include "LessonEval/coursescoreeditor.h"
#include "LessonEval/qcommenttextedit.h"
#include "editwidgets/recordingpaintdevice.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <vector>

using namespace CourseEval;

namespace {

// How a test puts text into a comment editor.
enum EnInput {
    TypedAtCursor = 0,   // inserted where the field's cursor is, as a paste is
    InsertedElsewhere,   // inserted at the end while the field's cursor stays where it was
    SetComment,          // the editor's setComment
};

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

// A character beyond the basic plane is a high surrogate followed by a low one, and a cut between
// the two leaves a broken half. For "a" plus the first half of an emoji this returns true at index
// 1, where the text ends without the second half.
bool hasLoneSurrogate(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        // The test for the end of the text comes first, so that at(i + 1) is not reached past the
        // last character.
        if (text.at(i).isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            return true;
        if (text.at(i).isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

// Rows of the evaluation table as the delegate reads them: display values by column, the batch
// mode (role 260) for all rows, and the row's mark (261) written back through EditRole in the
// student column, as the real model does.
struct Row {
    QString name;
    int presence = PresenceAttended;
    int awards = 0;
    int stars = 0;
    QString comment;
    bool marked = false;
    // Set by the first edit through setData and not taken back, so an edited comment stays framed.
    bool commentChanged = false;
};

class RowsModel : public QAbstractTableModel
{
public:
    std::vector<Row> rows;
    // A plain switch for all rows. Changing it emits nothing, so a test that flips it on an open
    // table has to tell the editors itself.
    bool batch = false;
    // One picture serves all the rows.
    QPixmap avatar;

    // Zero under a valid parent, since the cells of a table have no children.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    // Score and comment can be edited. The name column lacks the flag, yet setData accepts a mark
    // there, because a model is free to take values the flag does not promise.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == ColumnScore || index.column() == ColumnComment)
            f |= Qt::ItemIsEditable;
        return f;
    }
    // Needs a valid index: the row is looked up with at(), which throws when it is out of range.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = rows.at(size_t(index.row()));
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case ColumnName: return row.name;
            case ColumnPresent: return row.presence;
            case ColumnAward: return row.awards;
            case ColumnScore: return row.stars;
            case ColumnComment: return row.comment;
            default: return QVariant();
            }
        case AvatarRole: return avatar;
        case DisableRole: return batch;
        case MarkedRole: return row.marked;
        // A comment is framed while it is empty or after an edit. "saved before" as loaded gives
        // false, and the same text with a word added gives true.
        case FramedCommentRole: return row.commentChanged || row.comment.isEmpty();
        default: return QVariant();
        }
    }
    // Takes values through EditRole alone. A value equal to the stored one returns false without a
    // signal, so writing back what is already there does not start another round of updates.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        Row &row = rows.at(size_t(index.row()));
        switch (index.column()) {
        case ColumnName:
            // In the name column the value is the row's mark, not its name.
            if (row.marked == value.toBool())
                return false;
            row.marked = value.toBool();
            break;
        case ColumnScore:
            if (row.stars == value.toInt())
                return false;
            row.stars = value.toInt();
            break;
        case ColumnComment:
            if (row.comment == value.toString())
                return false;
            row.comment = value.toString();
            row.commentChanged = true;
            break;
        default:
            return false;
        }
        // No roles are listed, which tells views that any role of the cell may have changed; the
        // framed state does change along with the comment.
        emit dataChanged(index, index);
        return true;
    }
};

constexpr int kRowHeight = 50;
// The widths add up to 700, less than the 760 the view is given, so no column is scrolled out of
// sight.
const int kColumnWidths[ColumnCount] = {160, 90, 90, 120, 220, 20};

struct Table {
    // Declared before the view and so destroyed after it: the view and its editors are gone before
    // the model they point to.
    RowsModel model;
    QTableView view;
    // Owned by the view as its child object; setItemDelegate does not take ownership.
    CourseEvalDelegate *delegate = nullptr;

    explicit Table(std::vector<Row> rows, bool batch = false)
    {
        // The rows are filled in before the model is given to the view, so no reset needs to be
        // signalled.
        model.rows = std::move(rows);
        model.batch = batch;
        // Pure red, so that a pixel scan can find the avatar's left edge.
        QPixmap red(30, 30);
        red.fill(Qt::red);
        model.avatar = red;
        delegate = new CourseEvalDelegate(&view);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        // A fixed pixel size keeps text widths from following the application's font. One test
        // replaces it to try a larger size.
        QFont font;
        font.setPixelSize(12);
        view.setFont(font);
        // Without grid lines the pixels around a chip or a badge stay plain white, which the scans
        // rely on.
        view.setShowGrid(false);
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        for (int c = 0; c < ColumnCount; ++c)
            view.setColumnWidth(c, kColumnWidths[c]);
        view.resize(760, 60 + kRowHeight * int(model.rows.size()));
    }
    // Persistent editors stay open without focus, so a test can reach them at any time. The number
    // of rows must be final before this call.
    void openEditors()
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            view.openPersistentEditor(model.index(r, ColumnScore));
            view.openPersistentEditor(model.index(r, ColumnComment));
        }
    }
    // In viewport coordinates, the same that picture() and the mouse clicks use.
    QRect cell(int row, int column) const { return view.visualRect(model.index(row, column)); }
    QImage picture() { return view.viewport()->grab().toImage(); }
    // Gives null when no editor is open in the cell or when it is of another type, so callers
    // check the result.
    template <typename T>
    T *editor(int row, int column) const
    {
        return qobject_cast<T *>(view.indexWidget(model.index(row, column)));
    }
};

// The colour seen where a translucent colour is painted over white.
QColor overWhite(QRgb argb)
{
    const QColor c = QColor::fromRgba(argb);
    const double a = c.alphaF();
    // Each channel is mixed by alpha, and the 0.5 rounds to the nearest whole number. For
    // 0x19009265 alpha is 25 of 255, white adds 230 to each channel, and the result is 230, 244,
    // 240.
    return QColor(int(255 * (1 - a) + c.red() * a + 0.5), int(255 * (1 - a) + c.green() * a + 0.5),
                  int(255 * (1 - a) + c.blue() * a + 0.5));
}

// Compares channel by channel, the tolerance included; alpha is left out.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// A bubble is a window of its own and not a child of the editor, so it is searched for among the
// top-level widgets. Hidden ones are passed over.
CourseCommentEditorTip *shownTip()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *tip = qobject_cast<CourseCommentEditorTip *>(w); tip && tip->isVisible())
            return tip;
    }
    return nullptr;
}

// topLevelWidgets returns a list of its own, so closing windows while walking it is fine.
void closeTips()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CourseCommentEditorTip *>(w))
            w->close();
    }
    // Runs queued deleteLater calls now, so that a bubble deleted on closing is really gone before
    // the next test looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestEvaluationEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void commentKeepsTheLimit_data();
    void commentKeepsTheLimit();
    void floatingEditorHeightFollowsLines_data();
    void floatingEditorHeightFollowsLines();
    void shownOnlyCellCutsToOneLine();
    void editorsReportEntryAndLeaving();
    void singleEditorShowsFourLinesWhenReadOnly();
    void toolTipBubbleByMode_data();
    void toolTipBubbleByMode();
    void starsFollowClicks_data();
    void starsFollowClicks();
    void disabledStarsKeepLitStarsYellow();
    void tableStarsShowTheirPicturesWithoutASheet();
    void headerReportsOnlyItsOwnClicks();
    void delegatePaintsPresenceChips_data();
    void delegatePaintsPresenceChips();
    void delegateFitsThePresenceWord_data();
    void delegateFitsThePresenceWord();
    void delegateBadgeWidensForThreeDigits_data();
    void delegateBadgeWidensForThreeDigits();
    void delegatePlacesAvatarByBatchMode_data();
    void delegatePlacesAvatarByBatchMode();
    void delegateTogglesMarkOnlyOnLeftReleaseInSquare_data();
    void delegateTogglesMarkOnlyOnLeftReleaseInSquare();
    void editorsMadeInBatchModeStartDisabled();
    void editsReachTheModel();
    void screenshots();
};

// Later tests compare whole displayed texts, such as the limit message and the presence words, so
// the catalogue comes first. If this fails, QtTest runs none of the tests.
void TestEvaluationEditors::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
}

// Runs after each data row as well, so a bubble from one row cannot be taken for the bubble of the
// next.
void TestEvaluationEditors::cleanup()
{
    closeTips();
}

void TestEvaluationEditors::commentKeepsTheLimit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursorAfter"); // -1: not checked
    QTest::addColumn<QString>("comment");
    // How many times the limit is reported; the next column counts the textChanged signals, both
    // from the moment the input starts.
    QTest::addColumn<int>("maxInputs");
    QTest::addColumn<int>("changes");

    const QString a990(990, QLatin1Char('a'));
    const QString b30(30, QLatin1Char('b'));
    // 990 + 30 is 1020, which is 20 too many. They are taken from just before the cursor, so 10 of
    // the pasted letters stay. The text changes twice, once by the paste and once by the cut.
    QTest::newRow("paste of 30 into 990 at the end")
        << a990 << 990 << int(TypedAtCursor) << b30 << a990 + QString(10, QLatin1Char('b')) << 1000
        << a990 + QString(10, QLatin1Char('b')) << 1 << 2;
    // After the paste the cursor is at 530, and taking the 20 before it leaves it at 510. The old
    // text on both sides stays whole.
    const QString middle = QString(500, QLatin1Char('a')) + QString(10, QLatin1Char('b')) + QString(490, QLatin1Char('a'));
    QTest::newRow("paste in the middle cuts the run at the cursor")
        << a990 << 500 << int(TypedAtCursor) << b30 << middle << 510 << middle << 1 << 2;
    const QString tail = a990 + QString(10, QLatin1Char('b'));
    // With the cursor at 5 there are not 20 characters before it to take, so the last 20 of the
    // text go instead. The cursor is then expected at 0.
    QTest::newRow("cursor nearer the start than the excess: the end goes")
        << a990 << 5 << int(InsertedElsewhere) << b30 << tail << 0 << tail << 1 << 2;
    const QString c1200(1200, QLatin1Char('c'));
    // Setting a comment reports the limit but no textChanged, as the text does not come from the
    // user.
    QTest::newRow("setComment of 1200 keeps 1000")
        << QString() << 0 << int(SetComment) << c1200 << c1200.left(1000) << -1 << c1200.left(1000) << 1 << 0;
    // The text goes in and comes out as plain characters. The cursor ends at 8, the length of the
    // markup as typed.
    QTest::newRow("markup round-trips as typed")
        << QString() << 0 << int(TypedAtCursor) << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>") << 8
        << QStringLiteral("<b>x</b>") << 0 << 1;
    QTest::newRow("markup set stays as it was")
        << QString() << 0 << int(SetComment) << QStringLiteral("<b>x</b> &amp;") << QStringLiteral("<b>x</b> &amp;")
        << -1 << QStringLiteral("<b>x</b> &amp;") << 0 << 0;
    const QString a999(999, QLatin1Char('a'));
    // 999 + 2 units is one too many, but taking a single unit would leave half an emoji, so both
    // go and 999 remain.
    QTest::newRow("an emoji across the cut goes whole")
        << a999 << 999 << int(TypedAtCursor) << kEmoji << a999 << 999 << a999 << 1 << 2;
    // Keeping exactly the first 1000 units would split the emoji, so here too the result is one
    // short of the limit.
    QTest::newRow("setComment with an emoji across the cut")
        << QString() << 0 << int(SetComment) << a999 + kEmoji + QStringLiteral("zz") << a999 << -1 << a999 << 1 << 0;
}

void TestEvaluationEditors::commentKeepsTheLimit()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(int, input);
    QFETCH(QString, inserted);
    QFETCH(QString, shown);
    QFETCH(int, cursorAfter);
    QFETCH(QString, comment);
    QFETCH(int, maxInputs);
    QFETCH(int, changes);

    CourseCommentEditor editor;
    editor.resize(300, 80);
    QTextEdit *field = editor.textEdit();
    field->setPlainText(initial);
    // textCursor() gives a copy, so moving it has no effect on the field until it is set back.
    QTextCursor c = field->textCursor();
    c.setPosition(cursor);
    field->setTextCursor(c);

    // The spies start after the initial text is in place, so that filling the field is not
    // counted.
    QSignalSpy maxSpy(&editor, &CourseCommentEditor::signal_showMaxInput);
    QSignalSpy changeSpy(&editor, &CourseCommentEditor::textChanged);
    switch (EnInput(input)) {
    case TypedAtCursor:
        field->insertPlainText(inserted);
        break;
    case InsertedElsewhere: {
        // A second cursor on the same document edits it without moving the field's own cursor to
        // the place of the insert.
        QTextCursor other(field->document());
        other.movePosition(QTextCursor::End);
        other.insertText(inserted);
        break;
    }
    case SetComment:
        editor.setComment(inserted);
        break;
    }

    QCOMPARE(field->toPlainText(), shown);
    QVERIFY(!hasLoneSurrogate(field->toPlainText()));
    if (cursorAfter >= 0)
        QCOMPARE(field->textCursor().position(), cursorAfter);
    // Asked for apart from the field's text, because an editor may show less than the comment it
    // holds, as the shown-only cell does.
    QCOMPARE(editor.comment(), comment);
    QVERIFY(editor.comment().size() <= CourseCommentEditor::kMaxCommentLength);
    QVERIFY(!hasLoneSurrogate(editor.comment()));
    QCOMPARE(maxSpy.count(), maxInputs);
    // first() needs a recorded signal, so the message is read just for the rows that expect one.
    if (maxInputs)
        QCOMPARE(maxSpy.first().first().toString(), QStringLiteral("A comment can have at most 1000 characters."));
    QCOMPARE(changeSpy.count(), changes);
}

void TestEvaluationEditors::floatingEditorHeightFollowsLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("height");
    // Heights for a field without focus. The six-line height of 101 is also the height while
    // writing, whatever the number of lines.
    QTest::newRow("1 line") << 1 << 61;
    QTest::newRow("3 lines") << 3 << 80;
    QTest::newRow("6 lines") << 6 << 101;
}

void TestEvaluationEditors::floatingEditorHeightFollowsLines()
{
    QFETCH(int, lines);
    QFETCH(int, height);

    QWidget page;
    page.resize(400, 300);
    // Something else of the page has focus when the editor appears.
    auto *other = new QLineEdit(&page);
    other->setFocus();
    auto *editor = new CourseCommentEditorForEvalStudentEdit(&page);
    editor->move(0, 40);
    editor->setFixedWidth(300);
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("line %1").arg(i + 1);
    editor->setComment(text.join(QLatin1Char('\n')));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(editor->lineCount(), lines);
    QCOMPARE(editor->height(), height);

    // Writing in it makes it full height.
    QApplication::setActiveWindow(&page);
    // Widgets get keyboard focus in an active window, so the focus change has to wait for the
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    editor->textEdit()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasEditFocus(), 5000);
    // Even a single line, 61 high until now, grows to the full 101.
    QCOMPARE(editor->height(), 101);
}

void TestEvaluationEditors::shownOnlyCellCutsToOneLine()
{
    // The view fills a cell editor before it lays the cell out.
    QWidget host;
    host.resize(400, 100);
    auto *cell = new CourseCommentEditorForEvalStudentShow(&host);
    const QString comment = QStringLiteral("Good work today\nKeep asking questions in class");
    // The style comes before the comment, because it decides whether the text is cut or shown
    // whole.
    cell->setEditStyle(QStringLiteral("CommentTextEdit_unborder"));
    QCOMPARE(cell->textEdit()->objectName(), QStringLiteral("CommentTextEdit_unborder"));
    cell->setComment(comment);
    cell->setGeometry(0, 0, 220, 42);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The first line would fit as it is; the dots stand for the second line, which the cell does
    // not show.
    QCOMPARE(cell->textEdit()->toPlainText(), QStringLiteral("Good work today..."));
    QCOMPARE(cell->lineCount(), 1);
    // The cut touches the field alone. Reading the comment from the field instead would lose the
    // second line.
    QCOMPARE(cell->comment(), comment);

    // A narrower cell cuts more; the comment itself stays whole.
    cell->resize(70, 42);
    // The resize itself cuts the text again, with no new setComment call.
    QCOMPARE(cell->lineCount(), 1);
    QVERIFY(cell->textEdit()->toPlainText().endsWith(QStringLiteral("...")));
    QVERIFY(cell->textEdit()->toPlainText().size() < QStringLiteral("Good work today...").size());
    QCOMPARE(cell->comment(), comment);

    // Framed, the comment shows whole.
    cell->setEditStyle(QStringLiteral("CommentTextEdit"));
    cell->setComment(comment);
    QCOMPARE(cell->textEdit()->toPlainText(), comment);
}

void TestEvaluationEditors::editorsReportEntryAndLeaving()
{
    QWidget page;
    page.resize(500, 300);
    auto *other = new QLineEdit(&page);
    other->setFocus();
    auto *cell = new CourseCommentEditorForEvalStudentShow(&page);
    cell->setGeometry(10, 40, 220, 42);
    cell->setComment(QStringLiteral("kept"));
    auto *floating = new CourseCommentEditorForEvalStudentEdit(&page);
    floating->setGeometry(250, 40, 220, 61);
    floating->setComment(QStringLiteral("being written"));
    // Puts the mouse over the cell, which spans x from 10 to 230, and so outside the floating
    // editor that starts at 250.
    QCursor::setPos(page.mapToGlobal(QPoint(120, 60)));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The mouse entering a cell's field reports the cell's comment (the page then lays its
    // floating editor over the cell).
    QSignalSpy cellIn(cell, &CourseCommentEditor::signal_edit_focusIn);
    // Sent to the text field and not to the editor around it, as that is where the mouse arrives.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(cell->textEdit(), &enter);
    QCOMPARE(cellIn.count(), 1);
    QCOMPARE(cellIn.first().first().toString(), QStringLiteral("kept"));

    // The floating editor reports leaving by itself (it polls) once the mouse is outside and its
    // field has no focus, even when the field never had focus.
    QSignalSpy floatingOut(floating, &CourseCommentEditor::signal_edit_focusOut);
    // At least one report, not exactly one, since a polling editor may report again before the
    // count is read.
    QTRY_VERIFY_WITH_TIMEOUT(floatingOut.count() >= 1, 5000);
    QCOMPARE(floatingOut.first().first().toString(), QStringLiteral("being written"));

    // While its field has focus it stays, over several polls; losing focus reports it.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    floating->textEdit()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(floating->hasEditFocus(), 5000);
    // Drops the reports gathered before the field had focus, so that the next count covers the
    // focused time alone.
    floatingOut.clear();
    QTest::qWait(350);
    QCOMPARE(floatingOut.count(), 0);
    // The mouse is still outside the floating editor, so losing focus is enough to make it report
    // again.
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(floatingOut.count() >= 1, 5000);
}

void TestEvaluationEditors::singleEditorShowsFourLinesWhenReadOnly()
{
    QWidget host;
    host.resize(400, 300);
    auto *editor = new CourseCommentEditorForSingle(&host);
    editor->setFixedSize(300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QString comment = QStringList{"one", "two", "three", "four", "five", "six"}.join(QLatin1Char('\n'));
    editor->setComment(comment);
    // Turning editing off changes the style and cuts the six lines to four, the last one followed
    // by dots.
    editor->setCommentEditable(false);
    QCOMPARE(editor->textEdit()->objectName(), QStringLiteral("CommentTextEdit_unborder"));
    QCOMPARE(editor->textEdit()->toPlainText(), QStringLiteral("one\ntwo\nthree\nfour..."));
    QVERIFY(editor->textEdit()->isReadOnly());
    // The full text comes back from the comment the editor kept, not from the shortened field.
    editor->setCommentEditable(true);
    QCOMPARE(editor->textEdit()->objectName(), QStringLiteral("CommentTextEdit"));
    QCOMPARE(editor->textEdit()->toPlainText(), comment);
    QCOMPARE(editor->comment(), comment);
}

void TestEvaluationEditors::toolTipBubbleByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bubble");
    const QString shortText = QStringLiteral("<b>ok</b>");
    // Eight lines are taller than the 50-pixel editor of the test, so part of the text is out of
    // sight there.
    const QString longText = QStringList(QVector<QString>(8, QStringLiteral("a longer line")).toList()).join('\n');
    QTest::newRow("no bubble mode") << 0 << longText << false;
    // Same mode as the next row; what differs is whether the text fits the field.
    QTest::newRow("clipped mode, text fits") << 1 << shortText << false;
    QTest::newRow("clipped mode, text taller") << 1 << longText << true;
    QTest::newRow("always, short word") << 2 << shortText << true;
}

void TestEvaluationEditors::toolTipBubbleByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, bubble);

    QWidget host;
    host.resize(300, 120);
    auto *editor = new CourseCommentEditor(&host);
    editor->setGeometry(10, 10, 240, 50);
    editor->setTipMode(mode);
    editor->setComment(text);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QWidget *viewport = editor->textEdit()->viewport();
    const QPoint pos(20, 10);
    // The text field's viewport is what receives tool tip events, so the position is given in its
    // coordinates.
    QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &help);

    CourseCommentEditorTip *tip = shownTip();
    QCOMPARE(tip != nullptr, bubble);
    // Without a bubble, as the line above has confirmed, there is nothing more to check.
    if (!tip)
        return;
    // The bubble shows the text as written, markup included.
    QCOMPARE(tip->text(), text);
    auto *field = tip->findChild<QTextEdit *>();
    QVERIFY(field);
    // Splits the two texts of the table by length: the long one has 111 characters, the short one
    // 9. For the long one the bubble must show the whole document, give or take 2 pixels.
    if (text.size() >= 20) {
        QVERIFY(field->document()->size().height() <= field->height() + 2);
    } else {
        // For the short word the field must not be taller than its text, which would leave an
        // empty strip.
        QVERIFY(field->height() <= field->document()->size().height());
        // A short word: the bubble shrank from its first 160 by 90.
        QVERIFY2(tip->height() < 90 && tip->width() < 160, qPrintable(QStringLiteral("%1x%2").arg(tip->width()).arg(tip->height())));
    }
}

void TestEvaluationEditors::starsFollowClicks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("star"); // 1 to 5
    QTest::addColumn<int>("score");
    // A click on the last lit star puts out that star alone, so 3 becomes 2. A click on another
    // star makes its number the score.
    QTest::newRow("3 lit, third clicked") << 3 << 3 << 2;
    QTest::newRow("3 lit, fifth clicked") << 3 << 5 << 5;
    // The same rule applied to the first star is the way back to a score of 0.
    QTest::newRow("1 lit, first clicked") << 1 << 1 << 0;
    QTest::newRow("none lit, second clicked") << 0 << 2 << 2;
}

void TestEvaluationEditors::starsFollowClicks()
{
    QFETCH(int, start);
    QFETCH(int, star);
    QFETCH(int, score);

    CourseScoreEditor editor;
    editor.setScore(start);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // findChildren returns the buttons in the order they were added to their parent, so the index
    // is the star's number less one. The name matches all five while the editor is enabled.
    const QList<QPushButton *> stars = editor.findChildren<QPushButton *>(QStringLiteral("starbtn"));
    QCOMPARE(stars.size(), 5);
    // Made after setScore, so the starting score is not counted as a change.
    QSignalSpy spy(&editor, &CourseScoreEditor::scoreChanged);
    QTest::mouseClick(stars.at(star - 1), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(editor.score(), score);
    // The stars are lit from the left without gaps: for a score of 2, indexes 0 and 1 are checked
    // and the rest are not.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(stars.at(i)->isChecked(), i < score);
}

void TestEvaluationEditors::disabledStarsKeepLitStarsYellow()
{
    CourseScoreEditor editor;
    editor.setScore(3);
    // Lists the object names in star order, with " off" added for disabled buttons, so one
    // comparison covers both the name and the state.
    const auto names = [&editor] {
        QStringList list;
        for (QPushButton *b : editor.findChildren<QPushButton *>())
            list << b->objectName() + (b->isEnabled() ? QString() : QStringLiteral(" off"));
        return list;
    };
    editor.slot_setDisable(true);
    // Style sheets select by object name, so a lit star gets another name while it is disabled and
    // can keep its yellow picture. The two unlit stars keep their usual name.
    QCOMPARE(names(), (QStringList{"starbtn_checkdisable off", "starbtn_checkdisable off", "starbtn_checkdisable off",
                                   "starbtn off", "starbtn off"}));
    // Enabling must give the lit stars their usual name back.
    editor.slot_setDisable(false);
    QCOMPARE(names(), QStringList(QVector<QString>(5, QStringLiteral("starbtn")).toList()));
}

// The table's stars draw their own pictures: a sheet's picture per star is read again for each one,
// which made a page of fifty students slow to open.
void TestEvaluationEditors::tableStarsShowTheirPicturesWithoutASheet()
{
    Row row;
    row.name = QStringLiteral("Li Lei");
    row.stars = 2;
    // Yellow has much red and green and little blue. A hollow or grey centre has its three
    // channels close together and fails one of the limits.
    const auto yellowCentre = [](QPushButton *star) {
        const QImage picture = star->grab().toImage();
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        return centre.red() > 200 && centre.green() > 120 && centre.blue() < 120;
    };
    // Lives outside the loop, so that the second pass can compare its unlit star with the one from
    // the first. The plain mode therefore has to come first.
    QImage unlitShown;
    for (const bool batch : {false, true}) {
        Table table({row}, batch);
        table.openEditors();
        table.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        auto *editor = table.editor<CourseScoreEditor>(0, ColumnScore);
        QVERIFY(editor);
        const QList<QPushButton *> stars = editor->findChildren<QPushButton *>();
        QCOMPARE(stars.size(), CourseScoreEditor::kStarCount);
        // Lit stars are yellow, enabled or not; the others are hollow, or grey while disabled.
        QVERIFY(yellowCentre(stars.at(0)));
        QVERIFY(yellowCentre(stars.at(1)));
        QVERIFY(!yellowCentre(stars.at(2)));
        // With a score of 2, the star at index 2 is the first unlit one.
        const QImage unlit = stars.at(2)->grab().toImage();
        if (batch)
            QVERIFY(unlit != unlitShown);
        unlitShown = unlit;
    }
}

void TestEvaluationEditors::headerReportsOnlyItsOwnClicks()
{
    QWidget host;
    host.resize(400, 100);
    auto *header = new CourseCheckBoxHeader(Qt::Horizontal, &host);
    header->setGeometry(0, 0, 400, 34);
    QSignalSpy spy(header, &CourseCheckBoxHeader::checkBoxClicked);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCheckBox *box = header->checkBox();
    QVERIFY(box->isHidden());

    // Hiding a hidden box says nothing.
    header->slot_headerShow(false);
    // Nothing was shown, so there is no checked state to report as gone.
    QCOMPARE(spy.count(), 0);

    header->slot_headerShow(true);
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(spy.count(), 1);
    // takeFirst also empties the spy, so the later counts start from zero again.
    QCOMPARE(spy.takeFirst().first().toBool(), true);

    // A selection that already matches changes nothing; one that differs sets the box silently.
    header->onSelectionChanged(true);
    QVERIFY(box->isChecked());
    header->onSelectionChanged(false);
    QVERIFY(!box->isChecked());
    header->onSelectionChanged(true);
    QVERIFY(box->isChecked());
    QCOMPARE(spy.count(), 0);

    // Leaving batch mode reports an unchecked header once, keeping the box's state.
    header->slot_headerShow(false);
    // The signal says false although the box itself stays checked, so a listener must take the
    // state from the signal and not from the box.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().first().toBool(), false);
    QVERIFY(box->isHidden());
    QVERIFY(box->isChecked());
    // Hiding a second time is silent, even with the box still checked.
    header->slot_headerShow(false);
    QCOMPARE(spy.count(), 0);
}

void TestEvaluationEditors::delegatePaintsPresenceChips_data()
{
    // Presence as the model stores it, followed by the chip's fill as alpha, red, green and blue.
    QTest::addColumn<int>("presence");
    QTest::addColumn<uint>("background");
    QTest::newRow("attended") << 0 << 0x19009265u;
    QTest::newRow("late") << 1 << 0x48FFA602u;
    QTest::newRow("left early") << 2 << 0x48FFA602u;
    QTest::newRow("absent") << 3 << 0x19DF3B08u;
    // A value outside the known states is painted in the colour of absent.
    QTest::newRow("out of range") << 7 << 0x19DF3B08u;
}

void TestEvaluationEditors::delegatePaintsPresenceChips()
{
    QFETCH(int, presence);
    QFETCH(uint, background);

    Row row;
    row.name = QStringLiteral("Li Lei");
    row.presence = presence;
    Table table({row});
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QImage picture = table.picture();
    const QRect cell = table.cell(0, ColumnPresent);
    // The chip is centred in its cell; every chip has one width, whatever its word.
    const int y = cell.top() + cell.height() / 2;
    // Walks outwards from the middle of the cell until the next pixel is pure white, which gives
    // the chip's left and right edges.
    int left = cell.center().x();
    while (left > cell.left() && picture.pixelColor(left - 1, y) != QColor(Qt::white))
        --left;
    int right = cell.center().x();
    while (right < cell.right() && picture.pixelColor(right + 1, y) != QColor(Qt::white))
        ++right;
    QVERIFY2(right - left + 1 >= 54, qPrintable(QString::number(right - left + 1)));
    // One pixel of difference is allowed, since an odd amount of spare room cannot be split
    // evenly.
    QVERIFY(qAbs((left - cell.left()) - (cell.right() - right)) <= 1);
    // Kept between data rows: the attended row, which runs first, stores its width, and the other
    // rows are compared with it. Without that first row there is no width to compare with.
    static int chipWidth = 0;
    if (QTest::currentDataTag() == QByteArray("attended"))
        chipWidth = right - left + 1;
    QCOMPARE(right - left + 1, chipWidth);
    // Inside the chip, beside its text.
    const QColor inside = picture.pixelColor(left + 2, y);
    // The fill is translucent, so the expected colour is its mix with the white cell; 2 steps a
    // channel allow for rounding.
    QVERIFY2(near(inside, overWhite(background), 2), qPrintable(inside.name()));
}

void TestEvaluationEditors::delegateFitsThePresenceWord_data()
{
    QTest::addColumn<int>("presence");
    QTest::addColumn<int>("tablePixels"); // the table's font
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("tableFont"); // drawn in the table's font (it fits)
    // The page's table has the application's font (16 pixels here), the test table 12. The chips
    // grow for the longest word in 12 pixels; in 16, all of them take a smaller font, one for all.
    for (int pixels : {12, 16}) {
        // The size is part of the row's name, since each word is tried with both table fonts.
        const QByteArray size = QByteArray::number(pixels) + " px";
        QTest::newRow("attended, " + size) << 0 << pixels << "Attended" << (pixels == 12);
        QTest::newRow("late, " + size) << 1 << pixels << "Late" << (pixels == 12);
        QTest::newRow("left early, " + size) << 2 << pixels << "Left early" << (pixels == 12);
        QTest::newRow("absent, " + size) << 3 << pixels << "Absent" << (pixels == 12);
    }
}

void TestEvaluationEditors::delegateFitsThePresenceWord()
{
    QFETCH(int, presence);
    QFETCH(int, tablePixels);
    QFETCH(QString, word);
    QFETCH(bool, tableFont);

    Row row;
    row.presence = presence;
    Table table({row});
    QFont font;
    font.setPixelSize(tablePixels);
    table.view.setFont(font);
    QStyleOptionViewItem option;
    // Takes palette, font and state from the viewport, as a view does before it calls a delegate.
    // The rectangle is then set by hand, so no window has to be shown.
    option.initFrom(table.view.viewport());
    option.rect = QRect(0, 0, kColumnWidths[ColumnPresent], kRowHeight);
    RecordingPaintDevice device(option.rect.size());
    {
        QPainter painter(&device);
        // The painter gets the table's font, so that a size other than this in the recording was
        // chosen by the delegate.
        painter.setFont(table.view.font());
        table.delegate->paint(&painter, option, table.model.index(0, ColumnPresent));
    }
    const QVector<RecordingPaintEngine::TextPod> &texts = device.engine().texts;
    QCOMPARE(texts.size(), 1);
    // The whole word, within the chip (its cell less 8 pixels a side, less 5 of padding a side).
    QCOMPARE(texts.first().text, word);
    // The room for the word is 90 - 26 = 64 pixels, measured in the font that was really used.
    QVERIFY2(QFontMetrics(texts.first().font).horizontalAdvance(word) <= kColumnWidths[ColumnPresent] - 26,
             qPrintable(QString::number(QFontMetrics(texts.first().font).horizontalAdvance(word))));
    // QFontInfo gives the size of the font in use, which can be compared even when the QFont was
    // not set in pixels.
    QCOMPARE(QFontInfo(texts.first().font).pixelSize() == tablePixels, tableFont);
    // One size for every chip of a table.
    static QMap<int, int> chipPixels;
    // The first word drawn at a table size stores the chip's font size, and the words after it
    // must match. This is also kept between data rows.
    if (!chipPixels.contains(tablePixels))
        chipPixels.insert(tablePixels, QFontInfo(texts.first().font).pixelSize());
    QCOMPARE(QFontInfo(texts.first().font).pixelSize(), chipPixels.value(tablePixels));
}

void TestEvaluationEditors::delegateBadgeWidensForThreeDigits_data()
{
    QTest::addColumn<int>("awards");
    QTest::addColumn<int>("width");
    // One and two digits share a width of 19 pixels; the third digit adds 6.
    QTest::newRow("0") << 0 << 19;
    QTest::newRow("99") << 99 << 19;
    QTest::newRow("100") << 100 << 25;
}

void TestEvaluationEditors::delegateBadgeWidensForThreeDigits()
{
    QFETCH(int, awards);
    QFETCH(int, width);

    Row row;
    row.awards = awards;
    Table table({row});
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QImage picture = table.picture();
    const QRect cell = table.cell(0, ColumnAward);
    // The badge's middle row: its fill starts at the left edge (over the trophy), and the last
    // non-white pixel on the right is its antialiased outline, half a pixel past the fill.
    const int y = cell.top() + cell.height() / 2 - 1 + 7;
    // The first light grey pixel from the left is the start of the fill. The loop ends as soon as
    // it is found, and -1 remains if there is none.
    int left = -1;
    for (int x = cell.left(); x <= cell.right() && left < 0; ++x) {
        if (near(picture.pixelColor(x, y), QColor(0xF0, 0xF0, 0xF0), 3))
            left = x;
    }
    int outer = -1;
    // Goes in from the right edge to the first pixel that is not nearly white.
    for (int x = cell.right(); x > cell.left() && outer < 0; --x) {
        if (!near(picture.pixelColor(x, y), Qt::white, 4))
            outer = x;
    }
    // 25 pixels from the cell's left edge, the same for any number of digits: the badge grows to
    // the right.
    QCOMPARE(left, cell.left() + 10 + 28 - 13);
    // For 19 the fill covers left to left + 18 and the outline follows at left + 19, so the
    // difference is the width itself.
    QCOMPARE(outer - left, width);
}

void TestEvaluationEditors::delegatePlacesAvatarByBatchMode_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("avatarX");
    QTest::newRow("normal") << false << 5;
    // Batch selection moves the avatar 13 pixels to the right, which makes room for the check box.
    QTest::newRow("batch selection") << true << 18;
}

void TestEvaluationEditors::delegatePlacesAvatarByBatchMode()
{
    QFETCH(bool, batch);
    QFETCH(int, avatarX);

    Row row;
    row.name = QStringLiteral("Han Meimei");
    // Marked in both modes, so that the batch switch alone decides whether the box is drawn.
    row.marked = true;
    Table table({row}, batch);
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QImage picture = table.picture();
    const QRect cell = table.cell(0, ColumnName);
    const int y = cell.center().y();
    // Scans the cell's middle line for the avatar's first red pixel. If there is none, -1 stays
    // and the comparison fails.
    int firstRed = -1;
    for (int x = cell.left(); x < cell.left() + 60 && firstRed < 0; ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            firstRed = x;
    }
    QCOMPARE(firstRed - cell.left(), avatarX);
    // The marked check box is drawn (green) only in batch selection.
    const QColor box = picture.pixelColor(cell.left() + 2, cell.top() + (cell.height() - 12) / 2 + 2);
    // The sample lies 2 pixels in and, in a 50-pixel row, (50 - 12) / 2 + 2 = 21 pixels down, near
    // the corner of the box.
    QCOMPARE(near(box, QColor(0x00, 0x92, 0x65), 24), batch);
}

void TestEvaluationEditors::delegateTogglesMarkOnlyOnLeftReleaseInSquare_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("x"); // from the cell's left, at the square's middle height
    QTest::addColumn<bool>("marked");
    QTest::newRow("left in the square") << true << int(Qt::LeftButton) << 6 << true;
    // The edge at 12 still counts as inside the square, while 14 is already outside.
    QTest::newRow("left on the square's right edge") << true << int(Qt::LeftButton) << 12 << true;
    QTest::newRow("right in the square") << true << int(Qt::RightButton) << 6 << false;
    QTest::newRow("left beside the square") << true << int(Qt::LeftButton) << 14 << false;
    // Without batch selection there is no box to hit, so the same click leaves the mark alone.
    QTest::newRow("left in the square, no batch") << false << int(Qt::LeftButton) << 6 << false;
}

void TestEvaluationEditors::delegateTogglesMarkOnlyOnLeftReleaseInSquare()
{
    QFETCH(bool, batch);
    QFETCH(int, button);
    QFETCH(int, x);
    QFETCH(bool, marked);

    Row row;
    row.name = QStringLiteral("Wang");
    Table table({row}, batch);
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QRect cell = table.cell(0, ColumnName);
    // Item views get their mouse events through the viewport. The click is a press and a release
    // at one point, halfway down the row.
    QTest::mouseClick(table.view.viewport(), Qt::MouseButton(button), {}, QPoint(cell.left() + x, cell.center().y()));
    // Reads the row itself: the mark has gone from the delegate through setData in the name
    // column.
    QCOMPARE(table.model.rows.at(0).marked, marked);
}

void TestEvaluationEditors::editorsMadeInBatchModeStartDisabled()
{
    Row row;
    row.stars = 2;
    row.comment = QStringLiteral("fine");
    // Two equal rows show that the state reaches more than the first editor.
    Table table({row, row}, true);
    table.openEditors();
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    for (int r = 0; r < 2; ++r) {
        auto *stars = table.editor<CourseScoreEditor>(r, ColumnScore);
        auto *comment = table.editor<CourseCommentEditorForEvalStudentShow>(r, ColumnComment);
        QVERIFY(stars && comment);
        QStringList names;
        for (QPushButton *b : stars->findChildren<QPushButton *>()) {
            QVERIFY(!b->isEnabled());
            names << b->objectName();
        }
        // The score arrives after the editor was disabled; its lit stars still show yellow.
        QCOMPARE(names, (QStringList{"starbtn_checkdisable", "starbtn_checkdisable", "starbtn", "starbtn", "starbtn"}));
        QVERIFY(!comment->textEdit()->isEnabled());
    }
    // Leaving batch mode reaches the editors made before.
    table.model.batch = false;
    // Flipping the model's switch told nobody, so the delegate's signal carries the new state to
    // the editors that are already open.
    emit table.delegate->signal_setDisable(false);
    QVERIFY(table.editor<CourseCommentEditorForEvalStudentShow>(0, ColumnComment)->textEdit()->isEnabled());
    for (QPushButton *b : table.editor<CourseScoreEditor>(0, ColumnScore)->findChildren<QPushButton *>())
        QVERIFY(b->isEnabled());
}

void TestEvaluationEditors::editsReachTheModel()
{
    Row row;
    row.stars = 1;
    row.comment = QStringLiteral("saved before");
    Table table({row});
    table.openEditors();
    table.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));

    auto *comment = table.editor<CourseCommentEditorForEvalStudentShow>(0, ColumnComment);
    QVERIFY(comment);
    // A saved comment is shown plainly; once edited it turns framed.
    QCOMPARE(comment->textEdit()->objectName(), QStringLiteral("CommentTextEdit_unborder"));
    // The spy is on the delegate, which passes on the limit report of an editor in one of its
    // cells.
    QSignalSpy maxSpy(table.delegate, &CourseEvalDelegate::signal_showMaxInput);
    // The excess is cut just before the cursor, so with the cursor at the end the saved text at
    // the start survives.
    comment->textEdit()->moveCursor(QTextCursor::End);
    // 12 + 10 + 1000 characters make 1022, so the last 22 of the x letters are cut and the limit
    // is reported once.
    comment->textEdit()->insertPlainText(QStringLiteral(", and more") + QString(1000, QLatin1Char('x')));
    QCOMPARE(maxSpy.count(), 1);
    QCOMPARE(table.model.rows.at(0).comment.size(), 1000);
    QVERIFY(table.model.rows.at(0).comment.startsWith(QStringLiteral("saved before, and more")));
    // The edit set commentChanged in the model, and the role that follows from it has turned the
    // cell framed.
    QCOMPARE(comment->textEdit()->objectName(), QStringLiteral("CommentTextEdit"));

    auto *stars = table.editor<CourseScoreEditor>(0, ColumnScore);
    QVERIFY(stars);
    QCOMPARE(stars->score(), 1);
    // Index 3 is the fourth star, so the score goes from 1 to 4 and is written to the model at
    // once.
    QTest::mouseClick(stars->findChildren<QPushButton *>().at(3), Qt::LeftButton);
    QCOMPARE(table.model.rows.at(0).stars, 4);
}

void TestEvaluationEditors::screenshots()
{
    // Nothing is compared here, so without a folder for the pictures the test is skipped and does
    // not count as passed.
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("NUVCOURSE_SCREENSHOTS is not set");
    std::vector<Row> rows;
    const QStringList names{"Li Lei", "Han Meimei", "Zhang Wei with a rather long name", "Wang Fang"};
    for (int i = 0; i < 4; ++i) {
        Row row;
        row.name = names.at(i);
        // The index runs through the four presence values, so the picture has one chip of each.
        row.presence = i;
        // The awards are 0, 4, 8 and 120, so the last row shows the wider badge.
        row.awards = i == 3 ? 120 : i * 4;
        row.stars = i + 1;
        // Odd rows get a comment longer than its cell and even rows none, which gives plain and
        // framed cells next to each other.
        row.comment = i % 2 ? QStringLiteral("Asked good questions and helped the others in the group work today")
                            : QString();
        row.marked = i == 1;
        rows.push_back(row);
    }
    // The looks the students page gives the stars, so that their pictures can be seen.
    const QString look = QStringLiteral(
        "QPushButton#starbtn{border:none;background:transparent;image:url(:/LessonEval/images/star_hollow.svg);}"
        "QPushButton#starbtn:checked{image:url(:/LessonEval/images/star_yellow.svg);}"
        "QPushButton#starbtn:disabled{image:url(:/LessonEval/images/star_gray.svg);}"
        "QPushButton#starbtn_checkdisable{border:none;background:transparent;"
        "image:url(:/LessonEval/images/star_yellow.svg);}");
    for (const bool batch : {false, true}) {
        Table table(rows, batch);
        // Set before the editors are opened, so they are created under this look.
        table.view.setStyleSheet(look);
        table.openEditors();
        table.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        NuvTest::saveScreenshot(&table.view, batch ? QStringLiteral("evaluationtable-batch") : QStringLiteral("evaluationtable"));
    }

    QWidget host;
    host.resize(360, 160);
    host.setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    auto *editor = new CourseCommentEditorForEvalStudentEdit(&host);
    editor->setGeometry(20, 20, 300, 61);
    editor->setComment(QStringLiteral("Writes neatly\nand reads aloud well"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    NuvTest::saveScreenshot(&host, QStringLiteral("evaluationfloatingeditor"));

    CourseScoreEditor score;
    score.setStyleSheet(look);
    score.setScore(3);
    score.show();
    QVERIFY(QTest::qWaitForWindowExposed(&score));
    NuvTest::saveScreenshot(&score, QStringLiteral("evaluationstars"));
}

// The moc include after this line belongs to the Q_OBJECT class defined in this source file and
// does not compile without it.
NUV_TEST_MAIN(TestEvaluationEditors)
#include "tst_evaluationeditors.moc"
