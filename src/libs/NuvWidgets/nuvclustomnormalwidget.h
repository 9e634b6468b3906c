#pragma once

#include <QMargins>
#include <QWidget>

class QFrame;
class QVBoxLayout;

// The kit's pop-up frame: a shadow area around a centre panel that holds one widget. The frame
// is made hidden by its owner and shown under a field; the owner fixes its size. The style names
// reach the style sheet through GlobalStyle (property "globalStyleName").
class NuvClustomNormalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NuvClustomNormalWidget(QWidget *parent = nullptr);
    ~NuvClustomNormalWidget() override;

    // Fixes the frame's size, shadow included.
    void setCurrentFixSize(int width, int height);
    QSize currentFixSize() const;

    // The widget in the centre panel; a former one is removed and deleted.
    void setCenterWidget(QWidget *widget);
    QWidget *centerWidget() const;
    QWidget *centerMainWidget() const;

    // Style names of the frame (its shadow) and of the centre panel; with repolishNow a shown
    // frame takes the new look at once.
    void customShadowStyleName(const QString &styleName, bool repolishNow);
    void customCenterMainWidgetStyleName(const QString &styleName, bool repolishNow);
    // Margins between the centre panel and its widget.
    void customCenterMainWidgetContentMargin(int left, int top, int right, int bottom);
    QMargins centerMainWidgetContentMargins() const;

signals:
    // Shown or hidden: a field draws its open state from this.
    void sigVisibleChanged(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_centerMain = nullptr;
    QVBoxLayout *m_centerLayout = nullptr;
    QWidget *m_center = nullptr;
    QSize m_fixSize;
};
