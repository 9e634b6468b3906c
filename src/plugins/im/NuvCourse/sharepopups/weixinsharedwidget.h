#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class WeixinSharedWidget;
}

// A link as a QR code to scan with WeChat, with the link itself, a tip and a copy button. The
// code is shown at 120 pixels: a reader takes a link of about 220 characters from it, not one of
// about 320.
class WeixinSharedWidget : public QDialog
{
    Q_OBJECT
public:
    // An empty tip shows the standing two-line tip.
    WeixinSharedWidget(QWidget *parent, const QString &url, const QString &tip);
    ~WeixinSharedWidget() override;

protected slots:
    void onCopyBtnClicked();

private:
    std::unique_ptr<Ui::WeixinSharedWidget> m_ui;
    QString m_url;
};
