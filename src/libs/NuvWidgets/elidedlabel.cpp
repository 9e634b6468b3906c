/*
 * Keeps the whole text apart from the shortened one that QLabel holds, and cuts it anew on each
 * setText and resize.
 */
#include "elidedlabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

ElidedLabel::~ElidedLabel() = default;

QSize ElidedLabel::minimumSizeHint() const
{
    // The label may shrink to nothing: the text is elided, never the layout widened.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::setText(const QString &text)
{
    m_fullText = text;
    setToolTip(QString());
    updateElided();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateElided();
}

void ElidedLabel::updateElided()
{
    // Always cuts from m_fullText, so growing brings text back. The qualified QLabel::setText
    // below leaves m_fullText alone.
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(0, contentsRect().width()));
    QLabel::setText(shown);
}
