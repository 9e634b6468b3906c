/*
 * Keeps a check-all box in step with a table selection without echoing changes back. A click runs
 * onStateChanged, which reports checkBoxClicked; a selection change comes in through
 * onSelectionChanged, which sets the box silently. Both share m_bUpdating: whichever starts first
 * sets it, and the call it provokes in the other sees it, clears it and stops there.
 */
#include "coursecheckboxheader.h"

#include <QCheckBox>
#include <QVBoxLayout>

CourseCheckBoxHeader::CourseCheckBoxHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setObjectName(QStringLiteral("tableheader"));
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setSpacing(0);
    vLayout->setContentsMargins(1, 0, 0, 0);
    m_pCheckBox = new QCheckBox(this);
    m_pCheckBox->setFixedSize(12, 12);
    m_pCheckBox->setChecked(false);
    m_pCheckBox->setObjectName(QStringLiteral("tableCheckBox"));
    m_pCheckBox->hide();
    vLayout->addWidget(m_pCheckBox);
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &CourseCheckBoxHeader::onStateChanged);
}

void CourseCheckBoxHeader::onStateChanged(int state)
{
    if (m_bUpdating) {
        m_bUpdating = false;
        return;
    }
    m_bUpdating = true;
    emit checkBoxClicked(state == Qt::Checked);
    m_bUpdating = false;
}

void CourseCheckBoxHeader::onSelectionChanged(bool allSelected)
{
    if (m_bUpdating) {
        m_bUpdating = false;
        return;
    }
    if (m_pCheckBox->isChecked() == allSelected)
        return;
    m_bUpdating = true;
    m_pCheckBox->setChecked(allSelected);
    m_bUpdating = false;
}

void CourseCheckBoxHeader::slot_headerShow(bool bshow)
{
    if (bshow) {
        m_pCheckBox->show();
        return;
    }
    // A box already hidden reports nothing, so a repeated hide sends no second false to the
    // receivers.
    if (m_pCheckBox->isHidden())
        return;
    m_pCheckBox->hide();
    emit checkBoxClicked(false);
}
