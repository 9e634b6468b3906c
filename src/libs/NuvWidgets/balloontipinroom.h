#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A short note in a bubble (a toast) that closes and deletes itself after kShowMs. It is a
// frameless window of its own, centred over its parent's window (the screen without a parent),
// so that it outlives the dialog that asked for it closing at once.
class BalloonTipInRoom : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;

    explicit BalloonTipInRoom(QWidget *parent = nullptr);
    ~BalloonTipInRoom() override;

    // Rich text is refused: text from the server or a user must never be read as markup.
    void setText(const QString &text, Qt::TextFormat format = Qt::PlainText, bool wordWrap = false);
    QString text() const;
    // Keeps the bubble above the other windows.
    void setTopmost();

    // The text of the bubble last given one, for tests.
    static QString lastText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeOverParent();

    QLabel *m_label = nullptr;
    bool m_closing = false;
};
