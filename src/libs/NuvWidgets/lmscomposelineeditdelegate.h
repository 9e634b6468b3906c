#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QStyledItemDelegate>

#include <functional>

class OpaqueCommonPod;
class QAbstractItemView;

// Draws the one row of a list view as a form's input field: a rounded frame with a caption, the
// row's content (or a grey placeholder), an optional right label and up to two right icons. The
// content is the QSharedPointer<OpaqueCommonPod> under Qt::DisplayRole of the row:
// - value 1 an int display kind: 1 a text (value 2); 2 a duration (value 2) and its end (value 3);
//   3 students: course name, names (QStringList), avatars (QList<QPixmap>), all students (bool);
//   4 a teacher: name, avatar (QPixmap), form kind; 5 assistants: names, avatars;
//   6 a unit name (value 2);
// - value 1 a text: that text, with value 2 as the right label's text.
// A click on the row tells sigClicked (signalSecBtnClick on the second icon) and, unless the
// field is disabled, opens or closes the drop-down widget under the field. The inline editor
// (openPersistentEditor on the row) is a line edit whose every change is signalTextChanged.
class LMSComposeLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum EnDisplayKind {
        DisplayText = 1,
        DisplayDuration = 2,
        DisplayStudents = 3,
        DisplayTeacher = 4,
        DisplayAssistants = 5,
        DisplayUnit = 6,
    };

    // Called with the field's bottom in the scroll area's viewport (or the window) and the
    // drop-down's height before the drop-down opens: the caller may scroll so it fits.
    using DropDownCallback = std::function<void(int top, int height)>;

    explicit LMSComposeLineEditDelegate(QObject *parent = nullptr);
    ~LMSComposeLineEditDelegate() override;

    void setRightIconPath(const QString &iconPath);
    QString rightIconPath() const { return m_rightIconPath; }
    // A second icon left of the first; a click on it is signalSecBtnClick.
    void setSecondRightIconPath(const QString &iconPath);
    QString secondRightIconPath() const { return m_secondIconPath; }
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }
    // The caption drawn at the field's left.
    void setTopTipText(const QString &text);
    QString topTipText() const { return m_topTip; }
    void setShowRightLabel(bool show);
    bool isShowRightLabel() const { return m_showRightLabel; }
    void setRightLabelText(const QString &text);
    QString rightLabelText() const { return m_rightLabel; }

    // A disabled field is drawn grey and opens no drop-down; its clicks are still told, so that
    // the owner can say why nothing happens.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }

    // The widget shown under the field on a click (a child of any ancestor, or a window).
    void setDropDownWidget(QWidget *dropDown, const DropDownCallback &callback);
    QWidget *dropDownWidget() const { return m_dropDown; }
    // Horizontal shift of the drop-down from the field's left edge.
    void setPopupXOffset(int offset);
    int popupXOffset() const { return m_popupXOffset; }
    // The widget in the drop-down that takes the focus when it opens.
    void setDstRecvClickWidget(QWidget *widget);
    QWidget *dstRecvClickWidget() const { return m_dstRecvClick; }
    // Closes an open drop-down, opens a closed one (under the last field clicked).
    void flipPopup();
    bool isPopupShown() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // The editor starts empty and writes nothing back: the owner reads it and sets the row.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The texts the row shows (main, right): what paint draws, for callers and tests.
    static QPair<QString, QString> displayTexts(const QSharedPointer<OpaqueCommonPod> &pod);

signals:
    void sigClicked(const QSharedPointer<OpaqueCommonPod> &pod);
    void signalSecBtnClick(const QSharedPointer<OpaqueCommonPod> &pod);
    void signalTextChanged(const QString &text);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect rightIconRect(const QRect &field) const;
    QRect secondIconRect(const QRect &field) const;
    void openPopup();
    void closePopup();

    QString m_rightIconPath;
    QString m_secondIconPath;
    QString m_placeholder;
    QString m_topTip;
    QString m_rightLabel;
    bool m_showRightLabel = true;
    bool m_disabled = false;
    QPointer<QWidget> m_dropDown;
    DropDownCallback m_dropDownCallback;
    QPointer<QWidget> m_dstRecvClick;
    QPointer<QAbstractItemView> m_view;
    int m_popupXOffset = 0;
    QPersistentModelIndex m_pressedIndex;
};
