#pragma once

#include <QColor>
#include <QSizePolicy>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A coloured bubble with a pointer on one of its edges, holding a wrapped line of plain text and
// an OK-style button at its bottom right. A page puts it over a view to point at something once;
// the button tells the page the user has read it (signalBottomBtnClicked).
class ArrowBubbleTextButtonWidget : public QWidget
{
    Q_OBJECT
public:
    // The edge that carries the pointer.
    enum EnArrowSide {
        ArrowTop = 0,
        ArrowBottom = 1,
        ArrowLeft = 2,
        ArrowRight = 3,
    };

    // arrowWidth and arrowHeight: the pointer's base and depth; width x height: the bubble's
    // first size, pointer included; radius: the corners; arrowOffset: the pointer's tip from the
    // start of its edge (left or top); shadowWidth: a margin kept free around the bubble;
    // closable: no effect (the bubble has no close box); borderWidth with borderColor: an
    // outline (none for 0 or an invalid colour); contentSpacing: between the text and the button.
    ArrowBubbleTextButtonWidget(QWidget *parent, int arrowWidth, int arrowHeight, int width,
                                int height, int radius, const QColor &background,
                                int arrowSide, int arrowOffset, int shadowWidth, bool closable,
                                int borderWidth, int contentSpacing,
                                const QColor &borderColor = QColor());
    ~ArrowBubbleTextButtonWidget() override;

    // Shown as plain text: callers pass server words too.
    void setText(const QString &text);
    QString text() const;
    void setBottomBtnText(const QString &text);
    QPushButton *getBottomDefaultBtn() const { return m_bottomButton; }
    void setVerticalSizePolicy(QSizePolicy::Policy policy);
    // Fixes the width at the one given to the constructor.
    void setComposedFixedWidth();
    // Margins of the content inside the bubble, pointer excluded.
    void setRootLayoutContentMargins(int left, int top, int right, int bottom);
    // Fixes the height so that the text, wrapped at textWidth pixels, fits with the button.
    void adjustHeightByTxtLabelContent(int textWidth);
    // Where the pointer's tip lies, in the widget's coordinates.
    QPoint arrowTip() const;

signals:
    void signalBottomBtnClicked(QPushButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect bubbleRect() const;
    void updateRootMargins();

    QVBoxLayout *m_root = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_bottomButton = nullptr;
    int m_arrowWidth;
    int m_arrowHeight;
    int m_width;
    int m_radius;
    QColor m_background;
    EnArrowSide m_arrowSide;
    int m_arrowOffset;
    int m_shadowWidth;
    int m_borderWidth;
    QColor m_borderColor;
    QMargins m_contentMargins {10, 10, 10, 10};
    // The wrap width of the last fit; 0 before the first.
    int m_fitTextWidth = 0;
};
