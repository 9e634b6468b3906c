#pragma once

class HorizontalIconTextView;
class QLabel;
class QString;
class QWidget;

// The blocks the lesson detail dialogs build their columns of: rows, tags and entries.
namespace LessonDetailBlocks {

// The widget behind a fixed spacing on its left, in a holder of its own: the holder is what the
// rules show and hide.
QWidget *leftSpaced(QWidget *widget, int spacing, QWidget *parent);
// "title: value" in a row of its own, which the value label then belongs to; a trailing stretch
// when asked.
QWidget *captionedRow(const QString &title, QWidget *value, bool addStretch, QWidget *parent);
// One of the recording tags above the rows, added to the row's layout.
QLabel *recordTag(QWidget *row, const char *objectName, const char *textId);
// An entry of the after-class area (playback, reports, evaluation), without its icon.
HorizontalIconTextView *iconTextItem(QWidget *parent, const QString &objectName, const QString &text);

} // namespace LessonDetailBlocks
