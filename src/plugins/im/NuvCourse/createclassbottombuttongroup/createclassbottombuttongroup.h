#pragma once

#include <QString>
#include <QWidget>

#include <QtGlobal>

class QHBoxLayout;
class QPushButton;
class QSpacerItem;

// The bar at the foot of the create-class, lesson and public-class forms: a save-as-draft and a
// publish button, right-aligned, that only report their clicks. Both are switched off by
// custom-disabling (they keep their mouse events), never by QWidget::setEnabled.
class CreateClassBottomButtonGroup : public QWidget
{
    Q_OBJECT
public:
    explicit CreateClassBottomButtonGroup(QWidget *parent = nullptr);
    ~CreateClassBottomButtonGroup() override;

    // Hiding the draft button turns the publish button into a plain OK button.
    void setSaveDraftBtnVisible(bool visible);
    void setPublishBtnEnabled(bool enabled);
    void setSaveDraftBtnEnabled(bool enabled);
    // The publish button keeps its width.
    void setPublishBtnText(const QString &text);
    // The draft button is as wide as the text needs, at least minimumWidth.
    void setSaveDraftBtnText(const QString &text, int minimumWidth);

signals:
    void signalBtnSaveDraftClicked();
    void signalBtnPublishClicked();

private slots:
    void on_btnSaveDraft_clicked();
    void on_btnPublish_clicked();

private:
    // The widgets of the bar, in layout order.
    struct Form
    {
        QHBoxLayout *horizontalLayout = nullptr;
        QSpacerItem *horizontalSpacer = nullptr;
        QPushButton *btnSaveDraft = nullptr;
        QPushButton *btnPublish = nullptr;
    };

    void setupForm();
    void installHoverCursor(QPushButton *button);

    Form *m_ui = nullptr;
};

// The text of a lesson duration in whole hours and minutes; under one minute reads as one minute.
QString formatDurationHourMinute(quint64 seconds);
