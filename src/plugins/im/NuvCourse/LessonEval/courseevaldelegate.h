#pragma once

#include <QStyledItemDelegate>

class QSvgRenderer;

// Paints the students evaluation table (student with avatar and, in batch-selection mode, a check
// box; presence chips; the award count on a trophy) from the roles of the table model, toggles a
// row's mark on a click of its check box, and makes the star and comment editors the model keeps
// open. Each new editor starts in the batch mode the model reports, and follows later changes
// through signal_setDisable.
class CourseEvalDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CourseEvalDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void signal_updateEdit(int row);
    void signal_showMaxInput(const QString &message);
    void signal_setDisable(bool bDisable);

public slots:
    void onCheckChanged(int state);
    void onScoreChanged();
    void onCommentChanged();

private:
    void paintStudent(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintPresence(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    void paintAward(QPainter *painter, const QRect &cell, const QModelIndex &index) const;

    QWidget *m_pParentWidget = nullptr;
    QSvgRenderer *m_pTrophyRenderer = nullptr;
    QSvgRenderer *m_pCheckRenderer = nullptr;
    QSvgRenderer *m_pUncheckRenderer = nullptr;
};
