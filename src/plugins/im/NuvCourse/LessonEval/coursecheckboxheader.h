#pragma once

#include <QHeaderView>

class QCheckBox;

// The evaluation table's header with a check-all box, shown only in batch-selection mode. A state
// set from outside (the selection changed) is not reported back as a click.
class CourseCheckBoxHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit CourseCheckBoxHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_pCheckBox; }

signals:
    void checkBoxClicked(bool state);

public slots:
    void onSelectionChanged(bool allSelected);
    void slot_headerShow(bool bshow);

private slots:
    void onStateChanged(int state);

private:
    QCheckBox *m_pCheckBox = nullptr;
    bool m_bUpdating = false;
};
