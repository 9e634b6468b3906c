#pragma once

#include <QMessageBox>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QFont;
class QScreen;
class QWidget;

// A widget may carry, under this dynamic property, a std::function<void()> that the kit runs after
// the widget's custom-disabled state changed (forms refresh the hover cursor with it).
#define NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY "customDisableCallbackPropertyKey"

Q_DECLARE_METATYPE(std::function<void()>)

// Widget helpers of the general NuvUtils namespace (included by nuvutils.h).
namespace NuvUtils {

// Custom-disabled: the control keeps Qt's enabled state (it still gets clicks and hovers) but
// looks disabled and its handlers ignore it. The mark is the bool property "customedDisabled";
// the token "disabled" is added to the widget's "class" property, so a style sheet selects the look
// with `#name.disabled`. The callback under NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY runs after a change.
void setCustomedDisabled(QWidget *widget, bool disabled);
bool isCustomedDisabled(const QWidget *widget);

// Applies the style (sheet) again, after a property the style sheet selects on has changed.
void repolish(QWidget *widget);
// Makes the widget's font bold.
void styleBold(QWidget *widget);

// The text elided to the width in the widget's font, and the width of that text in pixels.
QPair<QString, int> elidedTextToPixelLength(const QWidget *widget, const QString &text, int maxWidth,
                                            Qt::TextElideMode mode = Qt::ElideRight);

// The title of a message box for its kind of message.
QString getMessageBoxTitle(QMessageBox::Icon icon);
QString getMessageBoxTitle(int icon);

// Windows ------------------------------------------------------------------------------------

// The client's main window, the parent of windows that belong to no page. The host names it;
// null while it has named none (or it is gone).
QWidget *getSettledMainWindow();
void setSettledMainWindow(QWidget *window);
// The top-level window that holds the widget (the widget itself when it is one); null for null.
QWidget *getTopLevelParentWidget(QWidget *widget);
// The device pixel ratio of the screen the widget is on (of the primary screen without widget).
qreal screenDeviceRatio(const QWidget *widget);
// Resizes the window to the size, made smaller where the screen's available area is smaller.
// The screen is the given one, else the window's, else the primary one. With centre the window
// is also centred on that screen.
void resizeDialogSizeInScreen(QWidget *window, int width, int height, QScreen *screen = nullptr,
                              bool centre = false);
// Centres the window on the available area of its screen.
void moveWidgetCenterInScreen(QWidget *window);

// Text measures ------------------------------------------------------------------------------

// The width in pixels of the text on one line in the font.
int getTextPixelLength(const QString &text, const QFont &font);
int calculateLineWidth(const QString &text, const QFont &font);
// The number of lines the text takes when word-wrapped to the width (at least 1).
int calculateLineCount(const QString &text, const QFont &font, int width);
// The text word-wrapped to the width, at most maxLines lines; the last line is elided when the
// text needs more. An empty text gives one empty line.
QStringList elideTextToXLines(const QString &text, int maxLines, int width, const QFont &font);

} // namespace NuvUtils
