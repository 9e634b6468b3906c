#pragma once

#include <QString>
#include <QWidget>

// Paints an SVG file over its whole rectangle; nothing while no path is set.
class WeChatServerAccountTipIconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WeChatServerAccountTipIconWidget(QWidget *parent = nullptr);
    ~WeChatServerAccountTipIconWidget() override;

    void setImage(const QString &path);
    QString image() const { return m_imagePath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imagePath;
};
