/*
 * Forwards show and hide requests to a single arrow window, which is created at the first request
 * to show and reused after that.
 */
#include "coursearrowtip.h"

#include "coursearrowwidget.h"

#include <QPoint>
#include <QString>

CourseArrowTip::~CourseArrowTip()
{
    // No parent deletes the window; if it is already gone, the QPointer yields null, which delete
    // accepts.
    delete m_widget.data();
}

void CourseArrowTip::update(const QWidget *viewport, const QPoint &pos, const QString &text, bool isHide)
{
    if (isHide) {
        hide();
        return;
    }
    if (!m_widget)
        m_widget = new CourseArrowWidget(nullptr);
    m_widget->showTextAt(viewport->mapToGlobal(pos), text);
}

void CourseArrowTip::hide()
{
    if (m_widget)
        m_widget->hide();
}
