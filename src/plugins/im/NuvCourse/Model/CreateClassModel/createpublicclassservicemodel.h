#pragma once

#include "createclassservicemodel.h"

#include "NuvUtils/filedownloader.h"
#include "NuvWidgets/icongrouppopupwidget.h"

#include <QByteArray>
#include <QFuture>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

// The service model of the create and edit public-class forms: a class with a cover picture and a
// choice of school. It proposes a cover (a random icon of the client's library when adding, or
// the school's own picture), lets the user pick another in the cover dialog, and switches the
// school: the school's record and setting are loaded into the form state again.
class CreatePublicClassServiceModel : public CreateClassServiceModel
{
    Q_OBJECT
public:
    explicit CreatePublicClassServiceModel(QObject *parent = nullptr);
    ~CreatePublicClassServiceModel() override;

    // Modal cover dialog: a bool, true when a new cover was set.
    QVariant showCoverPicker(const QPixmap &current);
    // The presenter's form of the call; the two numbers (-1: no preset chosen by the caller) are
    // ignored, the dialog preselects the preset the model last took.
    QVariant showCoverPicker(const QPixmap &current, int row, int column);
    // Finishes with true once the school's record and setting are applied.
    QFuture<QVariant> onSchoolChanged(const QString &schoolName);
    void downloadCoverImg(quint64 schoolId);
    void setCoverFromDownloadedData(const QByteArray &data);
    // Finishes once the icon library has been loaded and the default cover tried.
    QFuture<void> coverReadyFuture() const { return m_coverReady.future(); }
    // The picture format hint of the last picture address ("JPG" until one was seen).
    QString pictureFormat() const { return m_pictureFormat; }
    // The thumbnail address of a school picture and its format hint (the log names the case).
    static QString thumbnailAddress(const QString &address, QString &format);

    IconGroupPopupWidget *iconPopup() const { return m_iconPopup; }

    // The address of a preset cover (one of the icon library's) while the cover is one; a picture
    // from disk or the school's own picture has none, and is sent as bytes.
    QString getCoverUrl() const { return m_coverUrl; }
    bool isPresetCover() const { return m_presetCover; }
    void setCoverUrl(const QString &url, bool preset);

signals:
    void signalCoverImageChanged(const QPixmap &pix, bool isDef);

public slots:
    void onIconPackagesLoaded();
    void onIconImageSelected(const QPixmap &pixmap, const QUrl &url);

private:
    QPointer<IconGroupPopupWidget> m_iconPopup;
    QString m_coverUrl;
    bool m_presetCover = false;
    QPixmap m_downloadedPicture;
    QString m_pictureFormat;
    AsyncFuture::Deferred<void> m_coverReady;
    // The download whose picture may still become the cover; a newer school's replaces it.
    QPointer<FileDownloader> m_coverDownload;
    int m_schoolSwitch = 0;
};
