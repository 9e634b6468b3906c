#pragma once

#include <QString>

class CustomedCard;
class LMSComposeLineEditDelegate;
class NuvListView;
class QAbstractItemView;
class QAbstractScrollArea;
class QEvent;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStandardItem;
class QTextBrowser;
class QVBoxLayout;
class QWidget;
class ToggleButton;

// Small factories and helpers the forms build their rows with; every widget is named by the
// object name the style sheet selects on.
namespace CommonViewUtils {

// Pointing hand over a usable control, the forbidden sign over a custom-disabled one, the arrow
// over a disabled one.
void setCursorWhenHover(QWidget *widget);
// The scroll bars of the area show only while the mouse is over it.
void showScrollBarWhenEnter(QAbstractScrollArea *area);
// The width the widget needs for the text in its font, with the margin on both sides.
int getAdjustWidthByTxt(const QWidget *widget, const QString &text, int margin);

// A named widget; a width or height of 0 is not fixed; the four last values are its contents
// margins (left, top, right, bottom).
QWidget *createWidgetFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0, int left = 0,
                          int top = 0, int right = 0, int bottom = 0);
// A layout on the widget with the spacing and contents margins.
QVBoxLayout *createVLayoutFunc(QWidget *widget, int spacing = 0, int left = 0, int top = 0, int right = 0,
                               int bottom = 0);
QHBoxLayout *createHLayoutFunc(QWidget *widget, int spacing = 0, int left = 0, int top = 0, int right = 0,
                               int bottom = 0);
// A named plain-text label; wordWrap lets the text break into lines.
QLabel *createLabelFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0,
                        bool wordWrap = false, const QString &text = QString());
// A named list view without frame; with scrollable false its scroll bars are off.
NuvListView *createListViewFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0,
                                bool scrollable = false);
// Gives the list view a one-row model (owned by the view) holding the item, and a field delegate
// that draws that row as an input field. A delegate passed in (a subclass) is used instead of a
// new one; the view owns it.
LMSComposeLineEditDelegate *createDelegateFunc(QListView *listView, QStandardItem *item,
                                               LMSComposeLineEditDelegate *delegate = nullptr);
// A named flat button without focus; the text and the icon path may be empty (the style sheet
// then draws it). A width or height of 0 is not fixed.
QPushButton *createButtonFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0,
                              const QString &text = QString(), const QString &iconPath = QString());

// A named option card (header, body, indicator set by the caller); a width or height of 0 is not fixed.
CustomedCard *createCustomCardFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0);
// A named switch, off; a width or height of 0 is not fixed.
ToggleButton *createToggleBtnFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0);
// A named read-only text browser without frame that shows plain text; a width or height of 0 or less
// is not fixed. The five last values are its contents margins (left, top, right, bottom) and its
// document margin; a negative value keeps Qt's own.
QTextBrowser *createTextBrowserFunc(QWidget *parent, const QString &objectName, int width = 0, int height = 0,
                                    int left = -1, int top = -1, int right = -1, int bottom = -1,
                                    int documentMargin = -1);

// Qt's item views hand a delegate only presses and releases: this hands it a mouse move or leave
// of the view's viewport too. A move over a child row (a lesson card) reaches the delegate as it
// is and answers true; anywhere else the delegate gets a leave and the answer is false. The
// viewport repaints, so the row left and the row entered both show it.
bool forwardHoverToDelegate(QAbstractItemView *view, QEvent *event);

} // namespace CommonViewUtils
