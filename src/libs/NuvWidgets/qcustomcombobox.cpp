/*
 * Extends QComboBox with a style name, a flat popup, a minimum popup width and opening by a click
 * on the line edit. The style name is kept only in a dynamic property, where style sheets and
 * customStyleName both read it.
 */
#include "qcustomcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

QCustomComboBox::QCustomComboBox(QWidget *parent, bool flatPopup)
    : QComboBox(parent)
    , m_flatPopup(flatPopup)
{
}

QCustomComboBox::~QCustomComboBox() = default;

const char *QCustomComboBox::styleProperty()
{
    return "customStyleProperty";
}

void QCustomComboBox::customStyleProperty(const QString &styleName, bool repolishNow)
{
    setProperty(styleProperty(), styleName);
    // Changing a dynamic property does not restyle a widget by itself; the style sheet's property
    // selectors are matched again on a repolish.
    if (repolishNow) {
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
}

QString QCustomComboBox::customStyleName() const
{
    return property(styleProperty()).toString();
}

void QCustomComboBox::customPopupWidgetStyle()
{
    // Has an effect only in a box constructed with flatPopup.
    if (!m_flatPopup || !view())
        return;
    view()->setFrameShape(QFrame::NoFrame);
    view()->setProperty(styleProperty(), QStringLiteral("IM_ComboBoxPopup"));
}

void QCustomComboBox::setEnableClickLineEdit(bool enable)
{
    m_clickLineEdit = enable;
    // The box must be editable before this call: without a line edit only the flag is kept, and no
    // filter is installed.
    if (lineEdit()) {
        if (enable)
            lineEdit()->installEventFilter(this);
        else
            lineEdit()->removeEventFilter(this);
    }
}

void QCustomComboBox::setPopupWidth(int width)
{
    m_popupWidth = qMax(0, width);
}

void QCustomComboBox::showPopup()
{
    QComboBox::showPopup();
    // The popup's frame is the view's window; it is sized by the base, so widen it afterwards.
    if (m_popupWidth > 0 && view() && view()->window() != window()) {
        // The window test above keeps the box's own window from being resized. With a box 120
        // wide, a popup width of 200 gives 200, and one of 80 gives 120.
        QWidget *popup = view()->window();
        popup->resize(qMax(m_popupWidth, width()), popup->height());
    }
}

bool QCustomComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid only for a mouse event.
    if (m_clickLineEdit && watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled()) {
        showPopup();
        // The release is consumed, so the line edit does not handle it too.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
