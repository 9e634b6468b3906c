/*
 * Shows the value handed to setProgress in two forms, as the bar's position and as the minutes
 * text worked out from it, on a page that LessonPopupContent builds inside a 12 px margin.
 */
#include "lessonreportpopupinterwidget.h"

#include "lessonpopupcontent.h"

#include "NuvUtils/globalstyle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QVBoxLayout>

LessonReportPopupInterWidget::LessonReportPopupInterWidget(QWidget *parent)
    : QWidget(parent)
{
    enum { Margin = 12 };
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg2"), false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(0);
    m_contentWidget = LessonPopupContent::createProgressPage(
        QCoreApplication::translate("LessonReportPopupInterWidget", "report data in progress ..."), &m_progressBar,
        &m_expectedTimeLabel, this);
    layout->addWidget(m_contentWidget);
}

LessonReportPopupInterWidget::~LessonReportPopupInterWidget() = default;

// Bar and text come from one value so they cannot drift apart: 50 sets the bar to 50 and gives
// (100 - 50) * 60 / 100 = 30 minutes.
void LessonReportPopupInterWidget::setProgress(int value)
{
    m_progressBar->setValue(value);
    m_expectedTimeLabel->setText(LessonPopupContent::expectedTimeText(value));
}

void LessonReportPopupInterWidget::paintEvent(QPaintEvent *event)
{
    // A plain QWidget subclass gets no style sheet background by itself, so the style is asked to
    // draw PE_Widget here.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
