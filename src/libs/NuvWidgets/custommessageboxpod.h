#pragma once

#include <QString>
#include <QVector>

// Extra buttons of a message box: each entry of m_buttons (a NuvMessageBox::StandardButton value)
// is shown with the text at the same index of m_buttonTexts (an empty text keeps the standard
// one); the entry whose m_rightFlags value is true is the box's right-hand button. m_tipText and
// m_detailText, when not empty, are shown as plain text under the message.
struct CustomMessageBoxPod
{
    CustomMessageBoxPod() = default;
    CustomMessageBoxPod(const QString &tipText, const QString &detailText, const QVector<int> &buttons,
                        const QVector<QString> &buttonTexts, const QVector<bool> &rightFlags)
        : m_tipText(tipText)
        , m_detailText(detailText)
        , m_buttons(buttons)
        , m_buttonTexts(buttonTexts)
        , m_rightFlags(rightFlags)
    {
    }

    QString m_tipText;
    QString m_detailText;
    QVector<int> m_buttons;
    QVector<QString> m_buttonTexts;
    QVector<bool> m_rightFlags;
};
