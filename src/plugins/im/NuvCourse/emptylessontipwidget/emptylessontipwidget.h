#pragma once

#include <QWidget>

// The placeholder shown instead of a course's lesson tree when the course has no lessons: the
// blank-page picture centred with one grey line below it. When the user may add lessons the
// picture sits higher (the add button follows below it) and another text is shown.
class EmptyLessonTipWidget : public QWidget
{
public:
    explicit EmptyLessonTipWidget(QWidget *parent = nullptr);
    ~EmptyLessonTipWidget() override;

    // Takes effect with the next paint.
    void setCanAddLesson(bool canAdd);
    bool canAddLesson() const { return m_canAddLesson; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_canAddLesson = true;
};
