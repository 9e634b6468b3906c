#pragma once

#include <QList>
#include <QSharedPointer>

#include <vector>

class CStudentListWidget;
class HorizontalIconTextView;
class QGridLayout;
class QLabel;
class QString;
class QWidget;
class WaitingSpinnerWidget;

namespace NuvEngine {
struct LessonListener;
}

// The blocks the lesson detail dialogs build their columns of: rows, tags and entries.
namespace LessonDetailBlocks {

// The widget behind a fixed spacing on its left, in a holder of its own: the holder is what the
// rules show and hide.
QWidget *leftSpaced(QWidget *widget, int spacing, QWidget *parent);
// "title: value" in a row of its own, which the value label then belongs to; a trailing stretch
// when asked.
QWidget *captionedRow(const QString &title, QWidget *value, bool addStretch, QWidget *parent);
// A value of the rows; every value is the server's or a user's text, so it is shown as typed.
QLabel *valueLabel(QWidget *parent, const QString &objectName);
// One of the recording tags above the rows, added to the row's layout.
QLabel *recordTag(QWidget *row, const char *objectName, const char *textId);
struct RecordTags
{
    QLabel *onlineRecord = nullptr;
    QLabel *webLive = nullptr;
    QLabel *webPlayback = nullptr;
};
// The row of the three recording tags; the cloud-recording tag's text is the dialog's own.
QWidget *recordTagRow(QWidget *parent, const char *onlineRecordTextId, RecordTags &tags);
// No record of the lesson's recordings: the tags and rows would go on showing every kind as on,
// so the tags go and the rows say so; the first live-and-playback row is hidden.
void showRecordingUnknown(const RecordTags &tags, QLabel *onlineRecord, QLabel *livePlayback, QLabel *webKinds);
// The after-class area: a grid the entries are put in, rebuilt on every fill.
QWidget *recordItemsArea(QWidget *parent, const QString &objectName, QGridLayout *&grid);
// "Students" with the count beside it.
QWidget *studentNumberRow(QWidget *parent, const QString &countObjectName, QLabel *&countLabel);
// An entry of the after-class area (playback, reports, evaluation), without its icon.
HorizontalIconTextView *iconTextItem(QWidget *parent, const QString &objectName, const QString &text);

// The dialogs' own style sheet: the student list is a borderless, see-through area, so its tiles
// sit on the dialog rather than in a box that runs into its right edge.
QString dialogStyleSheet();

// Adds the listeners to the list with their avatars and the course's nicknames known now, sorted
// once after the last; answers the ids still without a name, which arrive later.
std::vector<quint64> addStudents(CStudentListWidget *list, const QList<QSharedPointer<NuvEngine::LessonListener>> &listeners,
                                 quint64 courseId, bool lessonScope, bool fetchMissing);

// The web-live address elided to the label's width; the row goes when nothing is left to show.
void showLink(QWidget *row, QLabel *label, const QString &url, int width);
// Puts the whole address on the clipboard as plain text and says so over the dialog.
void copyLink(QWidget *dialog, const QString &url);

// The overlay counts its starts: only the stop of the last one ends it and enables the dialog.
void startLoading(QWidget *dialog, WaitingSpinnerWidget *spinner, int &count, const QString &text);
void stopLoading(QWidget *dialog, WaitingSpinnerWidget *spinner, int &count);

// The frame a popup detail is shown in, or null when it sits inside another window.
QWidget *frameOf(const QWidget *dialog);
// Closes the dialog; its frame would stay on screen, empty, so it is hidden first (its opener
// ends it).
void closeWithFrame(QWidget *dialog);
// Whether a lesson's deletion was done; a refused one is said in a warning on the dialog, which
// stays open and enabled so that the user can try again.
bool lessonDeleted(QWidget *dialog, int networkError, int errorNo);

} // namespace LessonDetailBlocks
