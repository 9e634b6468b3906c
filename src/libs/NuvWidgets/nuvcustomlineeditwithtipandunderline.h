#pragma once

#include "ilabelmixin.h"
#include "nuvcustomlineeditwithtip.h"

#include <QColor>

class QEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;

// The first-generation form's text field: the kit's field with its counter and clear button
// (NuvCustomLineEditWithTip: setRightButtonEnabled, setRightButtonIcon, setEditable,
// setEnabledWithOpacity), a caption of its own over its top edge (ILabelMixin: label(),
// setLabelText, setLabelGeometryInfo) and a line along its bottom edge, grey, blue while the
// field has the keyboard focus. The typed text sits below the caption.
class NuvCustomLineEditWithTipAndUnderLine : public NuvCustomLineEditWithTip, public ILabelMixin
{
    Q_OBJECT
public:
    explicit NuvCustomLineEditWithTipAndUnderLine(QWidget *parent = nullptr);
    ~NuvCustomLineEditWithTipAndUnderLine() override;

    // The caption's place; the text area follows, so the text never runs under the caption.
    void setLabelGeometryInfo(int side, int height, int xOffset, int yOffset, int width) override;

    void setUnderLineColors(const QColor &normal, const QColor &focused);
    // The colour the bottom line is drawn with now.
    QColor currentUnderLineColor() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateTextArea();
    // The counter and the clear button centred on the text area, below the caption.
    void centreChildrenOnTextArea();

    QColor m_underLineColor;
    QColor m_focusedUnderLineColor;
};
