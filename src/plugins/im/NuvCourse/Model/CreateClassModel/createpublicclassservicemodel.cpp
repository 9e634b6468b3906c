/*
 * Chooses and tracks the cover picture of a public class, and reloads the form's school data when
 * another school is picked. A cover can be a random library icon, an icon picked in the popup, the
 * result of the modal cover dialog, or the school's own picture fetched over the network. Each of
 * these paths goes through setCoverUrl, so the stored address and preset flag go with the picture
 * taken last. A school switch starts the cover download and two lookups; a switch counter and a
 * pointer to the current download keep late answers for an earlier school out of the form.
 */
#include "createpublicclassservicemodel.h"

#include "nuvcourselog/nuvcourselog.h"

#include "MakeAvatar/converlocalpagewidget.h"
#include "MakeAvatar/icongroupwidget.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/filedownloader.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodal.h"

#include <QFileInfo>
#include <QImage>

#include <memory>

namespace {

constexpr int kIconPopupWidth = 340;
constexpr int kIconPopupHeight = 380;
constexpr int kCoverDialogTitleFontSize = 16;
constexpr int kShortestPictureAddress = 5;

} // namespace

CreatePublicClassServiceModel::CreatePublicClassServiceModel(QObject *parent)
    : CreateClassServiceModel(parent)
    , m_iconPopup(new IconGroupPopupWidget(nullptr))
    , m_pictureFormat(QStringLiteral("JPG"))
{
    // The popup has no parent widget, so this model owns it and the destructor has to release it.
    m_iconPopup->setFixedSize(kIconPopupWidth, kIconPopupHeight);
    connect(m_iconPopup.data(), &IconGroupPopupWidget::packagesLoadedFinished, this,
            &CreatePublicClassServiceModel::onIconPackagesLoaded);
    connect(m_iconPopup.data(), &IconGroupPopupWidget::currentSelectedImageChanged, this,
            &CreatePublicClassServiceModel::onIconImageSelected);
    // A popup that has already loaded its packages may have sent its signal before the connection
    // above existed. Running the slot by hand makes sure m_coverReady still completes.
    if (m_iconPopup->isLoaded())
        onIconPackagesLoaded();
}

CreatePublicClassServiceModel::~CreatePublicClassServiceModel()
{
    // deleteLater leaves the destruction to the event loop, so a popup that is still delivering a
    // signal is not destroyed under its own call.
    if (m_iconPopup)
        m_iconPopup->deleteLater();
}

void CreatePublicClassServiceModel::onIconPackagesLoaded()
{
    QPixmap picture;
    QUrl url;
    // Only a new class takes the random icon. When editing, the icon is drawn but dropped, so the
    // cover of the existing class stays.
    if (m_iconPopup && m_iconPopup->getRandomImage(picture, url) && isAddClass()) {
        m_cover = picture;
        setCoverUrl(url.toString(), true);
        emit signalCoverImageChanged(picture, true);
    }
    // Completed even if no icon was found or a class is being edited, so that code waiting on
    // coverReadyFuture() can go on.
    m_coverReady.complete();
}

void CreatePublicClassServiceModel::onIconImageSelected(const QPixmap &pixmap, const QUrl &url)
{
    m_cover = pixmap;
    // The address is stored before the signal goes out, so a receiver that calls getCoverUrl()
    // gets the one belonging to the new picture.
    setCoverUrl(url.toString(), true);
    emit signalCoverImageChanged(pixmap, false);
}

QVariant CreatePublicClassServiceModel::showCoverPicker(const QPixmap &current, int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    return showCoverPicker(current);
}

QVariant CreatePublicClassServiceModel::showCoverPicker(const QPixmap &current)
{
    // On the heap and watched: the form (the dialog's parent) or this model may be closed while
    // the dialog runs its event loop.
    QPointer<NuvCustomNormalDialog> dialog = new NuvCustomNormalDialog(
        NuvCustomNormalDialog::PageDialogType, getOnlyUseAsParentView(), Qt::WindowFlags(), nullptr, false);
    dialog->setTitleTextFontSize(kCoverDialogTitleFontSize);
    dialog->setTitleText(qtTrId("ID_SetCoverProfilePhoto"));
    auto *page = new ConverLocalPageWidget(true, nullptr);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dialog->setCenterWidget(page, true);

    int row = -1;
    int column = -1;
    if (m_iconPopup)
        m_iconPopup->getCurrentSelected(row, column);
    // Row -1 means the popup has no selection; then the current picture is shown as a plain
    // preview, if there is one. With a selection such as row 2, column 3, that preset is marked
    // instead, even when a current picture was passed.
    if (row == -1 && !current.isNull())
        page->setPreviewPixmap(current);
    else
        page->getIconGroupWidget()->setCurrentSelected(row, column);

    connect(page, &ConverLocalPageWidget::clickBtnOk, dialog.data(), &QDialog::accept);
    connect(page, &ConverLocalPageWidget::clickBtnCancel, dialog.data(), &QDialog::reject);
    // The page is read below only after Accepted; any other result leaves the cover as it was.
    if (NuvModal::execOwned(dialog, this) != QDialog::Accepted)
        return false;

    QPixmap picture;
    QUrl url;
    // The page answers with picture and address for a library icon. Its position is copied to the
    // popup, because the next call of the dialog takes its preselection from there.
    if (page->getPixmapAndUrl(picture, url)) {
        setCoverUrl(url.toString(), true);
        setCoverImage(picture);
        int pageRow = -1;
        int pageColumn = -1;
        page->getIconGroupWidget()->getCurrentSelected(pageRow, pageColumn);
        if (m_iconPopup)
            m_iconPopup->setCurrentSelected(pageRow, pageColumn);
        return true;
    }
    // A picture without an address did not come from the library. The empty address also clears
    // the preset flag.
    if (!page->getPixmap().isNull()) {
        setCoverUrl(QString(), false);
        setCoverImage(page->getPixmap());
        return true;
    }
    return false;
}

QFuture<QVariant> CreatePublicClassServiceModel::onSchoolChanged(const QString &schoolName)
{
    AsyncFuture::Deferred<QVariant> applied;
    // Each call takes the next number. If school A was switch 1 and school B is switch 2, the
    // answers for A compare 1 with 2 and leave the form alone, and A's future finishes with false.
    const int switchId = ++m_schoolSwitch;
    m_viewFilled = false;
    m_schoolId = 0;
    bool found = false;
    // The loop runs to the end, so among schools of the same name the last one is taken. Without a
    // match the user's own id serves as the school id.
    for (int i = 0; i < m_schools.size(); ++i) {
        if (m_schools.at(i).name == schoolName) {
            m_schoolId = m_schools.at(i).id;
            m_currentSchoolIndex = i;
            found = true;
        }
    }
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    if (!found) {
        qCInfo(nuvCourseLog) << "oops, school not found in list";
        m_schoolId = uid;
    }
    downloadCoverImg(m_schoolId);
    m_ownSchool = !core->isSchoolAccount() && m_schoolId == uid;
    qCInfo(nuvCourseLog) << "isSchool " << core->isSchoolAccount() << " curUid " << uid;

    // Both requests are started before either is observed, so the second need not wait for the
    // first. The setting is still applied after the record, because its observer is attached in
    // the record's callback.
    const QFuture<NuvEngine::SchoolInfoPtr> school = NuvEngine::CourseEngine::instance()->getSchoolInfo(m_schoolId);
    const QFuture<QSharedPointer<Org::SchoolSettingInfo>> setting =
        Org::SchoolSettingManager::getInstance()->getShoolSettingInfoAsync(m_schoolId, m_ownSchool);
    AsyncFuture::observe(school).subscribe(
        this,
        [this, setting, applied, switchId](const NuvEngine::SchoolInfoPtr &record) mutable {
            // A later switch owns the form now; this one only answers its caller.
            if (switchId == m_schoolSwitch)
                setSchoolInfo(record);
            AsyncFuture::observe(setting).subscribe(
                this,
                [this, applied, switchId](const QSharedPointer<Org::SchoolSettingInfo> &value) mutable {
                    if (switchId == m_schoolSwitch)
                        updateStateFromSchoolSettingInfo(value);
                    applied.complete(QVariant(switchId == m_schoolSwitch));
                },
                [applied]() mutable { applied.complete(QVariant(false)); });
        },
        [applied]() mutable { applied.complete(QVariant(false)); });
    return applied.future();
}

QString CreatePublicClassServiceModel::thumbnailAddress(const QString &address, QString &format)
{
    // Names starting with "1F_" get a suffix behind the whole address: "1F_a.jpg" becomes
    // "1F_a.jpg!100". For others the size goes before the extension: "a.jpg" becomes "a_100.jpg".
    const bool fullFrame = QFileInfo(address).fileName().startsWith(QLatin1String("1F_"));
    const QString ext = address.right(5);
    const auto withThumbnail = [&](int extensionLength) {
        if (fullFrame)
            return address + QLatin1String("!100");
        return address.left(address.size() - extensionLength) + QLatin1String("_100") + address.right(extensionLength);
    };
    // The comparison is case-sensitive: "a.PNG" falls through to the end, is returned unchanged
    // and gets the hint "jpg".
    if (ext.contains(QLatin1String(".jpg")) || ext.contains(QLatin1String(".gif")) || ext.contains(QLatin1String(".png"))) {
        format = address.right(3);
        qCInfo(nuvCourseLog) << "PublicLessonEditDialog coverUrl format:" << format;
        return withThumbnail(4);
    }
    if (ext.contains(QLatin1String(".jpeg"))) {
        format = address.right(4);
        qCInfo(nuvCourseLog) << "PublicLessonEditDialog coverUrl format:" << format;
        return withThumbnail(5);
    }
    qCInfo(nuvCourseLog) << "PublicLessonEditDialog coverUrl unsupported format:" << address.right(4);
    format = QStringLiteral("jpg");
    return address;
}

void CreatePublicClassServiceModel::downloadCoverImg(quint64 schoolId)
{
    // Whatever this school shows, an older school's picture must not become its cover.
    if (m_coverDownload) {
        // Disconnecting comes first because deleteLater acts only when control returns to the
        // event loop; until then the old download could still report its picture.
        m_coverDownload->disconnect(this);
        m_coverDownload->deleteLater();
        m_coverDownload.clear();
    }
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const QString base = core->getResourceBase();
    const QString address = core->getSchoolCoverPaths().value(schoolId);
    // An unknown school yields an empty address. Nothing is downloaded then, and the cover shown
    // stays.
    if (address.size() < kShortestPictureAddress)
        return;
    // Also updates m_pictureFormat, which setCoverFromDownloadedData uses as its second try at
    // decoding.
    const QString thumbnail = thumbnailAddress(address, m_pictureFormat);
    const QString download = NuvUtils::urlSplicing({base, thumbnail});
    qCInfo(nuvCourseLog) << "PublicLessonEditDialog begin to download coverUrl:" << schoolId;

    auto *downloader = new FileDownloader(QUrl(download, QUrl::TolerantMode), this);
    m_coverDownload = downloader;
    connect(downloader, &FileDownloader::finished, this, [this, downloader] {
        if (downloader == m_coverDownload) {
            // Cleared before the cover is set: that call emits a signal, and a receiver may start
            // a new download whose pointer must not be wiped afterwards.
            m_coverDownload.clear();
            setCoverFromDownloadedData(downloader->downloadedData());
        }
        downloader->deleteLater();
    });
    connect(downloader, &FileDownloader::error, this, [this, downloader](int code, const QString &message) {
        qCInfo(nuvCourseLog) << "download cover error" << code << message;
        if (downloader == m_coverDownload)
            m_coverDownload.clear();
        downloader->deleteLater();
    });
    // Started only after both handlers are connected, so no result can be missed.
    downloader->download(QNetworkRequest::PreferNetwork);
}

void CreatePublicClassServiceModel::setCoverFromDownloadedData(const QByteArray &data)
{
    QImage image = QImage::fromData(data);
    // The first try lets Qt detect the format from the data; the hint taken from the address is
    // used only when that fails.
    if (image.isNull())
        image = QImage::fromData(data, m_pictureFormat.toLatin1().constData());
    m_downloadedPicture = QPixmap::fromImage(image);
    // Data that cannot be decoded leaves the previous cover and its address in place.
    if (m_downloadedPicture.isNull())
        return;
    m_cover = m_downloadedPicture;
    setCoverUrl(QString(), false);
    emit signalCoverImageChanged(m_cover, false);
}

void CreatePublicClassServiceModel::setCoverUrl(const QString &url, bool preset)
{
    m_coverUrl = url;
    // An empty address never counts as a preset, whatever the caller passes.
    m_presetCover = preset && !url.isEmpty();
}
