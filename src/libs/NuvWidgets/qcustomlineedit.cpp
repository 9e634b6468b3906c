/*
 * Reports keyboard focus changes through focus(bool), after QLineEdit has handled the event, so a
 * slot finds the edit already updated.
 */
#include "qcustomlineedit.h"

QCustomLineEdit::QCustomLineEdit(QWidget *parent) : QLineEdit(parent) {}

QCustomLineEdit::~QCustomLineEdit() = default;

void QCustomLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focus(true);
}

void QCustomLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focus(false);
}
