#pragma once

#include "viewbase.h"

#include <QString>
#include <QUrl>

class QCheckBox;
class QLabel;
class QPushButton;

// A small message box view: a message with a link, a check box and up to two buttons. It is a
// ViewBase, so it is shown in a framed dialog by a view model, and closing the frame asks the
// view (signalTryCloseView). The buttons only report: what follows is the model's choice.
//
// The three numbers are the view's width, its height and the height of the message area. Its
// own texts: the message "ID_MsgBoxWithCheckBox_LocalRecordTip" (with the link "localdir"), the
// check box "ID_MsgBoxWithCheckBox_NoTipAgain" and the buttons "ID_Cancel" / "ID_OK"; each can
// be replaced.
class MsgBoxWithCheckBoxView : public ViewBase
{
    Q_OBJECT
public:
    MsgBoxWithCheckBoxView(int width, int height, int messageHeight, QWidget *parent = nullptr);
    ~MsgBoxWithCheckBoxView() override;

    // The message is the box's own rich text (its link emits signalAnchorClicked); never pass
    // text that came from outside.
    void setMessageText(const QString &richText);
    void setCheckBoxText(const QString &text);
    // The text of the left button (isLeft) or of the right one.
    void setButtonText(const QString &text, bool isLeft);
    void setDisplayLeftButton(bool display);

    bool isCheckBoxChecked() const;

    QLabel *messageLabel() const { return m_message; }
    QCheckBox *checkBox() const { return m_checkBox; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }

signals:
    // Each with the check box state at the click.
    void signalLeftButtonClicked(bool checked);
    void signalRightButtonClicked(bool checked);
    void signalAnchorClicked(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
};
