#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class SharedTypeWidget;
}

// A frameless chooser of how to pass a web-live link on: in the app, by WeChat, or as a link. It
// tells the choice and closes; it closes without a choice when it loses activation. Its owner
// keeps it and shows it again for the next share.
class SharedTypeWidget : public QDialog
{
    Q_OBJECT
public:
    enum SharedType {
        VelunarType = 0,
        WeixinType = 1,
        LinkType = 2,
    };
    Q_ENUM(SharedType)

    explicit SharedTypeWidget(QWidget *parent);
    ~SharedTypeWidget() override;

signals:
    void typeSelected(int nType);

protected:
    bool event(QEvent *event) override;

private slots:
    void velunarTypeSelected();
    void weixinTypeSelected();
    void linkTypeSelected();

private:
    std::unique_ptr<Ui::SharedTypeWidget> m_ui;
};
