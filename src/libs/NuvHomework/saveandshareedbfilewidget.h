#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// The save-and-share widget of a lesson's board files. Saving and sharing board files belong to
// the homework library proper; this one shows the lesson and says so, and offers no button that
// would do nothing.
class SaveAndShareEdbFileWidget : public QWidget
{
    Q_OBJECT
public:
    SaveAndShareEdbFileWidget(qint64 lessonId, qint64 kind, const QString &key, const QStringList &lessonNames,
                              QWidget *parent, const QColor &background);
    ~SaveAndShareEdbFileWidget() override;

    qint64 lessonId() const { return m_lessonId; }
    QStringList lessonNames() const { return m_lessonNames; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_lessonId = 0;
    QStringList m_lessonNames;
    QColor m_background;
};
