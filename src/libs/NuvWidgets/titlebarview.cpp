/*
 * Lays out a title and a row of buttons chosen by a bit mask, and reports clicks by button number.
 * The constructor does all the building and files each button in m_buttons. setSize and
 * setVisibility find their button there through titleButton, so a number the bar lacks is silently
 * ignored.
 */
#include "titlebarview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TitleBarView::TitleBarView(QWidget *parent, int leftMargin, int fontPixelSize, int buttonMask)
    : ICustomedTitleBar(parent)
{
    setObjectName(QStringLiteral("TitleBarView"));
    // A QWidget subclass needs this attribute to paint a background from a style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(leftMargin, 0, 0, 0);
    layout->setSpacing(0);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    // Zero or less keeps the font the label already has.
    if (fontPixelSize > 0) {
        QFont font = m_title->font();
        font.setPixelSize(fontPixelSize);
        m_title->setFont(font);
    }
    layout->addWidget(m_title);
    // The stretch takes the free width and so pushes the buttons to the right edge.
    layout->addStretch(1);

    struct ButtonDef
    {
        int m_number;
        const char *m_objectName;
        QString m_text;
    };
    // The order of this list is the order on screen from left to right, whatever the button
    // numbers are.
    const QList<ButtonDef> definitions = {
        {EnMenuButton, "titleBarMenu", QStringLiteral("\u2261")},
        {EnMinimizeButton, "titleBarMinimize", QStringLiteral("\u2013")},
        {EnMaximizeButton, "titleBarMaximize", QStringLiteral("\u25a1")},
        {EnCloseButton, "titleBarClose", QStringLiteral("\u00d7")},
    };
    for (const ButtonDef &entry : definitions) {
        // A mask of 5 (binary 101) lets the numbers 0 and 2 through and skips 1.
        if (!(buttonMask & (1 << entry.m_number)))
            continue;
        auto *button = new QPushButton(entry.m_text, this);
        button->setObjectName(QString::fromLatin1(entry.m_objectName));
        button->setFlat(true);
        // A click on the bar must not take the keyboard focus from the window's contents.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(30, 24);
        // Copied for the lambda, because entry refers to a list that is gone once the constructor
        // returns.
        const int number = entry.m_number;
        connect(button, &QPushButton::clicked, this, [this, number] { emit signalBtnClicked(number, QVariant()); });
        layout->addWidget(button);
        // The bar owns the button as its parent; the map only holds a pointer for lookup.
        m_buttons.insert(number, button);
    }
}

TitleBarView::~TitleBarView() = default;

void TitleBarView::setTitleText(const QString &text)
{
    m_title->setText(text);
}

QString TitleBarView::titleText() const
{
    return m_title->text();
}

void TitleBarView::setSize(int button, int width, int height)
{
    // Replaces the fixed 30 by 24 size from the constructor.
    if (QPushButton *found = titleButton(button))
        found->setFixedSize(width, height);
}

void TitleBarView::setVisibility(int button, bool visible)
{
    if (QPushButton *found = titleButton(button))
        found->setVisible(visible);
}

QPushButton *TitleBarView::titleButton(int button) const
{
    return m_buttons.value(button, nullptr);
}
