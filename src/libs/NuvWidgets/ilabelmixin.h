#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// Gives a widget a caption label of its own: a plain-text QLabel, child of the widget, laid over
// one edge of it. The widget that mixes it in calls updateLabelGeometry() from its resizeEvent.
class ILabelMixin
{
public:
    // Where the caption sits on its widget.
    enum LabelSide : int {
        LabelTop = 0,    // along the top edge, inside the widget
        LabelBottom = 1, // along the bottom edge, inside the widget
    };

    explicit ILabelMixin(QWidget *owner);
    virtual ~ILabelMixin();

    ILabelMixin(const ILabelMixin &) = delete;
    ILabelMixin &operator=(const ILabelMixin &) = delete;

    // The caption label (null once the owner is gone).
    QLabel *label() const;
    void setLabelText(const QString &text);
    QString labelText() const;
    void setLabelStyleSheet(const QString &styleSheet);
    void setLabelVisible(bool visible);

    // Places the caption: the side (LabelSide), its height, its x and y offsets from the side's
    // corner, and its width (0 or less: the owner's width less the x offset).
    virtual void setLabelGeometryInfo(int side, int height, int xOffset, int yOffset, int width);
    int labelHeight() const { return m_height; }
    int labelSide() const { return m_side; }

protected:
    // Moves the caption to where setLabelGeometryInfo says, for the owner's current size.
    void updateLabelGeometry();

private:
    QPointer<QWidget> m_owner;
    QPointer<QLabel> m_label;
    int m_side = LabelTop;
    int m_height = 16;
    int m_xOffset = 0;
    int m_yOffset = 0;
    int m_width = 0;
};
