#pragma once

#include <QWidget>

// The evaluation of one student after class (stars, awards, comments). Not built yet: the page
// says so. It keeps what it was built for, so that the dialogs around it can be checked.
class CourseEvalSingle : public QWidget
{
    Q_OBJECT
public:
    // How the evaluation is shown; the after-class summary of a student uses ShowTypeNormal.
    enum ShowType { ShowTypeNormal = 0 };

    CourseEvalSingle(quint64 schoolId, quint64 lessonId, quint64 count, ShowType showType, QWidget *parent);
    ~CourseEvalSingle() override;

    quint64 schoolId() const { return m_schoolId; }
    quint64 lessonId() const { return m_lessonId; }
    quint64 count() const { return m_count; }
    ShowType showType() const { return m_showType; }

signals:
    // The evaluation is done with (its frame closes).
    void signalClose();

private:
    quint64 m_schoolId = 0;
    quint64 m_lessonId = 0;
    quint64 m_count = 0;
    ShowType m_showType = ShowTypeNormal;
};
