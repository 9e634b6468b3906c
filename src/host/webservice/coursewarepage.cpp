/*
 * Builds the HTML of a lesson's courseware page from one fixed template with two placeholders, one
 * for the blackboard sentence and one for the lesson and course names. The names reach the page as
 * a JSON literal inside its script, which then writes them into the document as text. No state is
 * kept between calls.
 */
#include "coursewarepage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace CoursewarePage {

namespace {

// The names as a script literal: JSON, with "<" escaped so that no name can close the script.
QByteArray namesLiteral(const QString &lessonName, const QString &courseName)
{
    const QJsonObject names{{QStringLiteral("lesson"), lessonName}, {QStringLiteral("course"), courseName}};
    return QJsonDocument(names).toJson(QJsonDocument::Compact).replace('<', "\\u003c");
}

} // namespace

// In the page, the script first looks for the web channel and its lmsWidget object, and shows
// "Opened outside the client." if either is missing. Otherwise it waits for the course id, clears
// the status, passes page, class id and course id to loadConfig and then reports that loading has
// ended.
QByteArray html(const QString &lessonName, const QString &courseName, bool ended)
{
    // Names and values from the address are set with textContent only, never as markup.
    QByteArray page = QByteArrayLiteral(R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Courseware and blackboard</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 24px 32px; color: #333333; background: #ffffff; }
h1 { font-size: 20px; color: #009265; margin: 0 0 4px 0; }
h2 { font-size: 15px; margin: 0 0 6px 0; }
.lesson { font-size: 15px; margin: 8px 0 2px 0; }
.course { color: #666666; font-size: 13px; margin-bottom: 16px; }
.card { border: 1px solid #e2e2e2; border-radius: 6px; padding: 12px 16px; margin: 12px 0; }
.card p { margin: 0; font-size: 13px; color: #555555; }
#status { color: #888888; font-size: 12px; margin-top: 20px; }
</style>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
</head>
<body>
<h1>Courseware and blackboard</h1>
<div class="lesson" id="lesson"></div>
<div class="course" id="course"></div>
<div class="card"><h2>Courseware</h2><p>No courseware has been shared for this lesson yet.</p></div>
<div class="card"><h2>Blackboard</h2><p>@BLACKBOARD@</p></div>
<div id="status">Connecting to the client...</div>
<script>
var names = @NAMES@;
var query = new URLSearchParams(window.location.search);
var classId = query.get("classId") || "";
document.getElementById("lesson").textContent = names.lesson;
document.getElementById("course").textContent = names.course;
function status(text) { document.getElementById("status").textContent = text; }
if (typeof qt === "undefined" || !qt.webChannelTransport) {
    status("Opened outside the client.");
} else {
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var lms = channel.objects.lmsWidget;
        if (!lms) { status("Opened outside the client."); return; }
        lms.getCourseId(function (courseId) {
            status("");
            lms.loadConfig({ "page": "kejianbanshu", "classId": classId, "courseId": courseId });
            lms.loadingStateChange(false);
        });
    });
}
</script>
</body>
</html>
)");
    // The blackboard text goes in before the names. In the other order, a lesson whose name
    // contains this placeholder would have it replaced as well.
    page.replace("@BLACKBOARD@", ended ? QByteArrayLiteral("No blackboard writing was saved in this class.")
                                       : QByteArrayLiteral("The blackboard writing of the class appears here once "
                                                           "the class has ended."));
    return page.replace("@NAMES@", namesLiteral(lessonName, courseName));
}

} // namespace CoursewarePage
