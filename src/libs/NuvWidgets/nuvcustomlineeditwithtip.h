#pragma once

#include "iopacitywhendisabledmixin.h"
#include "nuvcustomlineedit.h"

class QLabel;
class QToolButton;

// The kit's form text field with a tip at its right, the count of characters against the maximum
// length ("12/50"), and an optional right button that empties the field. Read-only
// (setEditable(false)) it keeps its look but takes no typing.
class NuvCustomLineEditWithTip : public NuvCustomLineEdit, public IOpacityWhenDisabledMixin
{
    Q_OBJECT
public:
    explicit NuvCustomLineEditWithTip(QWidget *parent = nullptr);
    ~NuvCustomLineEditWithTip() override;

    // The clear button; shown while the field is usable and holds text.
    void setRightButtonEnabled(bool enabled);
    bool isRightButtonEnabled() const { return m_rightButtonEnabled; }
    void setRightButtonIcon(const QString &iconPath, int width, int height);
    QToolButton *rightButton() const { return m_rightButton; }

    void setEditable(bool editable);
    bool isEditable() const;

    // The counter label; callers style it.
    QLabel *tipWidget() const { return m_tip; }
    QString tipText() const;

signals:
    void signalRightButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTip();
    void updateRightButton();
    void placeChildren();

    QLabel *m_tip = nullptr;
    QToolButton *m_rightButton = nullptr;
    bool m_rightButtonEnabled = false;
};
