#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QListWidgetItem;

// A cell widget of a QListWidget item: a picture, a text under it, and a 16 by 16 tool area in
// the picture's top-right corner.
class ListIconViewItem : public QWidget
{
    Q_OBJECT
public:
    explicit ListIconViewItem(QListWidgetItem *item, QWidget *parent = nullptr);
    ~ListIconViewItem() override;

    void setPixmap(const QPixmap &pixmap);
    void setText(const QString &text);

signals:
    void clickedItem(QListWidgetItem *item);
    void clickedItemTool(QListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QString m_text;
    QListWidgetItem *m_item = nullptr;
};
