#pragma once

#include <QLabel>
#include <QPixmap>

// A course cover 30 pixels wide that falls back to a default picture and reports left presses.
class CourseImageWidget : public QLabel
{
    Q_OBJECT
public:
    explicit CourseImageWidget(QWidget *parent = nullptr);
    ~CourseImageWidget() override;

    // A null pixmap shows the default picture and keeps the stored cover; a default picture is
    // shown without being stored.
    void setCoverPixmap(const QPixmap &pixmap, bool isDefault);
    void showDefaultCover();
    // The last cover set that was not the default picture (null until then).
    QPixmap coverPixmap() const;

signals:
    void click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap m_cover;
};
