#pragma once

#include <QWidget>

class NuvCustomNormalDialog;

// The kit's base of a page that lives inside a frame dialog: a plain widget that paints the
// background its global style names (so style sheets reach it as they reach a QFrame).
class NuvCustomNormalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NuvCustomNormalWidget(QWidget *parent = nullptr);
    ~NuvCustomNormalWidget() override;

    // The frame dialog the page sits in, or null.
    NuvCustomNormalDialog *parentDialog() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
