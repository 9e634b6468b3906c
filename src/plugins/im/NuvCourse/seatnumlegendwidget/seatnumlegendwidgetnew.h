#pragma once

#include <QMargins>
#include <QWidget>

class QEvent;
class QKeyEvent;
class QPaintEvent;
class QPoint;
class QResizeEvent;
class QShowEvent;

// The seat-number help of the second-generation form: the same sections as SeatNumLegendWidget
// without the note under the section-2 pictures, shown as the content of a modal dialog and
// deleted when it closes.
class SeatNumLegendWidgetNew : public QWidget
{
    Q_OBJECT
public:
    // The touch flag is taken for the callers' sake; this design does not close on touches.
    SeatNumLegendWidgetNew(QWidget *parent, bool touchEnabled);
    ~SeatNumLegendWidgetNew() override;

    // What the second-generation form runs for a click on its seat-number tip button: a new legend
    // as the content of a modal dialog titled with the field's name; both are gone on return.
    static int execInDialog(QWidget *formView);

    // Placed as the first design places itself.
    void showAt(const QPoint &anchor);

    QWidget *frameWidget() const { return m_frameWidget; }

signals:
    void sigClose();

public slots:
    void onEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_frameWidget = nullptr;
    QMargins m_contentMargins;
    int m_textWidth = 0;
};
