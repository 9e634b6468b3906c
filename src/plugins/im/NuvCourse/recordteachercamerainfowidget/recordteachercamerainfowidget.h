#pragma once

#include <QWidget>

class QPaintEvent;
class QPoint;

// The help popup on recording the teacher's camera: two illustrated sections on the question-tip
// background. Its owner shows it at a point; a press outside closes it (Qt's popup behaviour)
// without deleting it or ending the application.
class RecordTeacherCameraInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecordTeacherCameraInfoWidget(QWidget *parent = nullptr);
    ~RecordTeacherCameraInfoWidget() override;

    // Shows the popup with the point on its left edge, 537/665 of its height below its top, where
    // the background's arrow points.
    void showAt(const QPoint &globalPos);
    // The top-left corner for the point and a popup of the height.
    static QPoint topLeftFor(const QPoint &globalPos, int height);
    // The picture of a section for the UI language ("Top" or "Bottom"): "_cn" only for "zh".
    static QString picturePath(const QString &section, const QString &uiLang);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initUI();
    QWidget *createContentWidget();
    QWidget *createFirstPage();
    QWidget *createSecondPage();
};
