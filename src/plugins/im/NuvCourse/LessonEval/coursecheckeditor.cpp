/*
 * Wraps a small check box in a plain widget and forwards its state signal unchanged.
 */
#include "coursecheckeditor.h"

#include <QCheckBox>
#include <QVBoxLayout>

CourseCheckEditor::CourseCheckEditor(QWidget *parent)
    : QWidget(parent)
{
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setSpacing(0);
    m_pCheckBox = new QCheckBox(this);
    m_pCheckBox->setObjectName(QStringLiteral("tableCheckBox"));
    m_pCheckBox->setFixedSize(12, 12);
    vLayout->addWidget(m_pCheckBox);
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &CourseCheckEditor::stateChanged);
}

void CourseCheckEditor::setChecked(bool checked)
{
    // A real change emits stateChanged before this returns, just as a click does; setting the
    // state already shown emits nothing.
    m_pCheckBox->setChecked(checked);
}

bool CourseCheckEditor::isChecked() const
{
    return m_pCheckBox->isChecked();
}
