/*
 * Loads two kinds of per-class marks from the settings and scans the recording area for class
 * folders, both on the worker pool, then merges the results into four id sets on the GUI thread.
 * Each start takes a new generation number, and results carrying an older one are dropped. Once
 * both jobs are in, marks without a folder are pruned and the data-ready future is finished. Later
 * changes come from clicks, from the reminder box and from announced recordings, which a chain of
 * timer, worker check and GUI step follows until files turn up or the checks run out.
 */
#include "localrecordclassvideomodel.h"

#include "localrecordclassvideotipmsgboxmodel.h"
#include "localrecordclassvideotipmsgboxviewmodel.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/qfuturepromise.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/msgboxwithcheckboxview.h"
#include "asyncfuture/asyncfuture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// One setting holds a JSON object with both lists, for example
// {"noTip":["12"],"clicked":["12","40"]}.
const char kPersistKey[] = "LocalRecordVideoPersist";
const char kNoTipKey[] = "noTip";
const char kClickedKey[] = "clicked";

enum { MsgBoxWidth = 352, MsgBoxHeight = 148, MsgBoxMessageHeight = 92, TipDialogWidth = 352,
       TipDialogHeight = 184 };

// An id stays here from its announcement until files are found or the checks run out, so a
// repeated announcement meanwhile starts no second series. The worker jobs do not touch it.
QSet<quint64> s_watchedClassIds;

// Ids are written as decimal strings; builds before that wrote JSON numbers, read too.
QList<quint64> idsFromJson(const QJsonValue &value)
{
    QList<quint64> ids;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        // An entry that reads as 0 is dropped. A missing key or a value that is no array yields an
        // empty list.
        if (const quint64 id = NuvUtils::getIdValue(item))
            ids.append(id);
    }
    return ids;
}

// A double holds whole numbers exactly only up to 2^53, so 9007199254740993 would become
// 9007199254740992; a string keeps each digit. QSet has no fixed order, hence the sort: equal sets
// give equal text.
QJsonArray idsToJson(const QSet<quint64> &set)
{
    QList<quint64> ids = set.values();
    std::sort(ids.begin(), ids.end());
    QJsonArray array;
    for (quint64 id : ids)
        array.append(QString::number(id));
    return array;
}

// A folder name that is a class id; 0 for anything else (no lesson has id 0).
quint64 classIdOfFolder(const QString &name)
{
    if (!NuvUtils::isNumber(name))
        return 0;
    // Digits alone are not enough: 18446744073709551616 is one above the quint64 range, so ok
    // turns false and the folder counts as no class.
    bool ok = false;
    const quint64 id = name.toULongLong(&ok, 10);
    return ok ? id : 0;
}

QString idsText(const QSet<quint64> &set)
{
    QList<quint64> ids = set.values();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (quint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

// Asked again for each scan and each check instead of being stored, so the next path built follows
// a change of user. Gives 0 while there is no engine.
quint64 currentUid()
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    return core ? core->getCurrentUid() : 0;
}

} // namespace

// Built on the first call, which thereby also starts the first load and scan.
LocalRecordClassVideoModel &LocalRecordClassVideoModel::instance()
{
    static LocalRecordClassVideoModel model;
    return model;
}

LocalRecordClassVideoModel::LocalRecordClassVideoModel()
    : ServiceModelBase(nullptr)
{
    start();
    connect(StateStore::instance(), &StateStore::signalLocalRecordVideoGenerated, this,
            &LocalRecordClassVideoModel::onLocalRecordVideoGenerated);
}

LocalRecordClassVideoModel::~LocalRecordClassVideoModel() = default;

// False for each class until the scan result is in, because the set of classes with files is empty
// up to then.
bool LocalRecordClassVideoModel::shouldShowRedDot(quint64 classId) const
{
    return m_classIdsWithFiles.contains(classId) && !m_clickedClassIds.contains(classId);
}

// Independent of the red dot: a class whose replay was opened still gets the reminder until
// noTipForClass marks it.
bool LocalRecordClassVideoModel::shouldShowTipMsgBox(quint64 classId) const
{
    return m_classIdsWithFiles.contains(classId) && !m_noTipClassIds.contains(classId);
}

void LocalRecordClassVideoModel::classReplayClicked(quint64 classId)
{
    onClassReplayClicked(classId);
}

// Takes an id without local files too; the next start drops the mark if the class has no folder
// then.
void LocalRecordClassVideoModel::noTipForClass(quint64 classId)
{
    if (m_noTipClassIds.contains(classId))
        return;
    m_noTipClassIds.insert(classId);
    setNeedUpdateSettings();
}

QFuture<bool> LocalRecordClassVideoModel::tipLocalVideoIfNeed(quint64 classId, bool hasRemoteVideo,
                                                              QSharedPointer<OpaqueCommonPod> context)
{
    NuvUtils::QFuturePromise<bool> promise;
    if (!shouldShowTipMsgBox(classId)) {
        promise.finish(true);
        return promise.future();
    }

    QWidget *parent = NuvUtils::getSettledMainWindow();
    if (context) {
        // The pod holds a QObject pointer, so the cast leaves null for a missing object or one
        // that is no widget, and the main window stays the parent.
        auto *widget = qobject_cast<QWidget *>(context->value(1).value<QObject *>());
        if (widget && !context->value(2).toBool())
            parent = widget;
    }

    auto *view = new MsgBoxWithCheckBoxView(MsgBoxWidth, MsgBoxHeight, MsgBoxMessageHeight);
    auto *model = new LocalRecordClassVideoTipMsgBoxModel(classId, hasRemoteVideo);
    auto *viewModel = new LocalRecordClassVideoTipMsgBoxViewModel(view, model, view);
    model->setCustomedNormalDialogSize(TipDialogWidth, TipDialogHeight);

    // Either object may be gone by the time a handler below runs, so both are reached through
    // guards.
    QPointer<MsgBoxWithCheckBoxView> viewGuard(view);
    QPointer<LocalRecordClassVideoTipMsgBoxModel> modelGuard(model);
    connect(model, &ServiceBase::signalViewClosed, this, [this, classId, promise, viewGuard, modelGuard] {
        bool result = false;
        if (modelGuard) {
            if (modelGuard->isNotTipAgain())
                noTipForClass(classId);
            // Read while the model is still there; without a model the answer stays false.
            result = modelGuard->isUserChooseViewRemoteVideo();
        }
        // This handler runs inside a signal of the model, so deletion must wait for the event
        // loop. That also lets the answer below go out before the destroyed handler offers its
        // false.
        if (viewGuard)
            viewGuard->deleteLater();
        if (modelGuard)
            modelGuard->deleteLater();
        promise.finish(result);
    });
    // A reminder destroyed without its model closing it (its parent window went) must not leave
    // the caller waiting: the answer is then "do not play".
    connect(view, &QObject::destroyed, this, [promise, modelGuard] {
        // The model was created without a parent here, so it is released on this path as well.
        if (modelGuard)
            modelGuard->deleteLater();
        promise.finish(false);
    });

    // Returns without waiting for the user. Both handlers are connected before this, so an early
    // close is not missed.
    viewModel->showInNormalDialogAsync(true, parent, qtTrId("ID_Information"));
    return promise.future();
}

QFuture<void> LocalRecordClassVideoModel::reload()
{
    // Must come before start, whose last step finishes the data-ready state, and before the future
    // is fetched, or the caller would get the one already finished.
    resetDataReady();
    start();
    return getDataReadyFuture();
}

// A series already running picks up a new interval after its next check but keeps the count it
// began with. With maxChecks 0 an announcement ends without looking at the folder.
void LocalRecordClassVideoModel::setNewRecordingCheckTiming(int firstDelayMs, int intervalMs, int maxChecks)
{
    if (firstDelayMs >= 0)
        m_firstCheckDelayMs = firstDelayMs;
    if (intervalMs >= 0)
        m_checkIntervalMs = intervalMs;
    if (maxChecks >= 0)
        m_maxChecks = maxChecks;
}

QSet<quint64> LocalRecordClassVideoModel::watchedClassIds()
{
    return s_watchedClassIds;
}

void LocalRecordClassVideoModel::start()
{
    // Raised before the two jobs are launched, since each copies m_generation as its own stamp.
    const int generation = ++m_generation;
    // The load inserts into the mark sets instead of replacing them, so marks of the previous user
    // would survive without this.
    m_noTipClassIds.clear();
    m_clickedClassIds.clear();
    m_classIdsWithFiles.clear();
    m_classIdsWithFolder.clear();

    // Pruning needs both results: against a folder set not yet filled, the intersection would wipe
    // out the marks just loaded.
    const QFuture<void> all = AsyncFuture::combine() << loadConfigFromDisk() << scanLocalVideoFiles();
    AsyncFuture::observe(all).subscribe(this, [this, generation] {
        if (generation != m_generation)
            return;
        // Marks of classes whose folder is gone are dropped; an empty folder keeps its marks.
        const int noTipBefore = m_noTipClassIds.size();
        const int clickedBefore = m_clickedClassIds.size();
        // With marks {12, 40} and folders {12}, 40 goes and the size falls from 2 to 1.
        // Intersecting can only remove, so comparing sizes is enough to tell whether to save.
        m_noTipClassIds.intersect(m_classIdsWithFolder);
        m_clickedClassIds.intersect(m_classIdsWithFolder);
        if (m_noTipClassIds.size() < noTipBefore || m_clickedClassIds.size() < clickedBefore)
            saveConfigToDisk();
        finishDataReady();
    });
}

QFuture<void> LocalRecordClassVideoModel::loadConfigFromDisk()
{
    NuvUtils::QFuturePromise<void> promise;
    const int generation = m_generation;
    QPointer<LocalRecordClassVideoModel> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard, generation, promise] {
            const QString text = NuvSettings::instance(QString())->getSetting(QLatin1String(kPersistKey)).toString();
            const QJsonObject object = NuvUtils::stringToJsonObject(text);
            // Nothing stored means nothing to merge, so the promise is finished straight from the
            // worker.
            if (object.isEmpty()) {
                promise.finish();
                return;
            }
            const QList<quint64> noTip = idsFromJson(object.value(QLatin1String(kNoTipKey)));
            const QList<quint64> clicked = idsFromJson(object.value(QLatin1String(kClickedKey)));
            NuvUtils::runInMainThread([guard, generation, promise, noTip, clicked] {
                // The guard is looked into only here on the GUI thread, where the sets are
                // written; a result from before a reload is left out.
                if (guard && generation == guard->m_generation) {
                    for (quint64 id : noTip)
                        guard->m_noTipClassIds.insert(id);
                    for (quint64 id : clicked)
                        guard->m_clickedClassIds.insert(id);
                }
                // Finished even when the result was dropped, so that the combined future in start
                // can complete.
                promise.finish();
            });
        },
        guard.data());
    return promise.future();
}

// The setting is replaced as a whole, so both lists are written even when just one changed.
void LocalRecordClassVideoModel::saveConfigToDisk()
{
    QJsonObject object;
    object.insert(QLatin1String(kNoTipKey), idsToJson(m_noTipClassIds));
    object.insert(QLatin1String(kClickedKey), idsToJson(m_clickedClassIds));
    NuvSettings::instance(QString())->setSetting(QLatin1String(kPersistKey), NuvUtils::jsonObjectToString(object));
}

QFuture<void> LocalRecordClassVideoModel::scanLocalVideoFiles()
{
    NuvUtils::QFuturePromise<void> promise;
    const int generation = m_generation;
    // Class id 0 asks for the folder above the class folders. The path is built here so that the
    // worker needs nothing from the model.
    const QString root = NuvUtils::getFixLocalRecordPath(currentUid(), 0);
    QPointer<LocalRecordClassVideoModel> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard, generation, promise, root] {
            QSet<quint64> withFolder;
            QSet<quint64> withFiles;
            // Class folders may lie at any depth, hidden ones included. Symbolic links are left
            // out, so a link cannot lead the walk in a circle.
            QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const quint64 id = classIdOfFolder(it.fileName());
                if (id == 0)
                    continue; // not a class folder; what lies below it is still walked
                // Recorded even for an empty folder, which is enough to keep its marks. If the
                // same id occurs at two depths, files in either one count.
                withFolder.insert(id);
                if (NuvUtils::doesDirContainAnyFile(path))
                    withFiles.insert(id);
            }
            qCInfo(nuvCourseLog).noquote() << "classIds" << idsText(withFolder) << " has file classIds"
                                           << idsText(withFiles);
            NuvUtils::runInMainThread([guard, generation, promise, withFolder, withFiles] {
                if (guard && generation == guard->m_generation) {
                    guard->m_classIdsWithFiles = withFiles;
                    guard->m_classIdsWithFolder = withFolder;
                }
                promise.finish();
            });
        },
        guard.data());
    return promise.future();
}

// The sets are read when the save runs, not when it is requested, so it writes the marks as they
// are by then.
void LocalRecordClassVideoModel::setNeedUpdateSettings()
{
    QPointer<LocalRecordClassVideoModel> guard(this);
    NuvUtils::runInMainThread([guard] {
        if (guard)
            guard->saveConfigToDisk();
    });
}

void LocalRecordClassVideoModel::onClassReplayClicked(quint64 classId)
{
    // A click on a class without files leaves no mark, so a recording that appears later still
    // gets its red dot.
    if (!m_classIdsWithFiles.contains(classId) || m_clickedClassIds.contains(classId))
        return;
    m_clickedClassIds.insert(classId);
    setNeedUpdateSettings();
    // Sent after the mark is set, so a listener that asks shouldShowRedDot gets false.
    emit signalRarudOrfoChanged(classId);
}

bool LocalRecordClassVideoModel::doesClassHasLocalVideoFiles(quint64 classId) const
{
    return m_classIdsWithFiles.contains(classId);
}

void LocalRecordClassVideoModel::onLocalRecordVideoGenerated(quint64 classId)
{
    qCInfo(nuvCourseLog) << "local record video generated classId: " << classId;
    if (classId == 0 || s_watchedClassIds.contains(classId) || m_classIdsWithFiles.contains(classId))
        return;
    // Entered before scheduling, because a count of 0 makes the scheduling take the id out again
    // at once.
    s_watchedClassIds.insert(classId);
    // With the default timing the checks fall at about 5, 20, 35 seconds and so on; the 40th comes
    // near 5 + 39 × 15 = 590 seconds.
    scheduleNewRecordingCheck(classId, m_firstCheckDelayMs, m_maxChecks);
}

void LocalRecordClassVideoModel::scheduleNewRecordingCheck(quint64 classId, int delayMs, int checksLeft)
{
    if (checksLeft <= 0) {
        // Bounded: a recording that never shows up is not watched for ever. A later
        // announcement starts a new series.
        qCInfo(nuvCourseLog) << "local record video not found, stop checking classId: " << classId;
        s_watchedClassIds.remove(classId);
        return;
    }
    // With this as context, the timer does not fire once the model is gone.
    QTimer::singleShot(delayMs, this, [this, classId, checksLeft] { runNewRecordingCheck(classId, checksLeft); });
}

void LocalRecordClassVideoModel::runNewRecordingCheck(quint64 classId, int checksLeft)
{
    // The set is written on the GUI thread only, so it is asked here, before the job leaves.
    if (m_classIdsWithFiles.contains(classId)) {
        // A scan finished in the meantime and found the files, so the series ends without a signal
        // of its own.
        s_watchedClassIds.remove(classId);
        return;
    }
    const QString folder = NuvUtils::getFixLocalRecordPath(currentUid(), classId);
    QPointer<LocalRecordClassVideoModel> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard, classId, checksLeft, folder] {
            qCInfo(nuvCourseLog) << "run in thread pool check local record video classId: " << classId;
            const bool hasFiles = NuvUtils::doesDirContainAnyFile(folder);
            NuvUtils::runInMainThread([guard, classId, checksLeft, hasFiles] {
                if (!guard)
                    return;
                if (!hasFiles) {
                    // A new timer bridges the wait, so no pool thread is held between checks. The
                    // count drops by one per look, from 40 to 39 after the first.
                    guard->scheduleNewRecordingCheck(classId, guard->m_checkIntervalMs, checksLeft - 1);
                    return;
                }
                // The set is updated before the signal, so that a listener sees the class as
                // having files.
                guard->m_classIdsWithFiles.insert(classId);
                s_watchedClassIds.remove(classId);
                emit guard->signalRarudOrfoChanged(classId);
            });
        },
        guard.data());
}
