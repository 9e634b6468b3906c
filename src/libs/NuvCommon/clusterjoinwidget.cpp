/*
 * Shows one address in two forms, as text with a copy button and as a QR code, on a tab each.
 * setShareUrl() stores the address and refreshes both forms, and the copy button takes the stored
 * address, not the label's text. Until it is called both tabs are empty and copying does nothing.
 */
#include "clusterjoinwidget.h"

#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/simplemessagepopup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const int kQrCodeSide = 240;
const int kQrCodeMargin = 2;

} // namespace

ClusterJoinWidget::ClusterJoinWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("joinTabWidget"));
    layout->addWidget(m_tabWidget);

    auto *linkPage = new QWidget(m_tabWidget);
    auto *linkLayout = new QVBoxLayout(linkPage);
    linkLayout->setContentsMargins(40, 40, 40, 40);
    m_linkLabel = new QLabel(linkPage);
    m_linkLabel->setObjectName(QStringLiteral("joinLinkLabel"));
    // Plain text keeps Qt from reading markup in an address, so it is shown exactly as it is.
    m_linkLabel->setTextFormat(Qt::PlainText);
    m_linkLabel->setWordWrap(true);
    m_linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linkLayout->addWidget(m_linkLabel);
    auto *copyButton = new QPushButton(qtTrId("ID_copylink"), linkPage);
    copyButton->setObjectName(QStringLiteral("joinCopyButton"));
    connect(copyButton, &QPushButton::clicked, this, &ClusterJoinWidget::copyShareUrl);
    linkLayout->addWidget(copyButton, 0, Qt::AlignHCenter);
    linkLayout->addStretch();
    // The pages have to be added in the order of TabIndex, link first and QR code second, because
    // setTabWidgetIndex() passes the bare number on.
    m_tabWidget->addTab(linkPage, qtTrId("ID_PublicCourseJoin_LinkTab"));

    auto *qrPage = new QWidget(m_tabWidget);
    auto *qrLayout = new QVBoxLayout(qrPage);
    m_qrCodeLabel = new QLabel(qrPage);
    m_qrCodeLabel->setObjectName(QStringLiteral("joinQrCodeLabel"));
    m_qrCodeLabel->setFixedSize(kQrCodeSide, kQrCodeSide);
    qrLayout->addStretch();
    qrLayout->addWidget(m_qrCodeLabel, 0, Qt::AlignHCenter);
    qrLayout->addStretch();
    m_tabWidget->addTab(qrPage, qtTrId("ID_PublicCourseJoin_QrTab"));
}

ClusterJoinWidget::~ClusterJoinWidget() = default;

void ClusterJoinWidget::setTabWidgetIndex(int index)
{
    m_tabWidget->setCurrentIndex(index);
}

int ClusterJoinWidget::tabWidgetIndex() const
{
    return m_tabWidget->currentIndex();
}

void ClusterJoinWidget::setShareUrl(const QString &url)
{
    m_shareUrl = url;
    m_linkLabel->setText(url);
    QPixmap code;
    code.loadFromData(NuvUtils::genQrCode(url, kQrCodeMargin, Qt::black, QStringLiteral("#FFFFFF")));
    // Fast scaling repeats whole pixels, so the modules keep hard black and white edges; smooth
    // scaling would blur them to grey. Data that cannot be read as an image is not set.
    if (!code.isNull())
        m_qrCodeLabel->setPixmap(code.scaled(m_qrCodeLabel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ClusterJoinWidget::copyShareUrl()
{
    // An empty address leaves the clipboard as it was and shows no message.
    if (m_shareUrl.isEmpty())
        return;
    QApplication::clipboard()->setText(m_shareUrl);
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_Copied"), this, 0);
}
