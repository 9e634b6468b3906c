/*
 * Creates the board-files widget by passing its arguments straight on; the parent owns the result,
 * or the caller does when parent is null.
 */
#include "saveandshareedbfilewidgetoutclassroom.h"

#include "saveandshareedbfilewidget.h"

SaveAndShareEdbFileWidget *SaveAndShareEdbFileWidgetOutClassRoom::GetShowWidget(qint64 lessonId, qint64 kind,
                                                                                QString key, QStringList lessonNames,
                                                                                QWidget *parent, QColor background)
{
    return new SaveAndShareEdbFileWidget(lessonId, kind, key, lessonNames, parent, background);
}
