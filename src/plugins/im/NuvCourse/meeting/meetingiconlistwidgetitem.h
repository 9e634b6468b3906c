#pragma once

#include <QWidget>

class MeetingIconListWidgetRenderItem;
class QLabel;
class QPixmap;

// One participant cell of a meeting list: the round avatar over the elided name.
class MeetingIconListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    explicit MeetingIconListWidgetItem(QWidget *parent = nullptr);
    ~MeetingIconListWidgetItem() override;

    static constexpr int kWidth = 50;
    static constexpr int kHeight = 64;
    // The width a name is elided to: a little under the cell's, so that the names of cells
    // side by side do not run together.
    static constexpr int kNameWidth = 46;

    void setIconAndName(const QPixmap &avatar, const QString &name);
    // An empty name shows the anonymous text; the label shows the name elided, the tool tip all
    // of it.
    void setName(const QString &name);
    // The label's text: the elided name.
    QString name() const;
    void setDeleteVisible(bool visible);
    void setUid(quint64 uid) { m_uid = uid; }
    quint64 uid() const { return m_uid; }

    // The cell's tool tip for a name: the whole name, never read as markup.
    static QString toolTipForName(const QString &name);

    MeetingIconListWidgetRenderItem *renderItem() const { return m_renderItem; }

signals:
    void itemClicked();
    void itemDeleteClicked();

private:
    MeetingIconListWidgetRenderItem *m_renderItem = nullptr;
    QLabel *m_nameLabel = nullptr;
    quint64 m_uid = 0;
};
