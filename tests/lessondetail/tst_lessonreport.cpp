/*
 * Drives the lesson report window and the bridge its page calls, with web content served by two
 * local services: one is set as the engines' web base, the other plays a foreign host. Download
 * tests hand an address to the bridge, let a scripted responder answer the file dialog, then read
 * the transfer signal and the list of admitted addresses. Window tests load pages and check
 * placement, the maximise button, sharing and link handling. Settings, clipboard, shared texts and
 * tracking events live in process-wide objects, so they are reset before each test function and
 * data row.
 */
#include "lessonreportwidget/lessonreportbrige.h"
#include "lessonreportwidget/lessonreportwidget.h"

#include "CefControl/qcefwebpage.h"
#include "NuvCommon/sharetochattool.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/filetransferstate.h"
#include "NuvUtils/nuvnetworkaccessmanager.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvwebview.h"
#include "support/catalogue.h"
#include "support/nuvwebenginetest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace NuvEngine;

namespace {

// Both arguments are filled in by one arg() call, so a percent marker inside title or body is not
// replaced a second time. Neither is escaped: body is meant to carry markup, and angle brackets in
// title reach the page as they are.
QByteArray reportPage(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family:sans-serif\">%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

// Only the two ids vary between tests, and sharing() reads them back from the tracking event. No
// test here checks lessonId or lessonType.
SnapshotLessonPtr lesson(quint64 schoolId, quint64 courseId)
{
    auto record = SnapshotLessonPtr::create();
    record->schoolId = schoolId;
    record->courseId = courseId;
    record->lessonId = 77;
    record->lessonType = 1;
    return record;
}

} // namespace

// Qt Test calls the private slots in order of declaration: initTestCase() once, init() before each
// test function or data row, and a _data() function ahead of the test that fetches its columns.
class TestLessonReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pageAndLinks();
    void download_data();
    void download();
    void downloadedFileWritten();
    void placement();
    void maxedFollowsWindowState();
    void sharing_data();
    void sharing();

private:
    // Its address is given to the engines as their web base, so a relative download address is
    // expected to resolve to it.
    LocalWebService m_service;
    // Started like m_service but not handed to the engines, so its pages and links count as
    // foreign.
    LocalWebService m_foreign;
    // Removed with its contents when the test object is destroyed; the tests write to its saved
    // and written subfolders.
    QTemporaryDir m_folder;
};

// A failed QVERIFY here makes Qt Test skip the test functions, so none runs without the two
// services and the folder.
void TestLessonReport::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(m_service.start());
    QVERIFY(m_foreign.start());
    QVERIFY(m_folder.isValid());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebBaseUrl | NuvTest::DynamicCdnBaseUrl);
    NuvNetworkUtil::setTimeoutMs(3000);
}

// Tests compare whole lists, such as the admitted addresses or the tracking events, with exact
// values, so an entry left by an earlier row would fail a later one.
void TestLessonReport::init()
{
    m_service.clearRoutes();
    m_service.clearRequests();
    NuvNetworkAccessManager::clearWhiteUrls();
    NuvSettings::instance()->setSaveAsFilesPath(m_folder.path() + QStringLiteral("/saved"));
    ShareToChatTool::instance()->clearSharedTexts();
    QApplication::clipboard()->clear();
    NuvTrack::instance()->clear();
}

// A row gives an address, the state of the folder and the user's choice, then what the dialog
// should offer and what the transfer should receive. An empty proposal means that no dialog opens.
// The cancelled row has a proposal but no transferred name, since the dialog opens and nothing
// follows.
void TestLessonReport::download_data()
{
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<QString>("existing");    // a file already in the folder
    QTest::addColumn<QString>("chosen");      // what the user picks, in the folder; empty: cancelled
    QTest::addColumn<QString>("proposal");    // the name the dialog offers
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("transferred"); // the file name handed to the transfer; empty: none
    // For pdf this gives two entries joined by ;; with the patterns (*.pdf) and (*). With an empty
    // extension both patterns are (*).
    auto filter = [&](const QString &extension) {
        return qtTrId("ID_XFiles").arg(extension)
               + (extension.isEmpty() ? QStringLiteral(" (*)") : QStringLiteral(" (*.%1)").arg(extension))
               + QStringLiteral(";;") + qtTrId("ID_AllFiles").arg(extension) + QStringLiteral(" (*)");
    };
    QTest::newRow("report.pdf") << "/files/report.pdf" << "" << "report.pdf" << "report.pdf" << filter("pdf")
                                << "report.pdf";
    // The plain name is already in the folder, so the dialog has to offer a numbered one instead.
    QTest::newRow("taken name") << "/files/report.pdf" << "report.pdf" << "report (1).pdf" << "report (1).pdf"
                                << filter("pdf") << "report (1).pdf";
    // The n parameter wins over the path, whose last segment would give the name get.
    QTest::newRow("query n") << "/files/get?id=4&n=summary.xlsx" << "" << "summary.xlsx" << "summary.xlsx"
                             << filter("xlsx") << "summary.xlsx";
    QTest::newRow("query without n") << "/files/sheet.csv?id=4" << "" << "sheet.csv" << "sheet.csv" << filter("csv")
                                     << "sheet.csv";
    // A suffix of digits stays in the offered name but is not treated as a file type: the filter
    // has no extension, and the chosen name data goes through with nothing appended.
    QTest::newRow("number suffix") << "/files/data.2024" << "" << "data" << "data.2024" << filter("") << "data";
    QTest::newRow("no dot") << "/files/notes" << "" << "notes" << "notes" << filter("") << "notes";
    // The extension of the address is appended, not swapped in, so report.txt becomes
    // report.txt.pdf.
    QTest::newRow("txt chosen for a pdf") << "/files/report.pdf" << "" << "report.txt" << "report.pdf"
                                          << filter("pdf") << "report.txt.pdf";
    // The extension is compared without regard to case: mine.PDF already counts as a pdf and gets
    // no second suffix.
    QTest::newRow("pdf kept") << "/files/report.pdf" << "" << "mine.PDF" << "report.pdf" << filter("pdf")
                              << "mine.PDF";
    // Only the last component of n may survive, otherwise the offered path would climb out of the
    // chosen folder.
    QTest::newRow("dot dot in n") << "/files/get?n=../../x.pdf" << "" << "x.pdf" << "x.pdf" << filter("pdf")
                                  << "x.pdf";
    // %5C decodes to a backslash, which has to be cut as a separator as well.
    QTest::newRow("backslashes in n") << "/files/get?n=..%5C..%5Cy.docx" << "" << "y.docx" << "y.docx"
                                      << filter("docx") << "y.docx";
    // The filter still names exe, but a name chosen without it is left alone, unlike the pdf row
    // above.
    QTest::newRow("exe not forced") << "/files/tool.exe" << "" << "tool" << "tool.exe" << filter("exe") << "tool";
    QTest::newRow("cancelled") << "/files/report.pdf" << "" << "" << "report.pdf" << filter("pdf") << "";
    QTest::newRow("foreign host") << "http://foreign.example/report.pdf" << "" << "report.pdf" << "" << "" << "";
}

// The responder stands in for the user: it notes what the dialog offers, then picks the row's file
// or rejects. The checks after downloadFiles() do not wait, so the dialog and the transfer signal
// must both happen inside that call.
void TestLessonReport::download()
{
    QFETCH(QString, urlPath);
    QFETCH(QString, existing);
    QFETCH(QString, chosen);
    QFETCH(QString, proposal);
    QFETCH(QString, filter);
    QFETCH(QString, transferred);
    const QString folder = m_folder.path() + QStringLiteral("/saved");
    QVERIFY(QDir().mkpath(folder));
    // The path is stored while the folder exists and the folder is removed afterwards, which gives
    // the state of a remembered folder that has gone.
    NuvSettings::instance()->setSaveAsFilesPath(folder);
    // A folder that went since it was chosen is made again.
    QDir(folder).removeRecursively();
    if (!existing.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QLatin1Char('/') + existing);
        // Opening for writing is enough to create the file; it is the name that matters, not the
        // content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    NuvModalTestResponder responder;
    QString offered;
    QStringList filters;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        // Read before selectFile() below, which replaces the dialog's own proposal in the
        // selection.
        offered = files->selectedFiles().value(0);
        filters = files->nameFilters();
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(folder + QLatin1Char('/') + chosen);
        return int(QDialog::Accepted);
    });
    // A spy records only what is emitted after it is made, so it has to precede the call to the
    // bridge.
    QSignalSpy transfers(FileTransferState::instance(), &FileTransferState::signalAddDownloadFile);

    NuvWebView view;
    LessonReportBrige bridge(&view);
    bridge.downloadFiles(urlPath);

    if (proposal.isEmpty()) {
        // Not one of ours: no dialog, nothing admitted, nothing transferred.
        QCOMPARE(responder.count(), 0);
    } else {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(QFileInfo(offered).fileName(), proposal);
        QCOMPARE(QFileInfo(offered).absolutePath(), QFileInfo(folder).absoluteFilePath());
        // As the dialog shows them (it trims each entry).
        QStringList expectedFilters;
        for (const QString &entry : filter.split(QStringLiteral(";;")))
            expectedFilters << entry.trimmed();
        QCOMPARE(filters, expectedFilters);
    }
    if (transferred.isEmpty()) {
        QCOMPARE(transfers.size(), 0);
        // A cancelled dialog must not leave its address admitted either; admission goes with an
        // accepted download.
        QVERIFY(NuvNetworkAccessManager::whiteUrls().isEmpty());
        return;
    }
    QCOMPARE(transfers.size(), 1);
    const QList<QVariant> args = transfers.first();
    // Rows with a bare path expect it to be completed with the base address of our service.
    const QString expectedUrl = urlPath.startsWith(QLatin1String("http")) ? urlPath : m_service.baseUrl() + urlPath;
    QCOMPARE(QUrl(args.at(0).toString()), QUrl(expectedUrl));
    QCOMPARE(QFileInfo(args.at(1).toString()).fileName(), transferred);
    QCOMPARE(QFileInfo(args.at(1).toString()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QCOMPARE(args.mid(2), (QList<QVariant>{QString(), 0, QString(), QString()}));
    // The list is compared as a whole and in fully encoded form, so admitting a second address or
    // a decoded spelling would fail.
    QCOMPARE(NuvNetworkAccessManager::whiteUrls(), QStringList{QUrl(expectedUrl).toString(QUrl::FullyEncoded)});
    // The next dialog starts in the folder chosen now.
    QCOMPARE(QFileInfo(NuvSettings::instance()->getSaveAsFilesPath()).absoluteFilePath(),
             QFileInfo(folder).absoluteFilePath());
}

// Follows a download from the bridge to the bytes on disk, then shows that the transfer signal
// alone, without the bridge admitting the address first, fetches nothing.
void TestLessonReport::downloadedFileWritten()
{
    m_service.setRoute(QStringLiteral("/files/report.pdf"), QString(),
                       WebReply::raw("%PDF-1.4 report", 200, "application/pdf"));
    const QString target = m_folder.path() + QStringLiteral("/written/report.pdf");
    QDir().mkpath(m_folder.path() + QStringLiteral("/written"));
    NuvModalTestResponder responder;
    responder.setFileAnswer(target);
    QList<QPair<QString, bool>> done;
    QObject context;
    // The handler writes to the local list done, so it is tied to context. Locals are destroyed in
    // reverse order, so context goes first and takes the connection with it. Matching by prefix
    // catches both target and the .2 file used further down.
    connect(FileTransferState::instance(), &FileTransferState::signalDownloadFinished, &context,
            [&done, target](const QString &, const QString &path, bool ok) {
                if (path.startsWith(target))
                    done.append({path, ok});
            });
    NuvWebView view;
    LessonReportBrige bridge(&view);
    bridge.downloadFiles(QStringLiteral("/files/report.pdf"));
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.first(), qMakePair(target, true));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 report"));
    // An address that was never admitted is not fetched.
    emit FileTransferState::instance()->signalAddDownloadFile(m_service.baseUrl() + "/files/other.pdf",
                                                              target + ".2", QString(), 0, QString(), QString());
    // No waiting here: the refusal has to be reported before the emit above returns.
    QCOMPARE(done.size(), 2);
    QCOMPARE(done.last(), qMakePair(target + ".2", false));
    QVERIFY(!QFile::exists(target + ".2"));
    QCOMPARE(m_service.requestsFor(QStringLiteral("/files/other.pdf")).size(), 0);
}

// Checks both ways of showing the window over another one, and that closing it deletes it.
void TestLessonReport::placement()
{
    QWidget target;
    target.setGeometry(100, 80, 1000, 800);
    // QRect::center() halves the sum of the edge pixels: (100 + 1099) / 2 and (80 + 879) / 2 give
    // (599, 479).
    const QPoint centre = target.geometry().center();
    NuvModalTestResponder responder;
    {
        auto *report = new LessonReportWidget(lesson(1, 2), nullptr, false);
        // The window is never deleted by the test; the guard turning null proves that it deletes
        // itself after close().
        const QPointer<LessonReportWidget> guard(report);
        report->showCentered(&target);
        QCOMPARE(report->geometry().center(), centre + QPoint(20, 20));
        QVERIFY(report->findChild<QPushButton *>(QStringLiteral("btn_max"))->isVisible());
        report->close();
        QTRY_VERIFY(guard.isNull());
    }
    {
        auto *evaluation = new LessonReportWidget(lesson(1, 2), nullptr, true);
        const QPointer<LessonReportWidget> guard(evaluation);
        evaluation->showFixedSizeCentered(&target, QSize(600, 400));
        QCOMPARE(evaluation->size(), QSize(600, 400));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(evaluation->minimumSize(), evaluation->maximumSize());
        // Here the offset goes up and to the left: (599 - 300 - 20, 479 - 200 - 20) is (279, 259),
        // whereas showCentered() moves 20 px down and right.
        QCOMPARE(evaluation->pos(), centre - QPoint(300, 200) - QPoint(20, 20));
        QVERIFY(!evaluation->findChild<QPushButton *>(QStringLiteral("btn_max"))->isVisible());
        QVERIFY(!evaluation->findChild<QPushButton *>(QStringLiteral("btn_share"))->isVisible());
        QVERIFY(!evaluation->findChild<QLabel *>(QStringLiteral("separateLineTitle"))->isVisible());
        // It closes, and goes, when the window it was shown over goes.
        QWidget *other = new QWidget;
        // target is still alive when other is deleted, so the window must follow the one it was
        // shown over last.
        evaluation->showFixedSizeCentered(other, QSize(600, 400));
        delete other;
        QTRY_VERIFY(guard.isNull());
    }
}

// The button's maxed property has to follow the real window state, whether that changes by a click
// or from outside. Window state changes may arrive late, hence the retrying checks.
void TestLessonReport::maxedFollowsWindowState()
{
    NuvModalTestResponder responder;
    LessonReportWidget report(lesson(1, 2), nullptr, false);
    // The widget lives on the stack, so closing it must not delete it.
    report.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *max = report.findChild<QPushButton *>(QStringLiteral("btn_max"));
    report.show();
    QCOMPARE(max->property("maxed").toBool(), false);
    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_VERIFY(report.isMaximized());
    QTRY_COMPARE(max->property("maxed").toBool(), true);
    // Maximised and minimised at once does not count as maximised.
    report.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    QTRY_COMPARE(max->property("maxed").toBool(), false);
    report.setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(max->property("maxed").toBool(), true);
    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_COMPARE(max->property("maxed").toBool(), false);
}

void TestLessonReport::sharing_data()
{
    QTest::addColumn<bool>("withLesson");
    QTest::addColumn<bool>("ourPage");
    QTest::newRow("lesson, our page") << true << true;
    QTest::newRow("no lesson") << false << true;
    QTest::newRow("foreign page") << true << false;
}

void TestLessonReport::sharing()
{
    QFETCH(bool, withLesson);
    QFETCH(bool, ourPage);
    // This id exceeds the signed 64-bit range, and the course id is 2^53 + 1, which a double would
    // round to 9007199254740992. Either loses its value if it passes through the wrong type on its
    // way to the tracking event.
    const quint64 schoolId = 18446744073709551557ULL;
    const quint64 courseId = 9007199254740993ULL;
    NuvModalTestResponder responder;
    LessonReportWidget report(withLesson ? lesson(schoolId, courseId) : SnapshotLessonPtr(), nullptr, false);
    report.setAttribute(Qt::WA_DeleteOnClose, false);
    m_service.setRoute(QStringLiteral("/report/1"), QString(),
                       WebReply::raw(reportPage(QStringLiteral("Report"), QStringLiteral("<p>1</p>")), 200,
                                     "text/html; charset=utf-8"));
    QSignalSpy loaded(report.webView()->page(), &QWebEnginePage::loadFinished);
    const QUrl address(ourPage ? m_service.baseUrl() + QStringLiteral("/report/1?t=x")
                               : m_foreign.baseUrl() + QStringLiteral("/report/1"));
    report.loadUrl(address);
    report.show();
    // The foreign row does not wait for a load; it goes straight to the click.
    if (ourPage)
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), NuvTest::kPageWaitMs);
    QTest::mouseClick(report.findChild<QPushButton *>(QStringLiteral("btn_share")), Qt::LeftButton);
    const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    // The event is expected in all three rows, even where the page is foreign and nothing is
    // shared.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().event, QStringLiteral("ShareTeachingReport"));
    QCOMPARE(events.first().params.value("sharing_platform").toString(), QStringLiteral("Velunar"));
    // Without a lesson record both ids are reported as 0.
    QCOMPARE(events.first().params.value("school_id").toULongLong(), withLesson ? schoolId : 0);
    QCOMPARE(events.first().params.value("course_id").toULongLong(), withLesson ? courseId : 0);
    // The shared text is the full address, including its ?t=x query.
    QCOMPARE(ShareToChatTool::instance()->sharedTexts(),
             ourPage ? QStringList{address.toString()} : QStringList());
    if (ourPage)
        QCOMPARE(QApplication::clipboard()->text(), address.toString());
}

void TestLessonReport::pageAndLinks()
{
    // The title contains angle brackets so that the check on the label's text format below has
    // something to protect. The away link gets the foreign address before the body goes into the
    // page.
    m_service.setRoute(QStringLiteral("/report/1"), QString(),
                       WebReply::raw(reportPage(QStringLiteral("Teaching report <Algebra - 3>"),
                                                QStringLiteral("<h2>Teaching report</h2><p>Attendance 7/7</p>"
                                                               "<a id=\"ours\" href=\"/report/2\">Next</a> "
                                                               "<a id=\"away\" href=\"%1/x\">Away</a>")
                                                    .arg(m_foreign.baseUrl())),
                                     200, "text/html; charset=utf-8"));
    m_service.setRoute(QStringLiteral("/report/2"), QString(),
                       WebReply::raw(reportPage(QStringLiteral("Second"), QStringLiteral("<p>2</p>")), 200,
                                     "text/html; charset=utf-8"));
    NuvModalTestResponder responder;
    QWidget main;
    main.setGeometry(50, 50, 1200, 900);
    auto *report = new LessonReportWidget(lesson(1, 2), nullptr, false);
    report->setWindowTitle(QStringLiteral("Report"));
    QSignalSpy loaded(report->webView()->page(), &QWebEnginePage::loadFinished);
    report->loadUrl(QUrl(m_service.baseUrl() + QStringLiteral("/report/1")));
    report->showCentered(&main);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), NuvTest::kPageWaitMs);
    auto *title = report->findChild<QLabel *>(QStringLiteral("label_filename"));
    // The title label takes the page's title in place of the window title set above.
    QTRY_VERIFY(title->text().startsWith(QStringLiteral("Teaching report")));
    // As rich text the part in angle brackets would be read as a tag and vanish.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QVERIFY(report->webView()->bridgesAttached());
    const QHash<QString, QObject *> bridges = report->webView()->bridges();
    QVERIFY(qobject_cast<LessonReportBrige *>(bridges.value("lessonReport")));
    QVERIFY(bridges.value("group"));
    // Nothing to go back to yet.
    QVERIFY(!report->findChild<QPushButton *>(QStringLiteral("btn_back"))->isVisible());
    QTest::qWait(100);
    NuvTest::saveScreenshot(report, QStringLiteral("lessonreportwidget"));

    // A link to another host goes to the system browser, not to a bridged window.
    report->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('away').click()"));
    // runJavaScript() returns before the click has run in the page, so the result has to be waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(responder.externalUrls().size(), 1, NuvTest::kPageWaitMs);
    QCOMPARE(responder.externalUrls().first().host(), QUrl(m_foreign.baseUrl()).host());
    // The one window is the report itself; the foreign link opened none.
    QCOMPARE(responder.shownWindows().size(), 1);
    // A link of ours opens a further report window, 20 px further.
    report->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('ours').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(responder.shownWindows().size(), 2, NuvTest::kPageWaitMs);
    auto *next = qobject_cast<LessonReportWidget *>(responder.shownWindows().last().data());
    QVERIFY(next);
    QCOMPARE(next->loadedUrl(), QUrl(m_service.baseUrl() + QStringLiteral("/report/2")));
    // The further window is placed relative to the report it came from, not to main.
    QCOMPARE(next->geometry().center(), report->geometry().center() + QPoint(20, 20));
    next->close();
    report->close();
}

// The test class is declared in this source file, so its generated moc code has to be included
// here as well.
NUV_WEBENGINE_TEST_MAIN(TestLessonReport)
#include "tst_lessonreport.moc"
