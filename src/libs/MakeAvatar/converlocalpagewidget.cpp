/*
 * Lets the user choose a cover from an icon grid or from a picture on disk, and previews the
 * choice. Both ways store the full-size image in m_preview and end in showPreview(), which scales
 * a copy for the label. A picture from disk is also held in m_localPixmap, and a change of the
 * grid's selection clears it, so a non-null m_localPixmap tells which source counts.
 */
#include "converlocalpagewidget.h"

#include "icongroupwidget.h"

#include "NuvWidgets/nuvmodal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 120;

} // namespace

ConverLocalPageWidget::ConverLocalPageWidget(bool withIconLibrary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConverLocalPageWidget"));
    auto *layout = new QVBoxLayout(this);

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("label_preview"));
    m_previewLabel->setFixedSize(kPreviewSide, kPreviewSide);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_previewLabel, 0, Qt::AlignHCenter);

    m_icons = new IconGroupWidget(this);
    // The grid is created even when it stays hidden, so m_icons can be used everywhere without a
    // null check.
    m_icons->setVisible(withIconLibrary);
    layout->addWidget(m_icons, 1);
    connect(m_icons, &IconGroupPopupWidget::currentSelectedImageChanged, this,
            [this](const QPixmap &pixmap, const QUrl &) {
                m_localPixmap = QPixmap();
                m_preview = pixmap;
                showPreview();
            });

    auto *buttons = new QHBoxLayout;
    m_local = new QPushButton(qtTrId("ID_cover_LocalPicture"), this);
    m_local->setObjectName(QStringLiteral("btn_localPicture"));
    m_ok = new QPushButton(qtTrId("ID_OK"), this);
    m_ok->setObjectName(QStringLiteral("btn_ok"));
    m_cancel = new QPushButton(qtTrId("ID_Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btn_cancel"));
    buttons->addWidget(m_local);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_local, &QPushButton::clicked, this, &ConverLocalPageWidget::onChooseLocalPicture);
    connect(m_ok, &QPushButton::clicked, this, &ConverLocalPageWidget::clickBtnOk);
    connect(m_cancel, &QPushButton::clicked, this, &ConverLocalPageWidget::clickBtnCancel);
}

ConverLocalPageWidget::~ConverLocalPageWidget() = default;

// Changes only what is shown: neither m_localPixmap nor the grid's selection is touched, so the
// choice stays the same.
void ConverLocalPageWidget::setPreviewPixmap(const QPixmap &pixmap)
{
    m_preview = pixmap;
    showPreview();
}

bool ConverLocalPageWidget::getPixmapAndUrl(QPixmap &pixmap, QUrl &url) const
{
    // A picture from disk takes precedence: pixmap and url are left untouched, and getPixmap()
    // holds the choice.
    if (!m_localPixmap.isNull())
        return false;
    return m_icons->getSelectedImage(pixmap, url);
}

bool ConverLocalPageWidget::loadLocalPicture(const QString &path)
{
    // Decoding into a local variable first keeps the former choice and preview when the path is
    // empty or the file cannot be read as an image.
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        return false;
    m_localPixmap = picture;
    m_icons->setCurrentSelected(-1, -1);
    m_preview = picture;
    showPreview();
    return true;
}

void ConverLocalPageWidget::onChooseLocalPicture()
{
    const QString path = NuvModal::getOpenFileName(this, qtTrId("ID_cover_LocalPicture"), QString(),
                                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // The result is ignored: an empty path or an unreadable file leaves the page as it was,
    // without a message.
    loadLocalPicture(path);
}

void ConverLocalPageWidget::showPreview()
{
    // The longer side becomes 120 and the ratio is kept: 400x200 is shown as 120x60, and a small
    // 60x30 is enlarged to the same size. A null pixmap is not scaled, because Qt warns about
    // that; it just empties the label.
    m_previewLabel->setPixmap(m_preview.isNull() ? QPixmap()
                                                 : m_preview.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
}
