#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

// The avatar of a participant cell: a round picture with an optional delete badge on its
// top-right corner.
class MeetingIconListWidgetRenderItem : public QWidget
{
    Q_OBJECT
public:
    explicit MeetingIconListWidgetRenderItem(QWidget *parent = nullptr);
    ~MeetingIconListWidgetRenderItem() override;

    void setPixmap(const QPixmap &pixmap);
    void setDeleteVisible(bool visible);
    bool isDeleteVisible() const { return m_deleteVisible; }
    // The largest side a picture is kept at: twice the cell's avatar, for high-density screens.
    static constexpr int kMaskedSide = 72;

    // Masks the picture to an ellipse; false (and nothing changed) for a null picture.
    bool setMaskedPixmap(const QPixmap &pixmap);
    QPixmap avatar() const { return m_avatar; }

    // Where the avatar and the badge are drawn (and the badge is hit), in the widget's coordinates.
    QRect avatarRect() const;
    QRect deleteRect() const;

signals:
    void iconClicked();
    void iconDeletcClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_deleteIcon;
    QPixmap m_avatar;
    // The avatar at the size last painted, so that a repaint does not scale it again.
    QPixmap m_scaledAvatar;
    QSize m_scaledFor;
    bool m_deleteVisible = false;
};
