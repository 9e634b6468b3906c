#pragma once

#include <QString>

class NuvListView;
class QAbstractItemView;
class QAbstractScrollArea;
class QEvent;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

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

// Qt's item views hand a delegate only presses and releases: this hands it a mouse move or leave
// of the view's viewport too. A move over a child row (a lesson card) reaches the delegate as it
// is and answers true; anywhere else the delegate gets a leave and the answer is false. The
// viewport repaints, so the row left and the row entered both show it.
bool forwardHoverToDelegate(QAbstractItemView *view, QEvent *event);

} // namespace CommonViewUtils
