#include "weixinsharedwidget.h"

#include "ui_weixinsharedwidget.h"

#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/simplemessagepopup.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QPixmap>

namespace {

const int kQrCodeMargin = 2;
// The link box shows the start of a link this long at most: laying out one unbroken line costs
// time that grows with the square of its length. The copy button copies the whole link.
const int kShownLinkChars = 2000;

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
    m_ui->textBrowser->setPlainText(url.size() > kShownLinkChars ? url.left(kShownLinkChars) + QChar(0x2026) : url);
    m_ui->declareLabel->setWordWrap(true);
    m_ui->declareLabel->setTextFormat(Qt::PlainText);
    m_ui->declareLabel->setText(tip.isEmpty() ? QStringLiteral("open WeChat and scan\nAfter opening the page, click "
                                                               "the sharing button in the upper right corner.")
                                              : tip);
    connect(m_ui->CopyButton, &QPushButton::clicked, this, &WeixinSharedWidget::onCopyBtnClicked);
    m_ui->CopyButton->setText(qtTrId("ID_copylink"));

    // The code is drawn at the label's size, a whole number of pixels a module: a scaled code
    // loses or doubles rows of modules and does not scan.
    const QImage code = NuvUtils::fittedQrCode(url, m_ui->qrCodeLabel->width(), kQrCodeMargin, Qt::black, Qt::white);
    m_ui->qrCodeLabel->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: rgba(102,102,102,1);"
                                                    "font-size: 12px;"));
    if (code.isNull()) {
        m_ui->qrCodeLabel->setWordWrap(true);
        m_ui->qrCodeLabel->setTextFormat(Qt::PlainText);
        m_ui->qrCodeLabel->setText(qtTrId("ID_weixinshare_LinkTooLongForCode"));
    } else {
        m_ui->qrCodeLabel->setPixmap(QPixmap::fromImage(code));
    }
}

WeixinSharedWidget::~WeixinSharedWidget() = default;

void WeixinSharedWidget::onCopyBtnClicked()
{
    auto *mime = new QMimeData;
    mime->setText(m_url);
    QApplication::clipboard()->setMimeData(mime);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_Copied"), this, 0);
}
