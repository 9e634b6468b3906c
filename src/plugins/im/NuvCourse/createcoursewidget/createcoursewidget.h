#pragma once

#include "lessoneditbase/lastschoolinfoselecthelper.h"

#include "NuvWidgets/nuvcustomnormalwidget.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <string>

class FileDownloader;
class IconGroupPopupWidget;
class NuvCustomLineEdit;
class NuvCustomNormalDialog;
class NuvProfilePhotoWidget;
class QCustomComboBox;
class QCustomLineEdit;
class QPushButton;
class QStackedWidget;
class WaitingSpinnerWidget;

// The form in which a teacher creates a course: the school it belongs to, its name and its cover,
// then one button that sends the add-course request. On success the host hears of the course,
// its chat opens (when asked) and the hosting dialog closes; on failure a warning says why and
// everything typed stays. GUI thread only.
//
// One submit at a time: from the press of the button until the reply (or a failure that ends the
// submit) the form stays disabled, whatever else finishes loading meanwhile. When the school's
// setting cannot be fetched nothing is sent: a course never ends up open to all by a failure.
class CreateCourseWidget : public NuvCustomNormalWidget
{
    Q_OBJECT
public:
    explicit CreateCourseWidget(NuvCustomNormalDialog *dialog = nullptr, bool chatAfterCreate = true);
    ~CreateCourseWidget() override;

    // Gives the widget the style name its style sheets select on (the dynamic property
    // "PropertyStyle_Velunar"); with repolish the new look shows at once.
    static void setCurrentStyle(QWidget *widget, const QString &styleName, bool repolish);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Declared for the hosts that connect it; the form closes its dialog itself.
    void closeParent();

private slots:
    void onAddCourseFinished(quint64 courseId, int networkError, int errorNo, const QString &errorString);
    void on_nextButtonOfPage1_clicked();
    void onCourseNameEditOfPage1TextChanged();
    void on_courseNameEditOfPage1_ComboBoxChanged(const QString &text);
    void onGetSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo, const QString &errorString);
    void onCourseHeadOver();

    // The cover.
    void on_avatarOfPage1_clicked();
    void on_coverdownloaded();
    void on_showErrorMsg(int code, const QString &errorString);
    void onCurrentSelectedImageChanged(const QPixmap &displayPixmap, const QUrl &selectUrl);
    void onPackagesLoadedFinished();
    QPixmap converToPixmap(const QString &svgPath);

private:
    struct RandomCover
    {
        QPixmap pixmap;
        QUrl url;
        int group = 0;
        int index = 0;
    };

    void setupUi();
    void createPage1();
    void showLoading(const QString &text);
    void stopLoading();
    // Stops the spinner unless a submit is under way (only its end may enable the form again).
    void stopLoadingUnlessSubmitting();
    void disposeCustomLineEditHeighLight(QCustomLineEdit *edit, QWidget *frame);
    void updateNextButton();
    // Steps of a submit, from the press of the button or again once the preset covers loaded.
    void submit();
    bool isPersonalCourse() const;
    // Ends a submit that cannot send: the form is usable again and the user reads why.
    void failSubmit(const QString &text);

    // The add-course request.
    void getRequestAddCourseInfo(quint64 &schoolId, quint64 &cloudFolderId, QString &courseName,
                                 QByteArray &pictureBytes, QString &coverUrl);
    void requestAddCourse(quint64 schoolId, quint64 cloudFolderId, const QString &courseName,
                          const QByteArray &pictureBytes, const QString &introduction, bool allowInitiativeJoin,
                          const QString &coverUrl);

    // The cover.
    QWidget *createAvatarWidget();
    void downloadCoverImg(quint64 schoolId);
    void createRandomImage(quint64 schoolId);
    void ensureIconPopup();

    QStackedWidget *m_stackedWidget = nullptr;
    QCustomComboBox *m_schoolCombo = nullptr;
    NuvProfilePhotoWidget *m_profilePhoto = nullptr;
    NuvCustomLineEdit *m_courseNameEdit = nullptr;
    QPushButton *m_nextButton = nullptr;
    WaitingSpinnerWidget *m_loadingSpinner = nullptr;
    QPointer<FileDownloader> m_coverDownloader;
    std::string m_coverFormat = "JPG";
    QPixmap m_coverPixmap;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    bool m_chatAfterCreate = true;
    QPointer<NuvCustomNormalDialog> m_dialog;
    bool m_coverIsPreset = false;
    QMap<quint64, RandomCover> m_randomCoverCache;
    QPointer<IconGroupPopupWidget> m_iconPopup;
    QUrl m_selectedCoverUrl;
    LastSchoolInfoSelectHelper m_lastSchool;
    bool m_waitingForSchoolSetting = false;
    bool m_waitingForIcons = false;
    // From the press of the button until the reply, or until a submit ends without sending.
    bool m_submitting = false;

    // When the last submit started (milliseconds since the epoch), for the tracked durations.
    static qint64 s_submitStartMs;
};
