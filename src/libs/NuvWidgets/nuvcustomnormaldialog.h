#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QString>

class ICustomedTitleBar;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The kit's frameless dialog: a title bar (its own, or a custom ICustomedTitleBar) above one centre
// widget. Its own title bar holds a go-back button ("btn_goback", hidden at first), the title
// ("pTitleLabel5", plain text), a minimise button (hidden at first) and a close button.
// Pages find their frame by the meta-object class name "NuvCustomNormalDialog".
// exec() and open() run through NuvModal (see nuvmodal.h).
class NuvCustomNormalDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog type the course pages build their page frames with (the course wizard and the
    // cover pickers); what it selects is this kit's.
    static constexpr int PageDialogType = 5;

    explicit NuvCustomNormalDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                                   ICustomedTitleBar *titleBar = nullptr);
    // The dialog type and the flag are kept for the pages that ask; the frame looks the same.
    NuvCustomNormalDialog(int dialogType, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags(),
                          ICustomedTitleBar *titleBar = nullptr, bool flag = false);
    ~NuvCustomNormalDialog() override;

    int dialogType() const;
    bool constructionFlag() const;

    void setTitleText(const QString &text);
    QString titleText() const;
    void setTitleTextFontSize(int pixelSize);
    void setTitleWidgetVisible(bool visible);
    void setTitleCanClicked(bool canClick);
    // The height of the whole title bar, and of the title's own line inside its margins.
    void setTitleLabelHeight(int height);
    void setTileFixHeight(int height);
    void setTitleTextLeftSpacing(int spacing);
    // Margins around the title bar's items; sides below the frame's own inset keep the inset.
    void setCurrentTitleMargin(const QMargins &margins);
    void setCurrentTitleMargin(int left, int top, int right, int bottom);
    void setCurrentMargin(const QMargins &margins);
    void setCurrentMargin(int left, int top, int right, int bottom);
    void setCurrentFixSize(int width, int height);

    // The content. With fitToWidget the dialog takes the widget's preferred size. The frame closes
    // (rejects) when its centre widget is destroyed while the frame is shown.
    void setCenterWidget(QWidget *widget, bool fitToWidget = false);
    QWidget *centerWidget() const;

    // With true the close button only emits closeBtnClicked; with false (the default) it also
    // closes the dialog.
    void setSendCloseStatus(bool sendOnly);
    bool sendCloseStatus() const;
    void setCloseBtnDisable(bool disable);
    void setGoBackBtnDisable(bool disable);
    void setGoBackBtnHide(bool hide);
    void setMinimizeBtnVisible(bool visible);

    ICustomedTitleBar *customTitleBar() const;
    QHBoxLayout *titleBarLayout5() const;
    QPushButton *getTitle5() const;
    QPushButton *goBackButton() const;
    QPushButton *closeButton() const;

public slots:
    int exec() override;
    void open() override;
    void slot_close();

signals:
    void closeBtnClicked();
    void signal_titleClicked();
    void signal_goBackClicked();

private:
    void build(ICustomedTitleBar *titleBar);
    void onCloseButtonClicked();

    int m_dialogType = 0;
    bool m_flag = false;
    bool m_sendCloseStatus = false;
    ICustomedTitleBar *m_customTitleBar = nullptr;
    QWidget *m_titleWidget = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QSpacerItem *m_titleLeftSpacer = nullptr;
    QPushButton *m_goBackButton = nullptr;
    QPushButton *m_titleButton = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QVBoxLayout *m_centerLayout = nullptr;
    QPointer<QWidget> m_centerWidget;
    QString m_titleText;
};
