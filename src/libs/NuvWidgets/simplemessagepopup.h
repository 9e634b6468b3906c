#pragma once

#include <QWidget>

class QLabel;

// A short message shown over a widget for a while (a toast), as plain text; it deletes itself.
class SimpleMessagePopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 2000;

    // Shows the text centred over the parent's window (the screen when there is no parent) for the
    // duration; position 0 centres it, 1 puts it near the top, 2 near the bottom.
    static SimpleMessagePopup *popupSimpleMessage(const QString &text, QWidget *parent, int position = 0);
    static SimpleMessagePopup *popupSimpleMessage(const QString &text, int durationMs, QWidget *parent,
                                                  int position = 0);

    QString text() const;
    int durationMs() const;

private:
    SimpleMessagePopup(const QString &text, int durationMs, QWidget *parent);
    void placeOver(int position);

    QLabel *m_label = nullptr;
    int m_durationMs = kDefaultDurationMs;
};
