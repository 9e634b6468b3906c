#pragma once

#include <QWidget>

class QCheckBox;

// A 12-pixel check box as a cell editor; its state changes are re-emitted so that the delegate
// can commit them.
class CourseCheckEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CourseCheckEditor(QWidget *parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const;

signals:
    // The check box's own state: 0 unchecked, 2 checked.
    void stateChanged(int state);

private:
    QCheckBox *m_pCheckBox = nullptr;
};
