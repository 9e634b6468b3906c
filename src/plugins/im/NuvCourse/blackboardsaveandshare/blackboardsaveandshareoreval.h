#pragma once

#include <QPixmap>
#include <QString>

// The blackboard save-and-share page of the after-class summary and its evaluation part. Until
// that page is built only its per-student record exists, which the summary dialogs are given.
class BlackboardSaveAndShareOrEval
{
public:
    // One student of the summary, in the order the summary lists them.
    struct STUDENT_EVAL_DATA
    {
        quint64 uid = 0;
        bool flag = false;
        QString nickname;
        QString secondText;
        QPixmap picture;
        // What the three numbers mean is the evaluation page's; the main page sets 8, 0, 0.
        int firstNumber = 0;
        int secondNumber = 0;
        int thirdNumber = 0;
    };

private:
    BlackboardSaveAndShareOrEval() = delete;
};
