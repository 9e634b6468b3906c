#pragma once

#include <QPushButton>
#include <QSize>

// A push button used as a tab: checkable, with an underline under its text while checked.
class NuvTabButton : public QPushButton
{
    Q_OBJECT
public:
    explicit NuvTabButton(QWidget *parent = nullptr);
    explicit NuvTabButton(const QString &text, QWidget *parent = nullptr);
    ~NuvTabButton() override;

    // The underline's size; with onlyWhenChecked it is drawn for the checked tab only.
    void setUnderLineSize(const QSize &size, bool onlyWhenChecked = true);
    QSize underLineSize() const;
    void setUnderLineColor(const QColor &color);

    // Leaves room for the text in bold: style sheets often make the checked tab's text bolder.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_underLineSize = QSize(0, 2);
    bool m_onlyWhenChecked = true;
    QColor m_underLineColor = QColor(0x00, 0x92, 0x65);
};
