#pragma once

#include <QPointer>
#include <QWidget>

class ICustomedTitleBar;
class QVBoxLayout;

// The kit's frameless top-level window: a title bar (an ICustomedTitleBar, which the caller wires)
// above one centre widget. Shown without blocking through NuvModal::show.
class NuvCustomNormalWindow : public QWidget
{
    Q_OBJECT
public:
    // titleBarHeight is the height given to the title bar; resizable is kept for callers that ask.
    explicit NuvCustomNormalWindow(QWidget *parent = nullptr, ICustomedTitleBar *titleBar = nullptr,
                                   int titleBarHeight = 50, bool resizable = false);
    ~NuvCustomNormalWindow() override;

    void setTitleBar(ICustomedTitleBar *titleBar);
    ICustomedTitleBar *titleBar() const;
    void setCenterWidget(QWidget *widget);
    QWidget *centerWidget() const;
    bool isResizable() const;

    // Resizes the window, centres it on its parent's window (or the screen) and shows it.
    void moveToParentCenterAndShow(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<ICustomedTitleBar> m_titleBar;
    QPointer<QWidget> m_centerWidget;
    int m_titleBarHeight = 50;
    bool m_resizable = false;
};
