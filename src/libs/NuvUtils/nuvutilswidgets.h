#pragma once

#include <QMessageBox>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <functional>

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

} // namespace NuvUtils
