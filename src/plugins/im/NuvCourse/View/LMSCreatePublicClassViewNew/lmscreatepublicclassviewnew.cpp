#include "lmscreatepublicclassviewnew.h"

#include <QLabel>
#include <QVBoxLayout>

LMSCreatePublicClassViewNew::LMSCreatePublicClassViewNew(bool addMode, QWidget *parent)
    : QWidget(parent)
    , m_addMode(addMode)
{
    setObjectName(QStringLiteral("LMSCreatePublicClassViewNew"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    auto *notBuilt = new QLabel(qtTrId("ID_createpublicclass_NotBuiltYet"), this);
    notBuilt->setObjectName(QStringLiteral("label_notBuilt"));
    notBuilt->setTextFormat(Qt::PlainText);
    notBuilt->setWordWrap(true);
    notBuilt->setAlignment(Qt::AlignCenter);
    notBuilt->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    layout->addStretch(1);
    layout->addWidget(notBuilt);
    layout->addStretch(2);
    // Ready once the caller has placed the form in its window.
    QMetaObject::invokeMethod(
        this, [this] { finishUIInitialized(); }, Qt::QueuedConnection);
}

LMSCreatePublicClassViewNew::~LMSCreatePublicClassViewNew() = default;
