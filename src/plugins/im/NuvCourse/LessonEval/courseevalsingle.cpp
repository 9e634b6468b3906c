#include "courseevalsingle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CourseEvalSingle::CourseEvalSingle(quint64 schoolId, quint64 lessonId, quint64 count, ShowType showType,
                                   QWidget *parent)
    : QWidget(parent)
    , m_schoolId(schoolId)
    , m_lessonId(lessonId)
    , m_count(count)
    , m_showType(showType)
{
    setObjectName(QStringLiteral("CourseEvalSingle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto *notBuilt = new QLabel(qtTrId("ID_courseevalsingle_NotBuiltYet"), this);
    notBuilt->setObjectName(QStringLiteral("label_notBuilt"));
    notBuilt->setTextFormat(Qt::PlainText);
    notBuilt->setWordWrap(true);
    notBuilt->setAlignment(Qt::AlignCenter);
    notBuilt->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    auto *close = new QPushButton(qtTrId("ID_Close"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    layout->addStretch(1);
    layout->addWidget(notBuilt);
    layout->addStretch(1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    connect(close, &QPushButton::clicked, this, &CourseEvalSingle::signalClose);
}

CourseEvalSingle::~CourseEvalSingle() = default;
