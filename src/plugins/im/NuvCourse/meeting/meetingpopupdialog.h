#pragma once

#include <QDialog>

class MeetingDialogTitle;
class Movable;
class QVBoxLayout;

// The frameless, draggable dialog of the meeting screens: a title bar over a content area.
class MeetingPopupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MeetingPopupDialog(QWidget *parent = nullptr);
    ~MeetingPopupDialog() override;

    // The dialog's frame and title bar around the content (10 px border on each side, 44 px title
    // and the rest): the height added to the content's.
    static constexpr int kFrameHeight = 68;

    void addContentWidget(QWidget *widget);
    void setTitle(const QString &title);
    void setMinimizeButtonVisible(bool visible);
    void setCloseButtonVisible(bool visible);
    // Fixes the height to the content's plus the frame and centres the dialog on its parent's window.
    void adjustHeightToContent();

    // The look of the meeting dialogs and their kit, for a window that shows kit widgets alone.
    static QString kitStyleSheet();
    // The kit's text size for the widget and its children that have no font of their own.
    static void applyKitFont(QWidget *root);

    MeetingDialogTitle *titleBar() const { return m_title; }
    QWidget *contentWidget() const { return m_contentWidget; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Movable *m_movable = nullptr;
    QWidget *m_contentWidget = nullptr;
    MeetingDialogTitle *m_title = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
};
