/*
 * Draws the name, presence and award cells directly from model data and leaves the star and
 * comment cells to live editors. An editor's change signal reaches a slot here, which emits
 * commitData; the view answers by calling setModelData, so a change is stored without closing the
 * editor. Batch selection is read from DisableRole when a cell is painted, clicked or given its
 * editor, while signal_setDisable carries later switches to the editors already open. The geometry
 * helpers are shared between painting and hit testing or between the chips' width and font, so a
 * change in one affects both uses.
 */
#include "courseevaldelegate.h"

#include "coursecheckeditor.h"
#include "coursecommenteditorforevalstudentshow.h"
#include "courseevalroles.h"
#include "coursescoreeditor.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

using namespace CourseEval;

namespace {
constexpr int kCheckSize = 12;
constexpr int kAvatarSize = 30;
constexpr int kChipWidth = 54;
constexpr int kChipHeight = 24;
// The chip's text keeps 5 pixels on each side.
constexpr int kChipTextWidth = kChipWidth - 10;
// A word too long for the chip in the table's font is drawn smaller, down to this size, before
// it is elided.
constexpr int kChipMinFontPixels = 9;
constexpr int kTrophySize = 28;
constexpr int kCommentHeight = 42;

const QString kFramedStyle = QStringLiteral("CommentTextEdit");
const QString kPlainStyle = QStringLiteral("CommentTextEdit_unborder");

struct Chip {
    QColor background;
    QColor text;
    const char *textId;
};

Chip chipOf(int presence)
{
    // The colours are ARGB and need fromRgba to keep their alpha: a background of 0x19 is about 10
    // percent opaque, one of 0x48 about 28 percent. Any value outside the first three cases is
    // shown as absent.
    switch (presence) {
    case PresenceAttended:
        return {QColor::fromRgba(0x19009265), QColor::fromRgba(0xFF009265), "ID_courseevaldelegate_Attend"};
    case PresenceLate:
        return {QColor::fromRgba(0x48FFA602), QColor::fromRgba(0xFFFFA602), "ID_courseevaldelegate_Belate"};
    case PresenceLeftEarly:
        return {QColor::fromRgba(0x48FFA602), QColor::fromRgba(0xFFFFA602), "ID_courseevaldelegate_LeaveEarly"};
    default:
        return {QColor::fromRgba(0x19DF3B08), QColor::fromRgba(0xFFDF3B08), "ID_courseevaldelegate_Absent"};
    }
}

// The 12-pixel square of the check box, vertically centred at the cell's left (edges inclusive).
QRect checkSquare(const QRect &cell, int leftInset)
{
    const int left = cell.left() + leftInset;
    const int top = cell.top() + (cell.height() - kCheckSize) / 2;
    // The inset moves only the left edge; the right one stays at cell.left() + 12. Inset 1
    // therefore gives the 12 pixel wide square that is painted, and inset 0 a click area one pixel
    // wider.
    return QRect(QPoint(left, top), QPoint(cell.left() + kCheckSize, top + kCheckSize));
}

// A chip keeps this much of its cell free on each side when it grows for a long word.
constexpr int kChipCellMargin = 8;

// The longest presence word in this font: every chip is sized and lettered for it, so that
// "Late" beside "Attended" is neither smaller nor in other letters.
QString longestChipWord(const QFont &font)
{
    const QFontMetrics metrics(font);
    QString longest;
    for (int presence : {PresenceAttended, PresenceLate, PresenceLeftEarly, PresenceAbsent}) {
        const QString word = qtTrId(chipOf(presence).textId);
        // Words are compared by their drawn width, not their letter count, since the translations
        // and the font decide which one needs the most room. On a tie the earlier word stays.
        if (metrics.horizontalAdvance(word) > metrics.horizontalAdvance(longest))
            longest = word;
    }
    return longest;
}

// The width of every chip in a cell: the standard width, or wider for the longest word in the
// table's font, as far as the cell allows.
int chipWidth(const QFont &tableFont, int cellWidth)
{
    // Two pixels over the word's advance: a painter's metrics may round it up.
    const int wanted = QFontMetrics(tableFont).horizontalAdvance(longestChipWord(tableFont)) + 2 + kChipWidth
                       - kChipTextWidth;
    // The standard width is the lower bound, even in a narrow cell. A longest word of 60 pixels
    // wants 60 + 2 + 10 = 72: a cell of 100 allows 84 and the chip gets 72, a cell of 80 allows
    // only 64, and a cell of 60 would allow 44, so the chip stays at 54.
    return std::max(kChipWidth, std::min(wanted, cellWidth - 2 * kChipCellMargin));
}

// The table's font, or a smaller one in which the longest word fits the chips' text room.
QFont chipFont(const QFont &tableFont, int textWidth)
{
    QFont font = tableFont;
    const QString longest = longestChipWord(tableFont);
    // QFontInfo gives the real pixel size even for a font set in points, for which
    // QFont::pixelSize() returns -1. The loop then goes down one pixel at a time, and at 9 it
    // stops whether or not the word fits; paintPresence elides what is still too long.
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > kChipMinFontPixels && QFontMetrics(font).horizontalAdvance(longest) + 2 > textWidth) {
        font.setPixelSize(--pixels);
    }
    return font;
}

const QString &commentStyle(const QModelIndex &index)
{
    return index.data(FramedCommentRole).toBool() ? kFramedStyle : kPlainStyle;
}
} // namespace

CourseEvalDelegate::CourseEvalDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_pParentWidget(qobject_cast<QWidget *>(parent))
    , m_pTrophyRenderer(new QSvgRenderer(QStringLiteral(":/LessonEval/images/trophy_gray.svg"), this))
    , m_pCheckRenderer(new QSvgRenderer(QStringLiteral(":/LessonEval/images/choose_check.svg"), this))
    , m_pUncheckRenderer(new QSvgRenderer(QStringLiteral(":/LessonEval/images/choose_uncheck.svg"), this))
{
}

void CourseEvalDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect cell = option.rect;
    painter->fillRect(cell, QColor::fromRgba(0xFFFFFFFF));
    // The view uses one painter for many cells, so the pens, brushes, fonts and hints set below
    // must be undone by the restore at the end. The base class is not called, so no selection or
    // focus look is drawn.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (index.column()) {
    case ColumnName:
        paintStudent(painter, cell, index);
        break;
    case ColumnPresent:
        paintPresence(painter, cell, index);
        break;
    case ColumnAward:
        paintAward(painter, cell, index);
        break;
    default:
        // The star and comment cells are covered by their editors.
        break;
    }
    painter->restore();
}

void CourseEvalDelegate::paintStudent(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    int avatarLeft = cell.left() + 5;
    if (index.data(DisableRole).toBool()) {
        const QRect square = checkSquare(cell, 1);
        QSvgRenderer *renderer = index.data(MarkedRole).toBool() ? m_pCheckRenderer : m_pUncheckRenderer;
        renderer->render(painter, square);
        // Moves the avatar clear of the check box, whose right edge is at 12. The name follows the
        // avatar: its text starts at 5 + 30 + 6 = 41 pixels from the cell's left normally and at
        // 54 in batch selection.
        avatarLeft = cell.left() + 18;
    }

    const int avatarTop = cell.top() + (cell.height() - kAvatarSize) / 2;
    const QRect avatarRect(QPoint(avatarLeft, avatarTop), QPoint(avatarLeft + kAvatarSize, avatarTop + kAvatarSize));
    const QPixmap avatar = index.data(AvatarRole).value<QPixmap>();
    if (!avatar.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The avatar is scaled to device pixels, so that it stays sharp on a high-density screen.
        // The rectangle is 31 pixels wide because both its corners count, so a ratio of 2 asks for
        // 62 pixels, drawn back into 31 logical ones.
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QPixmap scaled = avatar.scaled(int(avatarRect.width() * ratio), int(avatarRect.height() * ratio),
                                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawPixmap(avatarRect, scaled);
    }

    painter->setPen(QColor::fromRgba(0xFF232323));
    QRect textRect = cell;
    textRect.setLeft(avatarRect.right() + 6);
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           textRect.width() - 10);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
}

void CourseEvalDelegate::paintPresence(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    const Chip chip = chipOf(index.data(Qt::DisplayRole).toInt());
    // Measured while the painter still has the table's font; the smaller chip font is set only
    // further down. A chip of 72 pixels leaves 62 for its text.
    const int width = chipWidth(painter->font(), cell.width());
    const int textWidth = width - (kChipWidth - kChipTextWidth);
    const QRect chipRect(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - kChipHeight) / 2,
                         width, kChipHeight);
    painter->setBrush(QBrush(chip.background));
    painter->setPen(chip.background);
    painter->drawRoundedRect(chipRect, 4.0, 5.0, Qt::AbsoluteSize);
    painter->setPen(chip.text);
    const QString word = qtTrId(chip.textId);
    // Must come before the text is elided, because fontMetrics() follows the painter's current
    // font.
    painter->setFont(chipFont(painter->font(), textWidth));
    const QString text = painter->fontMetrics().elidedText(word, Qt::ElideRight, textWidth);
    painter->drawText(chipRect, Qt::AlignCenter, text);
}

void CourseEvalDelegate::paintAward(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    const int trophyLeft = cell.left() + 10;
    const int trophyTop = cell.top() + (cell.height() - kTrophySize) / 2 - 1;
    const QRect trophy(QPoint(trophyLeft, trophyTop), QPoint(trophyLeft + kTrophySize, trophyTop + kTrophySize));
    m_pTrophyRenderer->render(painter, trophy);

    const QString count = index.data(Qt::DisplayRole).toString();
    QRect badge = cell;
    // The order of the setters matters: setTop and setLeft keep the opposite edge and so change
    // the size, which setHeight and setRight then fix. The badge starts 13 pixels left of the
    // trophy's right edge and so overlaps it.
    badge.setTop(cell.top() + cell.height() / 2 - 1);
    badge.setHeight(15);
    badge.setLeft(trophy.right() - 13);
    // Counts of up to two characters get the narrow badge, so "99" uses 18 and "100" uses 24.
    badge.setRight(badge.left() + (count.size() < 3 ? 18 : 24));
    const QColor badgeColor = QColor::fromRgba(0xFFF0F0F0);
    painter->setBrush(badgeColor);
    painter->setPen(badgeColor);
    painter->drawRoundedRect(badge, 7.0, 7.0);
    QFont font;
    // In pixels, as the badge it sits in.
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(QColor::fromRgba(0xFF999999));
    painter->drawText(badge, Qt::AlignCenter, count);
}

QSize CourseEvalDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Row height and column widths are the table's.
    return QSize(0, 0);
}

QWidget *CourseEvalDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // An editor made while batch selection is on must start disabled like the others.
    const bool disabled = index.data(DisableRole).toBool();
    // The editors belong to the parent widget the view passes in. Each one is connected to
    // signal_setDisable and also set once by hand, because the signal reports only later changes
    // and says nothing about the mode already on.
    switch (index.column()) {
    case ColumnScore: {
        auto *editor = new CourseScoreEditor(parent);
        editor->showStarsAsIcons();
        connect(editor, &CourseScoreEditor::scoreChanged, this, &CourseEvalDelegate::onScoreChanged);
        connect(this, &CourseEvalDelegate::signal_setDisable, editor, &CourseScoreEditor::slot_setDisable);
        editor->slot_setDisable(disabled);
        return editor;
    }
    case ColumnComment: {
        auto *editor = new CourseCommentEditorForEvalStudentShow(parent);
        editor->setFixedHeight(kCommentHeight);
        connect(editor, &CourseCommentEditor::textChanged, this, &CourseEvalDelegate::onCommentChanged);
        connect(editor, &CourseCommentEditor::signal_showMaxInput, this, &CourseEvalDelegate::signal_showMaxInput);
        // The page opens its floating editor over the cell; it is found by class name so that
        // the delegate serves any host.
        if (m_pParentWidget && m_pParentWidget->inherits("CourseEvalStudents"))
            connect(editor, SIGNAL(signal_edit_focusIn(QString)), m_pParentWidget, SLOT(slot_edit_focusIn(QString)));
        connect(this, &CourseEvalDelegate::signal_setDisable, editor, &CourseCommentEditor::slot_setDisable);
        editor->slot_setDisable(disabled);
        return editor;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void CourseEvalDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    switch (index.column()) {
    case ColumnScore:
        if (auto *score = qobject_cast<CourseScoreEditor *>(editor))
            score->setScore(index.data(Qt::DisplayRole).toInt());
        return;
    case ColumnComment:
        if (auto *comment = qobject_cast<CourseCommentEditorForEvalStudentShow *>(editor)) {
            // The style goes first, since setComment reads it to decide whether the text is cut to
            // one line. In the other order a cell that changes its look would show the text in the
            // form of its former style.
            comment->setEditStyle(commentStyle(index));
            comment->setComment(index.data(Qt::DisplayRole).toString());
        }
        return;
    default:
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void CourseEvalDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    switch (index.column()) {
    case ColumnScore:
        if (auto *score = qobject_cast<CourseScoreEditor *>(editor))
            model->setData(index, score->score(), Qt::EditRole);
        return;
    case ColumnComment:
        // The style is read back from the model only after setData has accepted the text, because
        // the model may change FramedCommentRole while it stores the comment. A refused edit
        // leaves the look as it was.
        if (auto *comment = qobject_cast<CourseCommentEditorForEvalStudentShow *>(editor)) {
            // An edited comment turns framed.
            if (model->setData(index, comment->comment(), Qt::EditRole))
                comment->setEditStyle(commentStyle(index));
        }
        return;
    default:
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

bool CourseEvalDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // Only a button release in the name column during batch selection is handled here; the rest
    // goes to the base class.
    if (index.column() != ColumnName || event->type() != QEvent::MouseButtonRelease
        || !index.data(DisableRole).toBool())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Other releases in the cell are reported as handled but change nothing. The mouse position
    // and option.rect are both in the view's coordinates, so they compare directly.
    if (mouse->button() != Qt::LeftButton || !checkSquare(option.rect, 0).contains(mouse->pos()))
        return true;
    // Writes the opposite of the current mark through the edit role; the row's new look then comes
    // from the model when the cell is painted again.
    return model->setData(index, !index.data(MarkedRole).toBool(), Qt::EditRole);
}

void CourseEvalDelegate::onCheckChanged(int)
{
    if (auto *editor = qobject_cast<CourseCheckEditor *>(sender()))
        emit commitData(editor);
}

void CourseEvalDelegate::onScoreChanged()
{
    // sender() names the editor only while the slot runs from a signal. Called directly, the cast
    // gives null and nothing is committed.
    if (auto *editor = qobject_cast<CourseScoreEditor *>(sender()))
        emit commitData(editor);
}

void CourseEvalDelegate::onCommentChanged()
{
    if (auto *editor = qobject_cast<CourseCommentEditorForEvalStudentShow *>(sender()))
        emit commitData(editor);
}
