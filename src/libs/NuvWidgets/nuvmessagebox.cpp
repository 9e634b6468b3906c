/*
 * Builds a frameless message box in its constructor: the standard button flags and the custom
 * record are merged into one ordered list, the layout is made, and a push button is added for each
 * entry. A press emits buttonClicked and then finishes the box through done(), whose value exec()
 * returns. exec() and open() go through NuvModal, which calls Qt's own versions. m_finished,
 * cleared on show and set by done(), keeps a press from finishing the box a second time.
 */
#include "nuvmessagebox.h"

#include "nuvmodal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Buttons that turn a question down stand on the left, the others after them.
const QList<QMessageBox::StandardButton> kButtonOrder = {
    QMessageBox::Cancel, QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Abort, QMessageBox::Close,
    QMessageBox::Discard, QMessageBox::Ignore, QMessageBox::Help, QMessageBox::Reset,
    QMessageBox::RestoreDefaults, QMessageBox::Retry, QMessageBox::Apply, QMessageBox::Open,
    QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::SaveAll, QMessageBox::Save, QMessageBox::Ok,
};

// Gives an empty string for a value outside the standard set, so a custom button with such a value
// has to bring its own text.
QString standardText(QMessageBox::StandardButton which)
{
    switch (which) {
    case QMessageBox::Ok: return NuvMessageBox::tr("OK");
    case QMessageBox::Save: return NuvMessageBox::tr("Save");
    case QMessageBox::SaveAll: return NuvMessageBox::tr("Save All");
    case QMessageBox::Open: return NuvMessageBox::tr("Open");
    case QMessageBox::Yes: return NuvMessageBox::tr("Yes");
    case QMessageBox::YesToAll: return NuvMessageBox::tr("Yes to All");
    case QMessageBox::No: return NuvMessageBox::tr("No");
    case QMessageBox::NoToAll: return NuvMessageBox::tr("No to All");
    case QMessageBox::Abort: return NuvMessageBox::tr("Abort");
    case QMessageBox::Retry: return NuvMessageBox::tr("Retry");
    case QMessageBox::Ignore: return NuvMessageBox::tr("Ignore");
    case QMessageBox::Close: return NuvMessageBox::tr("Close");
    case QMessageBox::Cancel: return NuvMessageBox::tr("Cancel");
    case QMessageBox::Discard: return NuvMessageBox::tr("Discard");
    case QMessageBox::Help: return NuvMessageBox::tr("Help");
    case QMessageBox::Apply: return NuvMessageBox::tr("Apply");
    case QMessageBox::Reset: return NuvMessageBox::tr("Reset");
    case QMessageBox::RestoreDefaults: return NuvMessageBox::tr("Restore Defaults");
    default: return QString();
    }
}

// The sheet finds the labels and the close button by object name and the right button by its
// rightButton property, so these must match what buildLayout() and addButton() set.
QString themeStyleSheet(NuvMessageBox::Theme theme)
{
    const QString accent = QStringLiteral("#009265");
    const QString background = theme == NuvMessageBox::EnThemeLight ? QStringLiteral("#ffffff")
                                                                      : QStringLiteral("#f5f6f7");
    return QStringLiteral("NuvMessageBox { background: %1; border: 1px solid #dcdcdc; border-radius: 6px; }"
                          "QLabel#messageBoxTitle { color: #232323; font-size: 16px; font-weight: bold; }"
                          "QLabel#messageBoxText { color: #232323; font-size: 14px; }"
                          "QLabel#messageBoxTip { color: #8c8c8c; font-size: 12px; }"
                          "QPushButton { min-width: 72px; min-height: 30px; border-radius: 4px;"
                          " border: 1px solid %2; color: %2; background: white; }"
                          "QPushButton[rightButton=\"true\"] { color: white; background: %2; }"
                          "QPushButton#messageBoxClose { min-width: 20px; min-height: 20px; border: none; }")
        .arg(background, accent);
}

QLabel *makePlainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts may come from a server: never interpret them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setObjectName(objectName);
    return label;
}

} // namespace

NuvMessageBox::NuvMessageBox(QWidget *parent, Theme theme, const QString &title, const QString &text,
                             StandardButtons buttons, StandardButton defaultButton,
                             const QSharedPointer<CustomMessageBoxPod> &custom)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_theme(theme)
    , m_title(title)
    , m_text(text)
    , m_defaultButton(defaultButton)
    , m_custom(custom)
{
    // Registered under the name written in the signal's signature, which is the name a queued
    // connection looks up.
    qRegisterMetaType<NuvMessageBox::StandardButton>("NuvMessageBox::StandardButton");
    setObjectName(QStringLiteral("NuvMessageBox"));
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("theme", static_cast<int>(theme));
    setStyleSheet(themeStyleSheet(theme));

    // Walking kButtonOrder rather than the flags fixes the order from left to right: Ok | Cancel
    // gives Cancel, Ok.
    QList<StandardButton> order;
    for (StandardButton which : kButtonOrder) {
        if (buttons.testFlag(which))
            order.append(which);
    }
    // Runs parallel to order, so each removal, append and move below is done on both lists.
    QList<QString> texts;
    int rightIndex = -1;
    for (StandardButton which : qAsConst(order))
        texts.append(standardText(which));
    if (m_custom) {
        for (int i = 0; i < m_custom->m_buttons.size(); ++i) {
            const auto which = static_cast<StandardButton>(m_custom->m_buttons.at(i));
            const int existing = order.indexOf(which);
            // A custom button with the value of a standard one replaces it and moves to the end,
            // so that value does not appear twice.
            if (existing >= 0) {
                order.removeAt(existing);
                texts.removeAt(existing);
            }
            // value(i) is empty when there are fewer texts than buttons; the standard text then
            // stands in.
            const QString customText = m_custom->m_buttonTexts.value(i);
            order.append(which);
            texts.append(customText.isEmpty() ? standardText(which) : customText);
        }
        // The flag list may be shorter or longer than the button list. When several flags are set,
        // the last one wins.
        for (int i = 0; i < m_custom->m_rightFlags.size() && i < m_custom->m_buttons.size(); ++i) {
            if (m_custom->m_rightFlags.at(i))
                rightIndex = order.indexOf(static_cast<StandardButton>(m_custom->m_buttons.at(i)));
        }
    }
    // Without a flag the last button becomes the right one. With no buttons the index stays -1 and
    // nothing is moved.
    if (rightIndex < 0)
        rightIndex = order.size() - 1;
    // Example: Ok | Cancel with custom Save (flagged) and Open gives Cancel, Ok, Save, Open; index
    // 2 goes to the end, which leaves Cancel, Ok, Open, Save.
    if (rightIndex >= 0 && rightIndex != order.size() - 1) {
        order.append(order.takeAt(rightIndex));
        texts.append(texts.takeAt(rightIndex));
    }

    // The button row must exist before addButton() looks it up by name.
    buildLayout();
    for (int i = 0; i < order.size(); ++i)
        addButton(order.at(i), texts.at(i), i == order.size() - 1);
}

NuvMessageBox::~NuvMessageBox() = default;

void NuvMessageBox::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 16, 16, 20);
    root->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    m_titleLabel = makePlainLabel(m_title, QStringLiteral("messageBoxTitle"), this);
    titleRow->addWidget(m_titleLabel, 1);
    auto *closeButton = new QPushButton(QStringLiteral("\u00d7"), this);
    closeButton->setObjectName(QStringLiteral("messageBoxClose"));
    // Without autoDefault and focus, neither Enter nor Tab lands on the close button.
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::NoFocus);
    // reject() ends the box with 0 (NoButton) and without buttonClicked.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(closeButton, 0, Qt::AlignTop);
    root->addLayout(titleRow);

    m_textLabel = makePlainLabel(m_text, QStringLiteral("messageBoxText"), this);
    // A word-wrapped label may shrink to a narrow column; the minimum keeps the lines readable.
    m_textLabel->setMinimumWidth(280);
    root->addWidget(m_textLabel);
    if (m_custom) {
        for (const QString &extra : {m_custom->m_tipText, m_custom->m_detailText}) {
            if (!extra.isEmpty())
                root->addWidget(makePlainLabel(extra, QStringLiteral("messageBoxTip"), this));
        }
    }

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("messageBoxButtons"));
    buttonRow->setSpacing(12);
    // The stretch comes first and takes the free width, which pushes the buttons to the right.
    buttonRow->addStretch(1);
    root->addLayout(buttonRow);
}

void NuvMessageBox::addButton(StandardButton which, const QString &text, bool right)
{
    auto *buttonRow = findChild<QHBoxLayout *>(QStringLiteral("messageBoxButtons"));
    auto *button = new QPushButton(text, this);
    // The value is written in hexadecimal: Ok (0x400) becomes messageBoxButton_400.
    button->setObjectName(QStringLiteral("messageBoxButton_%1").arg(static_cast<int>(which), 0, 16));
    button->setProperty("rightButton", right);
    // With autoDefault on, a focused button would take over as the default, and Enter would press
    // it instead of m_defaultButton.
    button->setAutoDefault(false);
    if (which == m_defaultButton) {
        button->setDefault(true);
        button->setFocus();
    }
    connect(button, &QPushButton::clicked, this, [this, which] { onButtonPressed(which); });
    if (buttonRow)
        buttonRow->addWidget(button);
    m_buttons.append(ButtonEntry{which, button, right});
}

// The signal goes out first, so handlers run before the box finishes itself. With Ok pressed,
// done() then gets 0x400.
void NuvMessageBox::onButtonPressed(StandardButton which)
{
    QPointer<NuvMessageBox> self(this);
    emit buttonClicked(which);
    // A handler may have closed or deleted the box already.
    if (self && !m_finished)
        done(static_cast<int>(which));
}

NuvMessageBox::Theme NuvMessageBox::theme() const
{
    return m_theme;
}

QString NuvMessageBox::title() const
{
    return m_title;
}

QString NuvMessageBox::text() const
{
    return m_text;
}

NuvMessageBox::StandardButton NuvMessageBox::defaultButton() const
{
    return m_defaultButton;
}

QSharedPointer<CustomMessageBoxPod> NuvMessageBox::customPod() const
{
    return m_custom;
}

QList<NuvMessageBox::StandardButton> NuvMessageBox::buttons() const
{
    QList<StandardButton> result;
    for (const ButtonEntry &entry : m_buttons)
        result.append(entry.m_which);
    return result;
}

// NuvModal::answer() uses this to find the button to click; on null it finishes the box through
// done() instead.
QAbstractButton *NuvMessageBox::button(StandardButton which) const
{
    for (const ButtonEntry &entry : m_buttons) {
        if (entry.m_which == which)
            return entry.m_button;
    }
    return nullptr;
}

QString NuvMessageBox::buttonText(StandardButton which) const
{
    QAbstractButton *found = button(which);
    return found ? found->text() : QString();
}

bool NuvMessageBox::isRightButton(StandardButton which) const
{
    for (const ButtonEntry &entry : m_buttons) {
        if (entry.m_which == which)
            return entry.m_right;
    }
    return false;
}

// NuvModal::exec() calls QDialog::exec() by its qualified name for this class; a virtual call
// would come straight back here.
int NuvMessageBox::exec()
{
    return NuvModal::exec(this);
}

void NuvMessageBox::open()
{
    NuvModal::open(this);
}

// Set before the base call, because QDialog::done() emits finished and its handlers may run
// further code on the box.
void NuvMessageBox::done(int result)
{
    m_finished = true;
    QDialog::done(result);
}

void NuvMessageBox::prepareToShow()
{
}

void NuvMessageBox::showEvent(QShowEvent *event)
{
    // A box that is shown again must accept a button press again.
    m_finished = false;
    // Only the first show prepares the box, so a derived class adds its widgets once. adjustSize()
    // follows so that they count in the size.
    if (!m_prepared) {
        m_prepared = true;
        prepareToShow();
        adjustSize();
    }
    QDialog::showEvent(event);
}
