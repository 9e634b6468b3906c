/*
 * Widget helpers that give a widget a disabled look through its style sheet, measure and wrap text
 * in pixels, and size and place windows on their screen. The disabled look lives in dynamic
 * properties on the widget itself, so a change passes through property, class token, repolish and
 * callback in that order. Screen questions go through one lookup with fallbacks, and line
 * questions through one wrapping routine, so counting and eliding agree. The main window pointer
 * is shared without a lock and widgets are touched directly, so call these from the GUI thread.
 */
#include "nuvutilswidgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <QWindow>

namespace {

// Separate from Qt's own enabled state: the widget only looks disabled and still receives its
// events, so handlers have to ask isCustomedDisabled.
const char kCustomedDisabledProperty[] = "customedDisabled";
const char kClassProperty[] = "class";
// Set when the kit had to create the "class" property itself (from the class name).
const char kClassAddedProperty[] = "customedDisabledClassAdded";
const QString kDisabledToken = QStringLiteral("disabled");

void setDisabledClassToken(QWidget *widget, bool disabled)
{
    const QVariant current = widget->property(kClassProperty);
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    // Without a "class" property the style sheet matches class selectors against the class name;
    // keep that name in the list so `.ClassName` selectors still match.
    QStringList tokens = current.isValid() ? current.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                           : QStringList(className);
    // Removed before it may be added again, so disabling twice leaves one token.
    tokens.removeAll(kDisabledToken);
    if (disabled) {
        // Marks that the property did not exist before, so that enabling can take it away again. A
        // plain QLabel goes from no property to "QLabel disabled".
        if (!current.isValid())
            widget->setProperty(kClassAddedProperty, true);
        tokens.append(kDisabledToken);
        widget->setProperty(kClassProperty, tokens.join(QLatin1Char(' ')));
        return;
    }
    // Undoes that step only when nothing but the class name is left; tokens added by other code in
    // the meantime keep the property alive.
    if (widget->property(kClassAddedProperty).toBool() && tokens == QStringList(className)) {
        // Setting an invalid QVariant removes a dynamic property altogether.
        widget->setProperty(kClassAddedProperty, QVariant());
        widget->setProperty(kClassProperty, QVariant());
        return;
    }
    if (current.isValid())
        widget->setProperty(kClassProperty, tokens.join(QLatin1Char(' ')));
}

// A QPointer turns null when the window is deleted, so readers get null and not a dangling
// pointer; they must check for it.
QPointer<QWidget> &settledMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// Tries the native window's screen, then the screen under the widget's centre, then the primary
// one. The result can still be null when no screen is connected, so callers test it.
QScreen *screenOf(const QWidget *widget)
{
    if (widget) {
        if (const QWidget *top = widget->window()) {
            // The handle is null until the native window has been created, which is why a widget
            // not yet shown falls through to the position test.
            if (const QWindow *handle = top->windowHandle()) {
                if (QScreen *screen = handle->screen())
                    return screen;
            }
        }
        if (QScreen *screen = QGuiApplication::screenAt(widget->mapToGlobal(widget->rect().center())))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The lines of the text word-wrapped to the width: start and length of each, in order.
QVector<QPair<int, int>> wrappedLines(const QString &text, const QFont &font, int width)
{
    QVector<QPair<int, int>> lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it must be set before the start and
        // length are read and before the next line is created.
        line.setLineWidth(qMax(1, width));
        lines.append(qMakePair(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // Guarantees at least one entry, so callers can rely on a first line even when there is no
    // text.
    if (lines.isEmpty())
        lines.append(qMakePair(0, 0));
    return lines;
}

} // namespace

namespace NuvUtils {

void setCustomedDisabled(QWidget *widget, bool disabled)
{
    if (!widget)
        return;
    // Set before the repolish, so that style rules that test the property see the new value.
    widget->setProperty(kCustomedDisabledProperty, disabled);
    setDisabledClassToken(widget, disabled);
    repolish(widget);
    // Runs last, when flag and look are up to date, and on every call, even one that changes
    // nothing.
    const QVariant callback = widget->property(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY);
    if (callback.canConvert<std::function<void()>>()) {
        const auto function = callback.value<std::function<void()>>();
        // Calling an empty std::function would throw.
        if (function)
            function();
    }
}

bool isCustomedDisabled(const QWidget *widget)
{
    return widget && widget->property(kCustomedDisabledProperty).toBool();
}

void repolish(QWidget *widget)
{
    if (!widget)
        return;
    // Style sheet rules that depend on a property are not evaluated again when it changes; taking
    // the style off and putting it back forces that.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void styleBold(QWidget *widget)
{
    if (!widget)
        return;
    // Starts from the current font, so family and size stay as they are.
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QPair<QString, int> elidedTextToPixelLength(const QWidget *widget, const QString &text, int maxWidth,
                                            Qt::TextElideMode mode)
{
    // Without a widget the application's font is measured, which may differ from the font the text
    // is finally drawn in.
    const QFontMetrics metrics = widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
    const QString elided = metrics.elidedText(text, mode, qMax(0, maxWidth));
    // The width belongs to the shortened text, not to the original.
    return qMakePair(elided, metrics.horizontalAdvance(elided));
}

QString getMessageBoxTitle(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return qtTrId("ID_Information");
    case QMessageBox::Warning:
        return qtTrId("ID_Warning");
    case QMessageBox::Critical:
        return qtTrId("ID_Error");
    case QMessageBox::Question:
        return qtTrId("ID_Question");
    case QMessageBox::NoIcon:
        break;
    }
    return QString();
}

QString getMessageBoxTitle(int icon)
{
    // The icon values run from 0 to 4 without gaps, so a range test is enough to make the cast
    // below valid.
    if (icon < QMessageBox::NoIcon || icon > QMessageBox::Question)
        return QString();
    return getMessageBoxTitle(static_cast<QMessageBox::Icon>(icon));
}

QWidget *getSettledMainWindow()
{
    return settledMainWindow().data();
}

void setSettledMainWindow(QWidget *window)
{
    settledMainWindow() = window;
}

QWidget *getTopLevelParentWidget(QWidget *widget)
{
    return widget ? widget->window() : nullptr;
}

qreal screenDeviceRatio(const QWidget *widget)
{
    const QScreen *screen = screenOf(widget);
    return screen ? screen->devicePixelRatio() : qreal(1.0);
}

void resizeDialogSizeInScreen(QWidget *window, int width, int height, QScreen *screen, bool centre)
{
    if (!window)
        return;
    if (!screen)
        screen = screenOf(window);
    QSize size(qMax(0, width), qMax(0, height));
    // The available area leaves out task bars and docks. A request for 1200x900 where 1024x740 is
    // available gives 1024x740.
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
    if (centre && screen) {
        // Asks the window for its size again, because its minimum or maximum size may have
        // overruled the resize.
        QRect geometry(QPoint(0, 0), window->size());
        geometry.moveCenter(screen->availableGeometry().center());
        window->move(geometry.topLeft());
    }
}

void moveWidgetCenterInScreen(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    // Includes the window frame, since move() places the frame's corner and not that of the
    // content.
    QRect geometry(QPoint(0, 0), window->frameGeometry().size());
    geometry.moveCenter(screen->availableGeometry().center());
    window->move(geometry.topLeft());
}

int getTextPixelLength(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int calculateLineWidth(const QString &text, const QFont &font)
{
    return getTextPixelLength(text, font);
}

int calculateLineCount(const QString &text, const QFont &font, int width)
{
    return wrappedLines(text, font, width).size();
}

QStringList elideTextToXLines(const QString &text, int maxLines, int width, const QFont &font)
{
    const QVector<QPair<int, int>> lines = wrappedLines(text, font, width);
    // A maxLines of 0 or less still yields one line.
    const int kept = qMin(lines.size(), qMax(1, maxLines));
    QStringList result;
    for (int i = 0; i < kept; ++i) {
        const bool last = i == kept - 1;
        // When five lines are wrapped and two are kept, the second holds everything from its start
        // to the end of the text, cut to the width with an ellipsis.
        if (last && lines.size() > kept) {
            // The rest of the text no longer fits: it ends this line, elided.
            const QString rest = text.mid(lines.at(i).first);
            result.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, qMax(1, width)));
        } else {
            // Drops the blank at which the line was wrapped.
            result.append(text.mid(lines.at(i).first, lines.at(i).second).trimmed());
        }
    }
    return result;
}

} // namespace NuvUtils
