#pragma once

#include "NuvWidgets/nuvcustomnormalwindow.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

class NuvWebView;
class QTimer;
class TitleBarView;
class WaitingSpinnerWidget;

// A window that shows one learning-management page: the kit's frameless window with a title bar
// (the page's title) above a NuvWebView, and a spinner while the page loads.
class LMSWebWindow : public NuvCustomNormalWindow
{
    Q_OBJECT
public:
    enum EnTheme {
        EnThemeLight = 0,
        EnThemeDark = 1,
    };
    Q_ENUM(EnTheme)

    // inClassroom: shown inside a classroom; deleteOnClose: the window goes when it is closed.
    LMSWebWindow(int theme, QWidget *parent, bool inClassroom, bool deleteOnClose);
    ~LMSWebWindow() override;

    // Makes this a floating window configured by the object: "titleHeight" (pixels), "size"
    // ("<width>*<height>"), "applicationModality" (bool), "windowModality" (bool: modal to its
    // parent's window), "windowStretchable" (bool),
    // "centerPosition" ("parent" centres it
    // on its parent's window), "useNativeCloseButton" (bool: the system frame instead of the
    // title bar's close button), "banDbclickSwitchNormalMax" (bool: a double click on the title
    // bar does not maximize). "url", "newUrl", "distinctKey" and "titleMargins" (the page's own
    // header beside the title bar, which here has no separate drag area) are only kept.
    void changeToFloatWindow(const QJsonObject &config);
    QJsonObject floatWindowConfig() const;
    bool isStretchable() const;

    NuvWebView *webView() const;
    // Registers a bridge for the window's pages under the name (the view decides which pages may
    // reach it). False when the name is taken.
    bool addWebBridge(QObject *bridge, const QString &name);

    void loadUrl(const QUrl &url);
    void loadUrl(const QString &url);
    // Shows the window (maximized when asked) and brings it to the front.
    void raiseAndShow(bool maximized);

    int theme() const;
    // The look of the window's pages (EnTheme): the view's background while a page loads.
    void setTheme(int theme);
    bool isInClassroom() const;
    void setIsInClassroom(bool inClassroom);

    QString cbKeyData() const { return m_cbKeyData; }
    QString cbKeyExtra() const { return m_cbKeyExtra; }
    // The school and course the window's pages belong to, as their bridges tell them; the flag says
    // whether the pages are shown inside a classroom.
    void reInitializeBizInfo(const QString &schoolId, const QString &courseId, bool inClassroom);
    QString bizSchoolId() const { return m_bizSchoolId; }
    QString bizCourseId() const { return m_bizCourseId; }
    // A page that brings its own close control may fail to load: after ms the title bar's close
    // button is shown in any case, so that the window can always be closed.
    void startTimerForCloseBtn(int ms);
    bool isCloseBtnShown() const;

    // Shown as a page inside another widget: no title bar, not a window of its own.
    void setEmbedded(bool embedded);
    bool isEmbedded() const { return m_embedded; }

    QString courseOpData() const { return m_courseOpData; }
    QString courseOpResponse() const { return m_courseOpResponse; }

public slots:
    // What a page (through a bridge) keeps for the window under its key: the data and a second
    // text beside it. Signalled with signalCbKeyData.
    void setCbKeyData(const QString &data, const QString &extra);
    // The outcome of a course operation (a class saved by a form the page opened): the data the
    // form sent, with the reply's status, and the reply's data, kept for the window's pages.
    // Signalled with signalCbKeyData.
    void setCourseOpData(const QString &data, const QString &response);
    // Closes the window as its title bar's close button does (hidden first, then closed).
    void closeWindow();
    // A page's own account of its loading (from its bridge): the spinner follows it.
    void onLoadingStateChange(bool loading);

signals:
    // The look a page asked for through its bridge.
    void signalLoadConfigReceived(const QJsonObject &config);
    // What the window keeps for its pages changed: the key (empty: none named), its data and the
    // text beside it, and the last course operation's data and reply.
    void signalCbKeyData(const QString &cbKey, const QString &cbKeyData, const QString &expand,
                         const QString &courseOpData, const QString &response);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TitleBarView *m_titleBar = nullptr;
    NuvWebView *m_webView = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QJsonObject m_config;
    int m_theme;
    QString m_bizSchoolId;
    QString m_bizCourseId;
    QTimer *m_closeBtnTimer = nullptr;
    bool m_inClassroom;
    QString m_cbKeyData;
    QString m_cbKeyExtra;
    QString m_courseOpData;
    QString m_courseOpResponse;
    bool m_stretchable = false;
    bool m_banDoubleClickMaximize = false;
    bool m_embedded = false;
};
