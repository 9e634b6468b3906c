#include "summaryafterclassdlg.h"

#include <QLabel>
#include <QVBoxLayout>

SummaryAfterClassDlg::SummaryAfterClassDlg(QWidget *parent)
    : NuvCustomNormalDialog(parent)
{
    setObjectName(QStringLiteral("SummaryAfterClassDlg"));
    setTitleText(qtTrId("ID_summaryafterclass_Title"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(40, 32, 40, 40);
    layout->setSpacing(12);
    auto *notBuilt = new QLabel(qtTrId("ID_summaryafterclass_NotBuiltYet"), content);
    notBuilt->setObjectName(QStringLiteral("label_notBuilt"));
    notBuilt->setTextFormat(Qt::PlainText);
    notBuilt->setWordWrap(true);
    notBuilt->setAlignment(Qt::AlignCenter);
    notBuilt->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    m_lessonLabel = new QLabel(content);
    m_lessonLabel->setObjectName(QStringLiteral("label_lessonName"));
    // The lesson's name is the server's text.
    m_lessonLabel->setTextFormat(Qt::PlainText);
    m_lessonLabel->setAlignment(Qt::AlignCenter);
    m_lessonLabel->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    m_countLabel = new QLabel(content);
    m_countLabel->setObjectName(QStringLiteral("label_studentCount"));
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    layout->addStretch(1);
    layout->addWidget(notBuilt);
    layout->addWidget(m_lessonLabel);
    layout->addWidget(m_countLabel);
    layout->addStretch(2);
    setCenterWidget(content);
    resize(480, 320);
}

SummaryAfterClassDlg::~SummaryAfterClassDlg() = default;

void SummaryAfterClassDlg::init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName,
                                int mode, const std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> &students)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_lessonId = lessonId;
    m_lessonName = lessonName;
    m_mode = mode;
    m_students = students;
    m_calls << QStringLiteral("init:%1:%2:%3").arg(lessonId).arg(mode).arg(students.size());
    m_lessonLabel->setText(lessonName);
    m_countLabel->setText(qtTrId("ID_summaryafterclass_StudentCount", int(students.size())));
}
