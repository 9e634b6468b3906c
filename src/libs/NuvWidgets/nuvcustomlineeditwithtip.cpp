/*
 * Lays a counter label and a clear button over the right end of a line edit and keeps the typed
 * text clear of them. Changes of text, size and enabled state go through updateTip or
 * updateRightButton, and both end in placeChildren, which works from the right edge inwards and
 * sets the text margins last.
 */
#include "nuvcustomlineeditwithtip.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int SidePadding = 12;
constexpr int Gap = 6;
// QLineEdit's own "no limit".
constexpr int UnlimitedLength = 32767;

} // namespace

NuvCustomLineEditWithTip::NuvCustomLineEditWithTip(QWidget *parent)
    : NuvCustomLineEdit(parent)
    , IOpacityWhenDisabledMixin(this)
{
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("lineEditTip"));
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Clicks on the counter reach the field beneath it.
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_rightButton = new QToolButton(this);
    m_rightButton->setObjectName(QStringLiteral("lineEditRightButton"));
    m_rightButton->setCursor(Qt::PointingHandCursor);
    m_rightButton->setFocusPolicy(Qt::NoFocus);
    m_rightButton->setAutoRaise(true);
    m_rightButton->setIconSize(QSize(16, 16));
    m_rightButton->setFixedSize(16, 16);
    m_rightButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_rightButton->hide();
    // clear() emits textChanged, so the counter is reset and the button hidden before
    // signalRightButtonClicked goes out. setFocus() covers a click made while the field had no
    // focus.
    connect(m_rightButton, &QToolButton::clicked, this, [this] {
        clear();
        setFocus();
        emit signalRightButtonClicked();
    });

    connect(this, &QLineEdit::textChanged, this, [this] {
        updateTip();
        updateRightButton();
    });
    updateTip();
}

NuvCustomLineEditWithTip::~NuvCustomLineEditWithTip() = default;

void NuvCustomLineEditWithTip::setRightButtonEnabled(bool enabled)
{
    m_rightButtonEnabled = enabled;
    updateRightButton();
}

void NuvCustomLineEditWithTip::setRightButtonIcon(const QString &iconPath, int width, int height)
{
    m_rightButton->setIcon(QIcon(iconPath));
    m_rightButton->setIconSize(QSize(width, height));
    m_rightButton->setFixedSize(width, height);
    placeChildren();
}

void NuvCustomLineEditWithTip::setEditable(bool editable)
{
    setReadOnly(!editable);
    updateRightButton();
}

bool NuvCustomLineEditWithTip::isEditable() const
{
    return !isReadOnly();
}

QString NuvCustomLineEditWithTip::tipText() const
{
    return m_tip->text();
}

void NuvCustomLineEditWithTip::resizeEvent(QResizeEvent *event)
{
    NuvCustomLineEdit::resizeEvent(event);
    // The maximum length may have changed since (QLineEdit tells no change of it).
    updateTip();
}

void NuvCustomLineEditWithTip::showEvent(QShowEvent *event)
{
    NuvCustomLineEdit::showEvent(event);
    updateTip();
}

void NuvCustomLineEditWithTip::changeEvent(QEvent *event)
{
    NuvCustomLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        applyOpacity();
        updateRightButton();
    }
}

void NuvCustomLineEditWithTip::updateTip()
{
    // The counter only means something against a real limit.
    m_tip->setText(maxLength() < UnlimitedLength
                       ? QStringLiteral("%1/%2").arg(text().length()).arg(maxLength())
                       : QString());
    placeChildren();
}

void NuvCustomLineEditWithTip::updateRightButton()
{
    m_rightButton->setVisible(m_rightButtonEnabled && isEnabled() && !isReadOnly() && !text().isEmpty());
    placeChildren();
}

void NuvCustomLineEditWithTip::placeChildren()
{
    int right = width() - SidePadding;
    // isVisibleTo() tells whether the button would show along with the field. isVisible() is false
    // while the field itself is hidden, and the button would then get no room.
    if (m_rightButton->isVisibleTo(this)) {
        const QSize size = m_rightButton->size();
        m_rightButton->move(right - size.width(), (height() - size.height()) / 2);
        right -= size.width() + Gap;
    }
    const int tipWidth = m_tip->text().isEmpty() ? 0 : m_tip->fontMetrics().horizontalAdvance(m_tip->text()) + 2;
    m_tip->setGeometry(right - tipWidth, 0, tipWidth, height());
    if (tipWidth > 0)
        right -= tipWidth + Gap;
    // In a field 200 wide with a 16-wide button and a 32-wide tip, right goes 188, 166, 128; the
    // button sits at 172, the tip at 134, and the right margin is 200 - 128 - 6 = 66, so the text
    // ends where the tip starts. With neither of them the margin is 6.
    setTextMargins(SidePadding - 2, 0, width() - right - SidePadding / 2, 0);
}
