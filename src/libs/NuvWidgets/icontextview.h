#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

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

// The icon above the text, both centred (notices laid over a page).
class VerticalIconTextView : public IconTextView
{
    Q_OBJECT
public:
    explicit VerticalIconTextView(QWidget *parent = nullptr);
    ~VerticalIconTextView() override;

    QVBoxLayout *getLayout() const;
    // Fixes the text label's size; a value below 0 leaves that side free. With wordWrap the text
    // breaks into lines within the width.
    void setLabelFixedSize(int width, int height, bool wordWrap);
};
