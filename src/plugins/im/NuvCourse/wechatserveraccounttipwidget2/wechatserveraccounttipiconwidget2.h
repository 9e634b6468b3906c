#pragma once

#include <QString>
#include <QWidget>

// The icon of the second service-account bar: paints an SVG file over its whole rectangle;
// nothing while no path is set.
class WeChatServerAccountTipIconWidget2 : public QWidget
{
    Q_OBJECT
public:
    explicit WeChatServerAccountTipIconWidget2(QWidget *parent = nullptr);
    ~WeChatServerAccountTipIconWidget2() override;

    void setImage(const QString &path);
    QString image() const { return m_imagePath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imagePath;
};
