/*
 * Takes a file address from a web page, checks it against the web base, asks the user where to
 * save it and announces the download through FileTransferState's signal. The order matters: the
 * origin check comes before a folder is made or a dialog shown, and the name is cut to its last
 * path part before it is joined to the folder. A refused address or a cancelled dialog ends the
 * call with no download announced.
 */
#include "lessonreportbrige.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/filetransferstate.h"
#include "NuvUtils/nuvnetworkaccessmanager.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvwebview.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Scheme, host and port must all agree, and only http and https qualify. A port left out counts as
// the scheme's own, so an https address without a port matches a base that spells out 443. A base
// without a host matches nothing.
bool sameOrigin(const QUrl &url, const QUrl &base)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return !base.host().isEmpty() && scheme == base.scheme().toLower()
           && url.host().compare(base.host(), Qt::CaseInsensitive) == 0
           && url.port(defaultPort) == base.port(defaultPort);
}

// After the last dot; empty for none or for a number ("data.2024").
QString extensionOf(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString suffix = name.mid(dot + 1);
    return NuvUtils::isNumber(suffix) ? QString() : suffix;
}

} // namespace

LessonReportBrige::LessonReportBrige(NuvWebView *webView)
    : WebSubWindowBridge(webView, nullptr)
{
}

LessonReportBrige::~LessonReportBrige() = default;

QStringList LessonReportBrige::documentExtensions()
{
    return {QStringLiteral("pdf"),  QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
            QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("csv"),
            QStringLiteral("txt"),  QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("zip")};
}

QString LessonReportBrige::safeFileName(const QString &name)
{
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    QString last = parts.isEmpty() ? QString() : parts.last();
    // Removing ".." can leave nothing or a single dot ("..." becomes "."), which is why the
    // fallback test comes after it and after the trim.
    last.remove(QStringLiteral(".."));
    last = last.trimmed();
    if (last.isEmpty() || last == QLatin1String("."))
        return QStringLiteral("download");
    return last;
}

void LessonReportBrige::downloadFiles(const QString &urlPath)
{
    const QString webBase = NuvEngine::CoreEngine::instance()->getWebBase();
    // A path is taken on the web base; a page that hands a whole address gets it checked as it is.
    const QUrl given(urlPath);
    // An address counts as whole only with both a scheme and a host; anything else is joined to
    // the web base, and the result of either way goes through the same check.
    const bool whole = !given.isRelative() && !given.host().isEmpty();
    const QUrl url = whole ? given : QUrl(NuvUtils::urlSplicing({webBase, urlPath}));
    if (!url.isValid() || !sameOrigin(url, QUrl(webBase))) {
        qCInfo(nuvCourseLog) << "report download: refused a file that is not on the web base";
        return;
    }
    const QString folder = NuvSettings::instance()->getSaveAsFilesPath();

    QString fileName = url.fileName(QUrl::FullyDecoded);
    if (url.hasQuery()) {
        const auto [found, value] = NuvUtils::getQueryValueFromUrl(url, QStringLiteral("n"));
        // A non-empty "n" in the query wins over the name in the path.
        if (found && !value.isEmpty())
            fileName = value;
    }
    fileName = safeFileName(fileName);
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    const QString proposal = NuvUtils::handleSameFileName(folder + QLatin1Char('/') + fileName, false);

    const QString extension = extensionOf(fileName);
    QString filter = qtTrId("ID_XFiles").arg(extension);
    // For "pdf" this filter ends in " (*.pdf)"; the ";;" below separates it from the all-files
    // one.
    filter += extension.isEmpty() ? QStringLiteral(" (*)") : QStringLiteral(" (*.%1)").arg(extension);
    filter += QStringLiteral(";;") + qtTrId("ID_AllFiles").arg(extension) + QStringLiteral(" (*)");

    QString chosen = NuvModal::getSaveFileName(webView(), qtTrId("ID_SaveFile"), proposal, filter);
    if (chosen.isEmpty())
        return;
    NuvSettings::instance()->setSaveAsFilesPath(chosen);
    // Only a document's own extension is put back: a page cannot turn "report.txt" into an ".exe".
    if (!extension.isEmpty() && documentExtensions().contains(extension.toLower())
        && QFileInfo(chosen).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        chosen += QLatin1Char('.') + extension;

    // Registered before the signal, since a directly connected slot runs inside the emit and may
    // start at once.
    NuvNetworkAccessManager::addWhilteUrl(url.toString());
    emit FileTransferState::instance()->signalAddDownloadFile(url.toString(), chosen, QString(), 0, QString(),
                                                               QString());
}
