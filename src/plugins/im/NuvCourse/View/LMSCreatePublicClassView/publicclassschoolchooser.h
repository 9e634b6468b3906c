#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class LMSComposeLineEditDelegate;
class LMSSeatNumPopupItemDelegate;
class NuvClustomNormalWidget;
class NuvListView;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QWidget;

// The school row of both public-class form looks: a one-row field that shows the chosen school
// and opens, on a click, a pop-up list of the user's schools. The rows are only ever appended;
// a click on a usable row closes the pop-up and tells schoolPicked with its name.
class PublicClassSchoolChooser : public QObject
{
    Q_OBJECT
public:
    // What differs between the two looks.
    struct Look
    {
        int fieldWidth = 0;
        int fieldHeight = 0;
        // The pop-up frame's size; with popupListFixed the list inside takes it too.
        QSize popupSize;
        bool popupListFixed = false;
        // The new look's field draws its item as a text kind followed by the name.
        bool fieldKindFirst = false;
        QString placeholder;
        QString rightIcon;
        QString topTip;
    };

    // The field is made a child of fieldParent, the pop-up a child of owner (which also owns this).
    PublicClassSchoolChooser(QWidget *owner, QWidget *fieldParent, const Look &look);
    ~PublicClassSchoolChooser() override;

    NuvListView *field() const { return m_field; }
    NuvListView *popupList() const { return m_popupList; }
    NuvClustomNormalWidget *popup() const { return m_popup; }
    LMSComposeLineEditDelegate *fieldDelegate() const { return m_fieldDelegate; }

    void appendRow(const QString &name);
    int rowCount() const { return m_rows.size(); }
    // An index outside the rows changes nothing.
    void setCurrentIndex(int index);
    void setSchoolName(const QString &name);
    void setEnabled(bool enabled);

signals:
    void schoolPicked(const QString &name);

private:
    void onRowClicked(const QModelIndex &index);

    Look m_look;
    // All are children of the owner's widgets, made after this object, so gone after it.
    NuvListView *m_field = nullptr;
    QStandardItem *m_fieldItem = nullptr;
    LMSComposeLineEditDelegate *m_fieldDelegate = nullptr;
    NuvListView *m_popupList = nullptr;
    QStandardItemModel *m_popupModel = nullptr;
    LMSSeatNumPopupItemDelegate *m_popupDelegate = nullptr;
    NuvClustomNormalWidget *m_popup = nullptr;
    QList<QStandardItem *> m_rows;
};
