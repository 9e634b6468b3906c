/*
 * Pairs a text button with a small close button that sits in the row or floats over the corner. In
 * floating mode an event filter on both buttons keeps a hover flag for each and shows the close
 * button while either is set and m_closeEnabled allows it. Show and resize events put it back in
 * its corner. In row mode its visibility comes from setCloseButtonEnabled alone.
 */
#include "cselectbutton.h"

#include "NuvUtils/globalstyle.h"
#include "toolbuttonwraper.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace {

constexpr int kTextWidth = 165;

// A button reads "&" as the mark of a shortcut letter; the text is shown as it is, so "&" is doubled.
QString asButtonText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

} // namespace

CSelectButton::CSelectButton(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    auto *layout = new QHBoxLayout(this);
    // The margins keep the main button 6 pixels away from the top and right edges, so the close
    // button placed in the corner juts out beyond it instead of lying wholly on top.
    if (m_mode == CloseButtonFloating)
        layout->setContentsMargins(0, 6, 6, 0);
    else
        layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_mainButton = new ToolButtonWraper(this);
    m_mainButton->setMouseTracking(true);
    GlobalStyle::getInstance()->applyCurrentStyle(m_mainButton, QStringLiteral("QToolButton_CSelectButton"), false);
    m_mainButton->setMaximumWidth(185);
    m_mainButton->setFixedHeight(30);
    layout->addWidget(m_mainButton);

    m_closeButton = new ToolButtonWraper(this);
    m_closeButton->setMouseTracking(true);
    m_closeButton->setFixedSize(16, 16);
    GlobalStyle::getInstance()->applyCurrentStyle(m_closeButton, QStringLiteral("QToolButton_CSelectButtonClose"),
                                                  false);
    // In floating mode the close button stays out of the layout, so it takes no room and can be
    // moved freely.
    if (m_mode == CloseButtonInRow)
        layout->addWidget(m_closeButton);
    m_closeButton->hide();

    connect(m_mainButton, &QToolButton::clicked, this, &CSelectButton::clickedButton);
    connect(m_closeButton, &QToolButton::clicked, this, &CSelectButton::clickedCloseButton);
    // Enter, leave and focus events go to the child under the pointer or with the focus, not to
    // this widget, hence a filter on each button.
    m_mainButton->installEventFilter(this);
    m_closeButton->installEventFilter(this);
    setMouseTracking(true);
}

CSelectButton::~CSelectButton() = default;

void CSelectButton::setText(const QString &text)
{
    if (text.isEmpty()) {
        m_mainButton->setText(asButtonText(m_defaultText));
        return;
    }
    // Eliding comes before doubling: the width is measured on the text as seen, and the cut cannot
    // split a doubled "&&".
    m_mainButton->setText(asButtonText(m_mainButton->fontMetrics().elidedText(text, Qt::ElideRight, kTextWidth)));
}

void CSelectButton::setDefaultText(const QString &text)
{
    m_defaultText = text;
    // Only an empty button takes the new default at once; a text already shown, an earlier default
    // included, stays until setText is called with an empty text.
    if (m_mainButton->text().isEmpty())
        m_mainButton->setText(asButtonText(m_defaultText));
}

void CSelectButton::setCloseButtonEnabled(bool enabled)
{
    setCloseButtonEnabled(enabled, enabled);
}

void CSelectButton::setCloseButtonEnabled(bool enabled, bool visible)
{
    // The two values act at different times: visible applies now, while enabled is read by the
    // event filter at the next hover change in floating mode. Passing true and false therefore
    // keeps the button hidden until the pointer arrives.
    m_closeEnabled = enabled;
    m_closeButton->setVisible(visible);
}

bool CSelectButton::eventFilter(QObject *watched, QEvent *event)
{
    if (m_mode == CloseButtonFloating && (watched == m_mainButton || watched == m_closeButton)) {
        // Picks the flag of the button that got the event, so one switch serves both.
        bool *hovered = watched == m_mainButton ? &m_mainHovered : &m_closeHovered;
        bool changed = false;
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
            *hovered = true;
            changed = true;
            break;
        case QEvent::FocusOut:
            // Focus moving between the two buttons (the close button takes it when it shows) is
            // not leaving them.
            if (QApplication::focusWidget() == m_mainButton || QApplication::focusWidget() == m_closeButton)
                break;
            *hovered = false;
            changed = true;
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            *hovered = false;
            changed = true;
            break;
        default:
            break;
        }
        if (changed) {
            if ((m_mainHovered || m_closeHovered) && m_closeEnabled) {
                m_closeButton->show();
                // While it holds the focus, the close button gets a FocusOut when focus goes
                // elsewhere, and the case above then clears its flag.
                m_closeButton->setFocus();
            } else {
                m_closeButton->hide();
            }
        }
    }
    // Events are only watched, not consumed, so both buttons still react to them as usual.
    return QWidget::eventFilter(watched, event);
}

void CSelectButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingCloseButton();
}

void CSelectButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeFloatingCloseButton();
}

void CSelectButton::placeFloatingCloseButton()
{
    if (m_mode != CloseButtonFloating)
        return;
    // Right-aligned at the top: in a widget 191 wide the 16-pixel button starts at 175. Raising it
    // keeps the main button from covering it where they overlap.
    m_closeButton->move(width() - m_closeButton->width(), 0);
    m_closeButton->raise();
}
