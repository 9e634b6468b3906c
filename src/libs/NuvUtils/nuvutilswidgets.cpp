#include "nuvutilswidgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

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
    tokens.removeAll(kDisabledToken);
    if (disabled) {
        if (!current.isValid())
            widget->setProperty(kClassAddedProperty, true);
        tokens.append(kDisabledToken);
        widget->setProperty(kClassProperty, tokens.join(QLatin1Char(' ')));
        return;
    }
    if (widget->property(kClassAddedProperty).toBool() && tokens == QStringList(className)) {
        widget->setProperty(kClassAddedProperty, QVariant());
        widget->setProperty(kClassProperty, QVariant());
        return;
    }
    if (current.isValid())
        widget->setProperty(kClassProperty, tokens.join(QLatin1Char(' ')));
}

} // namespace

namespace NuvUtils {

void setCustomedDisabled(QWidget *widget, bool disabled)
{
    if (!widget)
        return;
    widget->setProperty(kCustomedDisabledProperty, disabled);
    setDisabledClassToken(widget, disabled);
    repolish(widget);
    const QVariant callback = widget->property(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY);
    if (callback.canConvert<std::function<void()>>()) {
        const auto function = callback.value<std::function<void()>>();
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
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void styleBold(QWidget *widget)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QPair<QString, int> elidedTextToPixelLength(const QWidget *widget, const QString &text, int maxWidth,
                                            Qt::TextElideMode mode)
{
    const QFontMetrics metrics = widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
    const QString elided = metrics.elidedText(text, mode, qMax(0, maxWidth));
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
    if (icon < QMessageBox::NoIcon || icon > QMessageBox::Question)
        return QString();
    return getMessageBoxTitle(static_cast<QMessageBox::Icon>(icon));
}

} // namespace NuvUtils
