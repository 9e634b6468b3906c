#pragma once

#include "lmscomposelineeditdelegate.h"

// The field delegate of the first-generation forms: the kit's field whose caption sits in a gap
// ("hole") of the frame's top edge instead of inside the frame, with the frame moved down by half
// the caption's height. Everything else (content, placeholder, the two right icons, the right
// label, the drop-down, sigClicked and signalSecBtnClick on the second icon) is the kit delegate's.
class LMSComposeLineEditWithHoleDelegate : public LMSComposeLineEditDelegate
{
    Q_OBJECT
public:
    explicit LMSComposeLineEditWithHoleDelegate(QObject *parent = nullptr);
    ~LMSComposeLineEditWithHoleDelegate() override;

    // The caption in the gap. It replaces the kit delegate's caption of the same name, which this
    // delegate leaves empty; call it on this class.
    void setTopTipText(const QString &text);
    QString topTipText() const { return m_holeCaption; }

    // Where the frame is drawn within the row, and where the caption's gap lies on its top edge.
    QRect frameRect(const QRect &row) const;
    QRect holeRect(const QRect &row, const QFont &font) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QStyleOptionViewItem frameOption(const QStyleOptionViewItem &option) const;

    QString m_holeCaption;
};
