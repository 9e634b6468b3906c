/*
 * Draws an item view's row as a form field, reports clicks on it and opens a drop-down below it.
 * The row's record arrives through Qt::DisplayRole; the kind in its v1 decides how displayTexts
 * and avatarsOf read the other values. Painting and click handling share the same icon rectangles.
 * While the drop-down is open, the delegate filters the application's events so that a press
 * elsewhere closes it, and closePopup takes the filter off again.
 */
#include "lmscomposelineeditdelegate.h"

#include "NuvUtils/opaquecommonpod.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int SidePadding = 12;
constexpr int Gap = 8;
constexpr int IconSize = 16;
constexpr int AvatarSize = 24;
// Avatars drawn before a list of names; the names say the rest.
constexpr int MaxAvatars = 3;
constexpr int FieldHeight = 48;

const QColor BorderColor(0xe1, 0xe4, 0xeb);
const QColor OpenBorderColor(0x3a, 0x8b, 0xff);
const QColor TextColor(0x33, 0x33, 0x33);
const QColor CaptionColor(0x99, 0x99, 0x99);
const QColor PlaceholderColor(0xbb, 0xbb, 0xbb);
const QColor DisabledBackground(0xf7, 0xf8, 0xfa);

// An integer in v1 is a display kind; a value of another type is itself the text to show. The
// string "3" is therefore text and not kind 3.
bool holdsKind(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Null when the row holds no such record, which the readers below treat as an empty field.
QSharedPointer<OpaqueCommonPod> podOf(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
}

// The kind decides where the pictures lie: v4 for students, v3 for a teacher (one pixmap) and for
// assistants (a list). Other kinds have none.
QList<QPixmap> avatarsOf(const QSharedPointer<OpaqueCommonPod> &pod)
{
    if (!pod || !holdsKind(pod->v1))
        return {};
    switch (pod->v1.toInt()) {
    case LMSComposeLineEditDelegate::DisplayStudents:
        return pod->v4.value<QList<QPixmap>>();
    case LMSComposeLineEditDelegate::DisplayTeacher: {
        const QPixmap avatar = pod->v3.value<QPixmap>();
        return avatar.isNull() ? QList<QPixmap>() : QList<QPixmap> {avatar};
    }
    case LMSComposeLineEditDelegate::DisplayAssistants:
        return pod->v3.value<QList<QPixmap>>();
    default:
        return {};
    }
}

// A null avatar still takes its place, as a grey disc. The picture is scaled in device pixels: at
// a ratio of 2, a side of 24 becomes 48.
void drawAvatar(QPainter *painter, const QRect &rect, const QPixmap &avatar)
{
    painter->save();
    QPainterPath circle;
    circle.addEllipse(QRectF(rect));
    painter->setClipPath(circle);
    if (avatar.isNull())
        painter->fillRect(rect, QColor(0xd8, 0xdc, 0xe3));
    else
        painter->drawPixmap(rect, avatar.scaled(rect.size() * painter->device()->devicePixelRatioF(),
                                                Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    painter->restore();
}

// A field's record reads as the text the field shows, so that views, item-model checks and
// accessibility get a string from Qt::DisplayRole as they expect.
[[maybe_unused]] const bool s_podToTextRegistered = QMetaType::registerConverter<QSharedPointer<OpaqueCommonPod>, QString>(
    [](const QSharedPointer<OpaqueCommonPod> &pod) { return LMSComposeLineEditDelegate::displayTexts(pod).first; });

} // namespace

LMSComposeLineEditDelegate::LMSComposeLineEditDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

LMSComposeLineEditDelegate::~LMSComposeLineEditDelegate()
{
    qApp->removeEventFilter(this);
}

void LMSComposeLineEditDelegate::setRightIconPath(const QString &iconPath)
{
    m_rightIconPath = iconPath;
}

void LMSComposeLineEditDelegate::setSecondRightIconPath(const QString &iconPath)
{
    m_secondIconPath = iconPath;
}

void LMSComposeLineEditDelegate::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
}

void LMSComposeLineEditDelegate::setTopTipText(const QString &text)
{
    m_topTip = text;
}

void LMSComposeLineEditDelegate::setShowRightLabel(bool show)
{
    m_showRightLabel = show;
}

void LMSComposeLineEditDelegate::setRightLabelText(const QString &text)
{
    m_rightLabel = text;
}

void LMSComposeLineEditDelegate::setDisabled(bool disabled)
{
    m_disabled = disabled;
    // No new opening follows while disabled, because openPopup returns early.
    if (disabled)
        closePopup();
    if (m_view)
        m_view->viewport()->update();
}

// The callback runs on each opening, before the drop-down is shown, with the y of the field's
// bottom and the drop-down's height.
void LMSComposeLineEditDelegate::setDropDownWidget(QWidget *dropDown, const DropDownCallback &callback)
{
    m_dropDown = dropDown;
    m_dropDownCallback = callback;
}

void LMSComposeLineEditDelegate::setPopupXOffset(int offset)
{
    m_popupXOffset = offset;
}

void LMSComposeLineEditDelegate::setDstRecvClickWidget(QWidget *widget)
{
    m_dstRecvClick = widget;
}

// Goes by the widget's visibility and not a flag, so a drop-down hidden by other code counts as
// closed.
void LMSComposeLineEditDelegate::flipPopup()
{
    if (isPopupShown())
        closePopup();
    else
        openPopup();
}

bool LMSComposeLineEditDelegate::isPopupShown() const
{
    return m_dropDown && m_dropDown->isVisible();
}

// Gives the main text and the right-hand text. A duration with v2 "10:00" and v3 "11:00" gives
// both; a list of names is joined with commas and has no second text. A null record or an unknown
// kind gives two empty strings, which paint() shows as an empty field.
QPair<QString, QString> LMSComposeLineEditDelegate::displayTexts(const QSharedPointer<OpaqueCommonPod> &pod)
{
    if (!pod)
        return {};
    if (!holdsKind(pod->v1))
        return {pod->v1.toString(), pod->v2.toString()};
    const auto join = [](const QVariant &names) { return names.toStringList().join(QStringLiteral(", ")); };
    switch (pod->v1.toInt()) {
    case DisplayText:
    case DisplayTeacher:
    case DisplayUnit:
        return {pod->v2.toString(), QString()};
    case DisplayDuration:
        return {pod->v2.toString(), pod->v3.toString()};
    case DisplayStudents:
        // All the students of the course: the course stands for them.
        if (pod->v5.toBool() && !pod->v2.toString().isEmpty())
            return {pod->v2.toString(), QString()};
        return {join(pod->v3), QString()};
    case DisplayAssistants:
        return {join(pod->v2), QString()};
    default:
        return {};
    }
}

// In a field 300 wide starting at 0, right() is 299 and the icon covers 272 to 287, leaving 12
// pixels of padding. Without an icon the rectangle has no size but still marks the right margin
// for secondIconRect.
QRect LMSComposeLineEditDelegate::rightIconRect(const QRect &field) const
{
    if (m_rightIconPath.isEmpty())
        return QRect(field.right() - SidePadding, field.center().y(), 0, 0);
    return QRect(field.right() - SidePadding - IconSize + 1, field.center().y() - IconSize / 2, IconSize, IconSize);
}

// Beside a first icon at 272 this one covers 248 to 263, with a gap of 8. Without a first icon it
// moves up to the margin. An empty path gives an empty rectangle, which contains no click.
QRect LMSComposeLineEditDelegate::secondIconRect(const QRect &field) const
{
    const QRect first = rightIconRect(field);
    if (m_secondIconPath.isEmpty())
        return QRect(first.left(), field.center().y(), 0, 0);
    const int right = first.width() > 0 ? first.left() - Gap : first.left();
    return QRect(right - IconSize, field.center().y() - IconSize / 2, IconSize, IconSize);
}

// Works inwards from both sides: icons and right label lower the right edge, caption and avatars
// raise the left one, and the main text gets what remains. A new element must move its edge too,
// or the texts will overlap it.
void LMSComposeLineEditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect field = option.rect;
    // The open border is drawn only in the view the drop-down belongs to, should the delegate
    // serve several.
    const bool open = isPopupShown() && m_view && option.widget == m_view;
    painter->setPen(open ? OpenBorderColor : BorderColor);
    painter->setBrush(m_disabled ? DisabledBackground : QColor(Qt::white));
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing does not
    // blur it over two.
    painter->drawRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    // Right to left: icons, then the right label.
    int right = field.right() - SidePadding;
    const auto drawIcon = [&](const QString &path, const QRect &rect) {
        if (path.isEmpty())
            return;
        QIcon(path).paint(painter, rect, Qt::AlignCenter, m_disabled ? QIcon::Disabled : QIcon::Normal);
        // With the first icon at 272 the texts end at 264; a second icon at 248 brings that to
        // 240.
        right = rect.left() - Gap;
    };
    drawIcon(m_rightIconPath, rightIconRect(field));
    drawIcon(m_secondIconPath, secondIconRect(field));

    const auto pod = podOf(index);
    const QPair<QString, QString> texts = displayTexts(pod);
    const QFontMetrics metrics(option.font);
    // The record's own second text takes precedence over the fixed label, and neither shows while
    // the right label is off.
    const QString rightText = m_showRightLabel ? (texts.second.isEmpty() ? m_rightLabel : texts.second) : QString();
    // The right label is secondary (an end time, a count): a little smaller than the value.
    QFont rightFont = option.font;
    // A font set in points reports a pixel size of -1, so the size is reduced in the unit the font
    // uses.
    if (rightFont.pixelSize() > 0)
        rightFont.setPixelSize(qMax(11, rightFont.pixelSize() - 2));
    else
        rightFont.setPointSizeF(qMax(8.0, rightFont.pointSizeF() - 1.5));
    const QFontMetrics rightMetrics(rightFont);

    int left = field.left() + SidePadding;
    const bool empty = texts.first.isEmpty();
    // Nothing chosen yet: the placeholder says what goes here, else the caption does.
    const QString mainText = empty ? (m_placeholder.isEmpty() ? m_topTip : m_placeholder) : texts.first;
    // Drawn only beside a value: in an empty field without a placeholder the caption is already
    // the main text.
    if (!empty && !m_topTip.isEmpty()) {
        const int width = metrics.horizontalAdvance(m_topTip);
        painter->setFont(option.font);
        painter->setPen(CaptionColor);
        painter->drawText(QRect(left, field.top(), width, field.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_topTip);
        left += width + Gap + 4;
    }
    const QList<QPixmap> avatars = empty ? QList<QPixmap>() : avatarsOf(pod);
    // Avatars are 24 wide but advance by 18. Three of them starting at 12 sit at 12, 30 and 48.
    for (int i = 0; i < avatars.size() && i < MaxAvatars; ++i) {
        drawAvatar(painter, QRect(left, field.center().y() - AvatarSize / 2 + 1, AvatarSize, AvatarSize),
                   avatars.at(i));
        // Overlapping a little, as a group.
        left += AvatarSize - 6;
    }
    // Takes back the last overlap and adds the gap: after those three, left goes from 66 to 80, 8
    // past the last one's end at 72.
    if (!avatars.isEmpty())
        left += 6 + Gap;

    // Both texts whole when they fit; otherwise the value keeps at least half of the room.
    const int room = qMax(0, right - left);
    const int mainWidth = metrics.horizontalAdvance(mainText) + 1;
    int rightWidth = rightText.isEmpty() ? 0 : rightMetrics.horizontalAdvance(rightText) + 1;
    // With a room of 200, a value of 60 and a label of 160, the label shrinks to 132 and the value
    // stays whole. With a value of 150 and a label of 80, the label stays whole and the value is
    // elided to 112.
    if (rightWidth > 0 && mainWidth + Gap + rightWidth > room)
        rightWidth = qMax(0, qMin(rightWidth, qMax(room - mainWidth - Gap, room / 2)));
    if (rightWidth > 0) {
        const QRect rect(right - rightWidth, field.top(), rightWidth, field.height());
        painter->setFont(rightFont);
        painter->setPen(CaptionColor);
        painter->drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          rightMetrics.elidedText(rightText, Qt::ElideRight, rightWidth));
        right = rect.left() - Gap;
    }
    // Never negative, even when icons and caption use up a narrow field.
    const int mainRoom = qMax(0, right - left);
    painter->setFont(option.font);
    painter->setPen(empty ? PlaceholderColor : (m_disabled ? CaptionColor : TextColor));
    painter->drawText(QRect(left, field.top(), mainRoom, field.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(mainText, Qt::ElideRight, mainRoom));
    painter->restore();
}

// In an item view the row fills the viewport; elsewhere the fixed field height applies.
QSize LMSComposeLineEditDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    // The one row is the whole field.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->size();
    return QSize(option.rect.width(), FieldHeight);
}

QWidget *LMSComposeLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto *editor = new QLineEdit(parent);
    // The style sheet below selects the editor by this name, so the two must change together.
    editor->setObjectName(QStringLiteral("composeLineEditEditor"));
    // The border comes from the style sheet instead.
    editor->setFrame(false);
    // The empty editor says what to type, as the empty field did.
    editor->setPlaceholderText(m_placeholder.isEmpty() ? m_topTip : m_placeholder);
    editor->setStyleSheet(QStringLiteral("QLineEdit#composeLineEditEditor { border: 1px solid #3a8bff;"
                                         " border-radius: 6px; padding-left: 11px; background: white; }"));
    // Colours by palette: a style sheet colour would paint the placeholder as dark as the text.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, TextColor);
    palette.setColor(QPalette::PlaceholderText, PlaceholderColor);
    editor->setPalette(palette);
    connect(editor, &QLineEdit::textChanged, this, &LMSComposeLineEditDelegate::signalTextChanged);
    return editor;
}

void LMSComposeLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A new value is typed from scratch.
    Q_UNUSED(editor)
    Q_UNUSED(index)
}

void LMSComposeLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                              const QModelIndex &index) const
{
    // The row's record stays as the owner made it: the owner reads the editor itself.
    Q_UNUSED(editor)
    Q_UNUSED(model)
    Q_UNUSED(index)
}

void LMSComposeLineEditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                      const QModelIndex &index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}

// A click is a left press and a left release on the same index, with the release inside the row.
// Other events go to the base class. A click ends in one of two signals, for the second icon or
// for the field, and only the field's can toggle the drop-down.
bool LMSComposeLineEditDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Kept as a persistent index, so it follows the row if the model changes before the
        // release.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedIndex = index;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool click = mouse->button() == Qt::LeftButton && index.isValid() && m_pressedIndex == index
                       && option.rect.contains(mouse->pos());
    // Cleared on every release, so that a later release without its own press is no click.
    m_pressedIndex = QPersistentModelIndex();
    if (!click)
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    // The view clicked last becomes the anchor for openPopup and for the open border.
    m_view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    const auto pod = podOf(index);
    // A slot of the signals below may delete this delegate; the pointer is tested before members
    // are used again.
    const QPointer<LMSComposeLineEditDelegate> self(this);
    // The second icon has its own signal and leaves the drop-down alone.
    if (secondIconRect(option.rect).contains(mouse->pos())) {
        emit signalSecBtnClick(pod);
        return true;
    }
    // The owner hears of every click, usable or not, so that it can say why nothing opens.
    emit sigClicked(pod);
    // Tested after the signal, so an owner that disables the field or sets a drop-down in its slot
    // affects this same click.
    if (self && !m_disabled && m_dropDown)
        flipPopup();
    return true;
}

// Finds the anchor view, lets the callback make room, then places and shows the drop-down and
// starts watching for presses outside. It does nothing when disabled or when the drop-down or the
// view is missing.
void LMSComposeLineEditDelegate::openPopup()
{
    // Opened by its owner before any click: the field is the view the delegate belongs to.
    if (!m_view)
        m_view = qobject_cast<QAbstractItemView *>(parent());
    if (!m_dropDown || !m_view || m_disabled)
        return;
    QWidget *anchor = m_view;
    const int height = m_dropDown->height();
    // Where the field's bottom lies in the scroll area around it, or else in the window.
    QAbstractScrollArea *area = nullptr;
    // Walks up the parents to the nearest scroll area.
    for (QWidget *w = anchor->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    // A field 48 high at y 300 in the viewport gives 348. The window's coordinates serve when
    // there is no such area, or when the field is not inside its viewport.
    const int top = area && area->viewport()->isAncestorOf(anchor)
                        ? anchor->mapTo(area->viewport(), QPoint(0, anchor->height())).y()
                        : anchor->mapTo(anchor->window(), QPoint(0, anchor->height())).y();
    if (m_dropDownCallback)
        m_dropDownCallback(top, height);
    // The callback runs the owner's code, so both pointers are tested again.
    if (!m_dropDown || !m_view)
        return;
    // Placed after the callback: it may have scrolled the field.
    const QPoint global = anchor->mapToGlobal(QPoint(m_popupXOffset, anchor->height()));
    QWidget *parent = m_dropDown->parentWidget();
    // A window is placed in screen coordinates, a child widget in those of its parent.
    m_dropDown->move(m_dropDown->isWindow() || !parent ? global : parent->mapFromGlobal(global));
    m_dropDown->show();
    m_dropDown->raise();
    if (m_dstRecvClick)
        m_dstRecvClick->setFocus(Qt::PopupFocusReason);
    // Installing a filter twice on one object keeps a single entry, so one removal in closePopup
    // is enough even after repeated openings.
    qApp->installEventFilter(this);
    // Repaints the field with its open border.
    m_view->viewport()->update();
}

// Can be called with nothing open: removing an absent filter and hiding a hidden widget have no
// effect.
void LMSComposeLineEditDelegate::closePopup()
{
    qApp->removeEventFilter(this);
    if (m_dropDown)
        m_dropDown->hide();
    if (m_view)
        m_view->viewport()->update();
}

bool LMSComposeLineEditDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The application filter also sees presses sent to window objects that are not widgets; only
    // widgets can be tested for ancestry below.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return QStyledItemDelegate::eventFilter(watched, event);
    // The drop-down was hidden without closePopup, so the filter removes itself at the next press.
    if (!isPopupShown()) {
        qApp->removeEventFilter(this);
        return false;
    }
    // A press outside the drop-down and its field closes the drop-down; the press goes on.
    auto *widget = static_cast<QWidget *>(watched);
    const auto inside = [widget](QWidget *container) {
        return container && (container == widget || container->isAncestorOf(widget));
    };
    // A press on the field must not close it here: the release that follows calls flipPopup, which
    // would find it closed and open it again.
    if (!inside(m_dropDown) && !inside(m_view))
        closePopup();
    // False lets the press reach its target, so one click both closes the drop-down and works on
    // what lies under it.
    return false;
}
