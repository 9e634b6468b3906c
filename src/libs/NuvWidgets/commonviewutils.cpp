/*
 * Creates preconfigured widgets for forms and adds hover behaviour to existing ones. The widget
 * factories share one path: construct under the parent, set the object name, apply the fixed
 * settings and pin the sizes through setFixedSizes. Qt's parent then owns the result; with a null
 * parent the caller does. Of the hover helpers, showScrollBarWhenEnter installs a lasting filter,
 * setCursorWhenHover acts once per call, and forwardHoverToDelegate has to be called for each
 * event to be passed on.
 */
#include "commonviewutils.h"

#include "customedcard.h"
#include "lmscomposelineeditdelegate.h"
#include "NuvUtils/moveinouteventfilter.h"
#include "nuvlistview.h"
#include "togglebutton.h"
#include "NuvUtils/nuvutilswidgets.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Each dimension is handled alone: 120 and 0 fix the width at 120 and leave the height to the
// layout. Negative values count as 0.
void setFixedSizes(QWidget *widget, int width, int height)
{
    if (width > 0)
        widget->setFixedWidth(width);
    if (height > 0)
        widget->setFixedHeight(height);
}

// Only the vertical bar is switched; the horizontal policy stays as the caller set it.
void setScrollBarsShown(QAbstractScrollArea *area, bool shown)
{
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area->setVerticalScrollBarPolicy(policy);
}

} // namespace

namespace CommonViewUtils {

// Sets the cursor for the state at the time of the call, so call it again when that state changes.
// A widget disabled in Qt's sense gets the arrow even if it is custom-disabled too.
void setCursorWhenHover(QWidget *widget)
{
    if (!widget)
        return;
    if (!widget->isEnabled())
        widget->setCursor(Qt::ArrowCursor);
    else if (NuvUtils::isCustomedDisabled(widget))
        widget->setCursor(Qt::ForbiddenCursor);
    else
        widget->setCursor(Qt::PointingHandCursor);
}

void showScrollBarWhenEnter(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // Sets the starting state, since a mouse already over the area sends no new enter event.
    setScrollBarsShown(area, area->underMouse());
    new MoveInOutEventFilter(
        area,
        [area](QObject *, QEvent *event) {
            // Whatever is not an enter counts as leaving and hides the bar.
            const bool entering = event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter;
            setScrollBarsShown(area, entering);
            return false;
        },
        area);
}

// A text 60 pixels wide with a margin of 10 needs 80; without a widget there is no font to measure
// with, and only the two margins, 20, come back.
int getAdjustWidthByTxt(const QWidget *widget, const QString &text, int margin)
{
    if (!widget)
        return 2 * margin;
    return widget->fontMetrics().horizontalAdvance(text) + 2 * margin;
}

QWidget *createWidgetFunc(QWidget *parent, const QString &objectName, int width, int height, int left, int top,
                          int right, int bottom)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(objectName);
    // Makes a bare QWidget paint the background its style sheet gives it.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    setFixedSizes(widget, width, height);
    widget->setContentsMargins(left, top, right, bottom);
    return widget;
}

QVBoxLayout *createVLayoutFunc(QWidget *widget, int spacing, int left, int top, int right, int bottom)
{
    // Constructing the layout with the widget installs it there, so the widget must not have a
    // layout yet. With a null widget the layout has no owner until it is added to another.
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QHBoxLayout *createHLayoutFunc(QWidget *widget, int spacing, int left, int top, int right, int bottom)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QLabel *createLabelFunc(QWidget *parent, const QString &objectName, int width, int height, bool wordWrap,
                        const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wordWrap);
    label->setText(text);
    setFixedSizes(label, width, height);
    return label;
}

NuvListView *createListViewFunc(QWidget *parent, const QString &objectName, int width, int height, bool scrollable)
{
    auto *view = new NuvListView(parent);
    view->setObjectName(objectName);
    view->setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is pressed, and rows could not react to
    // hovering.
    view->setMouseTracking(true);
    if (!scrollable) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setFixedSizes(view, width, height);
    return view;
}

LMSComposeLineEditDelegate *createDelegateFunc(QListView *listView, QStandardItem *item,
                                               LMSComposeLineEditDelegate *delegate)
{
    // Without a view nothing is built: the item stays with the caller and the delegate comes back
    // unchanged, possibly null.
    if (!listView)
        return delegate;
    auto *model = new QStandardItemModel(listView);
    // The model takes ownership of the item; a null item leaves the model empty.
    if (item)
        model->appendRow(item);
    listView->setModel(model);
    // setItemDelegate does not take ownership, so a new or parentless delegate is made a child of
    // the view. One that already has a parent keeps it, and that parent must outlive the view's
    // use of it.
    if (!delegate)
        delegate = new LMSComposeLineEditDelegate(listView);
    else if (!delegate->parent())
        delegate->setParent(listView);
    listView->setItemDelegate(delegate);
    return delegate;
}

QPushButton *createButtonFunc(QWidget *parent, const QString &objectName, int width, int height,
                              const QString &text, const QString &iconPath)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // A click leaves the keyboard focus where it was, for instance in an input field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconPath.isEmpty())
        button->setIcon(QIcon(iconPath));
    setFixedSizes(button, width, height);
    return button;
}

CustomedCard *createCustomCardFunc(QWidget *parent, const QString &objectName, int width, int height)
{
    auto *card = new CustomedCard(parent);
    card->setObjectName(objectName);
    setFixedSizes(card, width, height);
    return card;
}

ToggleButton *createToggleBtnFunc(QWidget *parent, const QString &objectName, int width, int height)
{
    auto *button = new ToggleButton(parent);
    button->setObjectName(objectName);
    setFixedSizes(button, width, height);
    return button;
}

QTextBrowser *createTextBrowserFunc(QWidget *parent, const QString &objectName, int width, int height, int left,
                                    int top, int right, int bottom, int documentMargin)
{
    auto *browser = new QTextBrowser(parent);
    browser->setObjectName(objectName);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setReadOnly(true);
    // A click on a link does not make the browser load its target.
    browser->setOpenLinks(false);
    browser->setAcceptRichText(false);
    // Read first so that a negative argument can keep its side: left 8 with the others at -1
    // changes the left margin alone.
    const QMargins margins = browser->contentsMargins();
    browser->setContentsMargins(left < 0 ? margins.left() : left, top < 0 ? margins.top() : top,
                                right < 0 ? margins.right() : right, bottom < 0 ? margins.bottom() : bottom);
    // Here 0 is a real value that removes the document's margin, unlike a width or height of 0.
    if (documentMargin >= 0)
        browser->document()->setDocumentMargin(documentMargin);
    setFixedSizes(browser, width, height);
    return browser;
}

// Expects events of the viewport, since the mouse position is looked up in the viewport's
// coordinates. Neither the view nor its delegate may be null.
bool forwardHoverToDelegate(QAbstractItemView *view, QEvent *event)
{
    QWidget *viewport = view->viewport();
    QAbstractItemDelegate *delegate = view->itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(viewport);
    QModelIndex index;
    if (event->type() == QEvent::MouseMove)
        index = view->indexAt(static_cast<QMouseEvent *>(event)->pos());
    // Only a row with a parent is a card. A top-level row, empty space or an event other than a
    // move leaves this false.
    const bool onCard = index.isValid() && index.parent().isValid();
    if (onCard) {
        // initFrom filled in the whole viewport's rectangle; the delegate needs the row's own to
        // place the mouse within it.
        option.rect = view->visualRect(index);
        delegate->editorEvent(event, view->model(), option, index);
    } else {
        // A made-up leave with an invalid index replaces the real event, so a move onto a
        // top-level row ends the hover just as leaving the view does.
        QEvent leave(QEvent::Leave);
        delegate->editorEvent(&leave, view->model(), option, QModelIndex());
    }
    viewport->update();
    return onCard;
}

} // namespace CommonViewUtils
