#pragma once

#include "NuvWidgets/websubwindowbridge.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The bridge of a report page ("lessonReport"): the page asks for a file of the web server; the
// user picks where it goes and the file-transfer service fetches it. Only files of the web base
// are fetched, and the name the page gives never leaves the folder the user chose.
class LessonReportBrige : public WebSubWindowBridge
{
    Q_OBJECT
public:
    explicit LessonReportBrige(NuvWebView *webView);
    ~LessonReportBrige() override;

    // Extensions put back on a chosen name that lost them; others are left as the user typed them.
    static QStringList documentExtensions();
    // The page's file name as a plain name in one folder: no path separators, no "..".
    static QString safeFileName(const QString &name);

public slots:
    // Called by the page with the path of a file on the web base.
    void downloadFiles(const QString &urlPath) override;
};
