#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

// An icon label beside a text label; the derived views choose the direction.
class IconTextView : public QWidget
{
    Q_OBJECT
public:
    ~IconTextView() override;

    QLabel *getTextLabel() const { return m_textLabel; }
    QLabel *getIconLabel() const { return m_iconLabel; }
    // Plain text, never rich text.
    void setText(const QString &text);
    QString text() const;

protected:
    IconTextView(QBoxLayout *layout, QWidget *parent);

    QBoxLayout *boxLayout() const { return m_layout; }

private:
    QBoxLayout *m_layout = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
};

// The icon on the left, the text on its right.
class HorizontalIconTextView : public IconTextView
{
    Q_OBJECT
public:
    explicit HorizontalIconTextView(QWidget *parent = nullptr);
    ~HorizontalIconTextView() override;

    QHBoxLayout *getLayout() const;
};
