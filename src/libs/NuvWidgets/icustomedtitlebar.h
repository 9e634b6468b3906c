#pragma once

#include <QVariant>
#include <QWidget>

// A title bar that a frameless window or dialog can carry instead of its own. Its buttons are
// numbered; a click emits signalBtnClicked with the button's number and a value of the bar.
class ICustomedTitleBar : public QWidget
{
    Q_OBJECT
public:
    enum EnTitleButton {
        EnCloseButton = 0,
        EnMinimizeButton = 1,
        EnMaximizeButton = 2,
        EnMenuButton = 9,
    };
    Q_ENUM(EnTitleButton)

    explicit ICustomedTitleBar(QWidget *parent = nullptr);
    ~ICustomedTitleBar() override;

    virtual void setTitleText(const QString &text) = 0;
    virtual QString titleText() const = 0;
    virtual void setSize(int button, int width, int height) = 0;
    virtual void setVisibility(int button, bool visible) = 0;

signals:
    void signalBtnClicked(int button, const QVariant &value);
};
