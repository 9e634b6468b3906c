#include "weixinsharedwidget.h"

#include "ui_weixinsharedwidget.h"

#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/simplemessagepopup.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPixmap>

namespace {

const int kQrCodeMargin = 2;

} // namespace

WeixinSharedWidget::WeixinSharedWidget(QWidget *parent, const QString &url, const QString &tip)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::WeixinSharedWidget>())
    , m_url(url)
{
    m_ui->setupUi(this);
    m_ui->m_mainFrame->setStyleSheet(
        QStringLiteral("QFrame#m_mainFrame{background-image: url(:/image/weixinbkimg.png);}"));
    // The link is an address, never markup.
    m_ui->textBrowser->setPlainText(url);
    m_ui->declareLabel->setWordWrap(true);
    m_ui->declareLabel->setTextFormat(Qt::PlainText);
    m_ui->declareLabel->setText(tip.isEmpty() ? QStringLiteral("open WeChat and scan\nAfter opening the page, click "
                                                               "the sharing button in the upper right corner.")
                                              : tip);
    connect(m_ui->CopyButton, &QPushButton::clicked, this, &WeixinSharedWidget::onCopyBtnClicked);
    m_ui->CopyButton->setText(qtTrId("ID_copylink"));

    QPixmap code;
    code.loadFromData(NuvUtils::genQrCode(url, kQrCodeMargin, Qt::black, QStringLiteral("#FFFFFF")));
    m_ui->qrCodeLabel->setPixmap(
        code.scaled(m_ui->qrCodeLabel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

WeixinSharedWidget::~WeixinSharedWidget() = default;

void WeixinSharedWidget::onCopyBtnClicked()
{
    auto *mime = new QMimeData;
    mime->setText(m_url);
    QApplication::clipboard()->setMimeData(mime);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_Copied"), this, 0);
}
