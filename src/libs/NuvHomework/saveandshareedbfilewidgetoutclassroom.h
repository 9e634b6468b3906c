#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;
class SaveAndShareEdbFileWidget;

// The homework library's entry to the board files of a lesson outside the classroom.
class SaveAndShareEdbFileWidgetOutClassRoom
{
public:
    // The finished widget of the lesson's board files, a child of parent.
    static SaveAndShareEdbFileWidget *GetShowWidget(qint64 lessonId, qint64 kind, QString key,
                                                    QStringList lessonNames, QWidget *parent, QColor background);

private:
    SaveAndShareEdbFileWidgetOutClassRoom() = delete;
};
