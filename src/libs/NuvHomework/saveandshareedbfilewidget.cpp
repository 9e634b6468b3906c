/*
 * Shows a lesson's names as centred labels with a translated note below them, on an optional
 * background colour. The constructor builds all the content once from its arguments, and later
 * changes to the caller's list have no effect.
 */
#include "saveandshareedbfilewidget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SaveAndShareEdbFileWidget::SaveAndShareEdbFileWidget(qint64 lessonId, qint64 kind, const QString &key,
                                                     const QStringList &lessonNames, QWidget *parent,
                                                     const QColor &background)
    : QWidget(parent)
    , m_lessonId(lessonId)
    , m_lessonNames(lessonNames)
    , m_background(background)
{
    // What the kind and the key select is the homework library's own.
    Q_UNUSED(kind)
    Q_UNUSED(key)
    setObjectName(QStringLiteral("SaveAndShareEdbFileWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(8);
    // This stretch and the equal one at the end keep the labels in the vertical middle.
    layout->addStretch(1);
    for (const QString &name : lessonNames) {
        // Lesson names are the server's text.
        auto *lesson = new QLabel(name, this);
        lesson->setObjectName(QStringLiteral("label_edbLessonName"));
        // QLabel would otherwise detect rich text by itself: a name such as "<b>A</b>" is shown as
        // typed.
        lesson->setTextFormat(Qt::PlainText);
        lesson->setAlignment(Qt::AlignCenter);
        lesson->setStyleSheet(QStringLiteral("color: #232323; font-size: 14px;"));
        layout->addWidget(lesson);
    }
    auto *note = new QLabel(qtTrId("ID_Homework_BoardFilesInLibrary"), this);
    note->setObjectName(QStringLiteral("label_edbNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #808080; font-size: 12px;"));
    layout->addWidget(note);
    layout->addStretch(1);
}

SaveAndShareEdbFileWidget::~SaveAndShareEdbFileWidget() = default;

void SaveAndShareEdbFileWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_background.alpha() == 0)
        return;
    // Reached only with some opacity; at alpha 0 the parent's background shows through.
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
