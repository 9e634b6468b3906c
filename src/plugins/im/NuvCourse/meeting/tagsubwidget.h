#pragma once

#include <QWidget>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

// One labelled row of the meeting form: the tag column on the left, the row's content on the right.
class TagSubWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TagSubWidget(QWidget *parent = nullptr);
    ~TagSubWidget() override;

    static constexpr int kTagWidth = 65;

    void setTagText(const QString &text);
    QString tagText() const;
    void setTagAlignment(Qt::Alignment alignment);
    void setContentWidget(QWidget *widget);
    void setTagTopSpace(int height);

    QLabel *tagLabel() const { return m_tagLabel; }
    QWidget *contentWidget() const { return m_contentWidget; }

private:
    QLabel *m_tagLabel = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QSpacerItem *m_topSpacer = nullptr;
};
