#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class ToggleButton;

// The content of an option's help dialog: a title, a drawn picture of the option and a short
// explanation, with a close button. Kind 1 (show the seats) also has the seats switch, so the
// user can turn the option on from the help: sigSeatSelected(on). sigClose asks the dialog to go.
class DisplaySeatsWidget : public QWidget
{
    Q_OBJECT
public:
    enum EnKind {
        KindShowSeats = 1,
        KindRecordClassroom = 2,
        KindRecordScene = 3,
        KindOmoBroadcast = 4,
    };

    DisplaySeatsWidget(int kind, QWidget *parent = nullptr);
    ~DisplaySeatsWidget() override;

    int kind() const { return m_kind; }
    void setSeatSelected(bool selected);
    bool isSeatSelected() const;
    void setEnableSeatSelected(bool enabled);
    bool isSeatSelectEnabled() const;

    QString titleText() const;
    QString descriptionText() const;
    // Null for kinds other than 1.
    ToggleButton *seatSwitch() const { return m_switch; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void sigClose();
    void sigSeatSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect pictureRect() const;

    int m_kind;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    ToggleButton *m_switch = nullptr;
    QPushButton *m_close = nullptr;
};
