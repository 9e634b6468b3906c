#pragma once

#include <QStyledItemDelegate>

// Paints the course list: the two group headers with their count and open indicator, and the
// course rows with cover, name, role tag, badge and school. A button release on a header is
// told as parentIndicatorClicked; a double click on a header is swallowed, so that only the
// releases toggle a group.
class CourseListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Geometry of the rows, in logical pixels.
    enum EnGeometry {
        RowHeight = 64,
        // The second header is taller by a strip that is left unpainted above it.
        SecondHeaderHeight = 71,
        SecondHeaderGap = 7,
        // Presses in the top of the second header do not toggle it.
        SecondHeaderDeadZone = 10,
        HintWidth = 100,
        // Where the text of a course row starts, and the inset of the separators under it.
        TextLeft = 72,
        CoverLeft = 20,
        CoverTop = 14,
        CoverSize = 36,
        IndicatorBox = 16,
        IndicatorSize = 10,
        IndicatorRightMargin = 10,
        TitleLeft = 20,
    };

    explicit CourseListDelegate(QObject *parent = nullptr);
    ~CourseListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void parentIndicatorClicked(const QModelIndex &index);

private:
    void paintGroup(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintCourse(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
