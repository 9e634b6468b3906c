#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

// A clickable picture (an avatar or a cover) drawn at a fixed image size with rounded corners.
// The picture given is kept as it came (getSrcPixmap); what is drawn is a scaled copy.
class NuvProfilePhotoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NuvProfilePhotoWidget(QWidget *parent = nullptr);
    ~NuvProfilePhotoWidget() override;

    void setCurrentImageSize(int width, int height);
    QSize currentImageSize() const { return m_imageSize; }

    // The picture with the corner radius in pixels; isDefault marks a stand-in picture (the
    // default avatar) rather than a chosen one.
    void setCurrentPixmap(const QPixmap &pixmap, int radius, bool isDefault);
    // The picture with the radius given last.
    void setCurrentPixmap(const QPixmap &pixmap, bool isDefault);
    // The picture last given; with includeDefault false, null while a default picture is shown.
    QPixmap getSrcPixmap(bool includeDefault = true) const;
    bool isDefaultPixmap() const { return m_isDefault; }
    // A picture that may not be changed tells no clicks and shows no pointing hand.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    int radius() const { return m_radius; }

    QSize sizeHint() const override;

signals:
    void clickedImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize m_imageSize{80, 80};
    QPixmap m_pixmap;
    int m_radius = 0;
    bool m_isDefault = true;
    bool m_pressed = false;
    bool m_editable = true;
};
