/*
 * Builds a two-page box for playback progress and keeps both pages up to date. The shared page
 * builder supplies the first page and hands back its bar and time label; the second is made here
 * with a single text line. setProgress writes to both pages, so setProgressVisible can switch
 * between them at any time without a refresh.
 */
#include "lessoncardpopuparrowinterwidget.h"

#include "lessonpopupcontent.h"

#include "NuvUtils/globalstyle.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

LessonCardPopupArrowInterWidget::LessonCardPopupArrowInterWidget(QWidget *parent)
    : QWidget(parent)
{
    enum { Margin = 12 };
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg2"), false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(0);

    m_pageStack = new QStackedWidget(this);
    m_pageStack->setObjectName(QStringLiteral("stackedWidget"));
    // The pages must be added in the order of the Page enum, because setProgressVisible uses its
    // values as stack indexes. The first one added is also the one shown at the start.
    m_pageStack->addWidget(LessonPopupContent::createProgressPage(
        qtTrId("ID_LessonCard_ThePlaybackVideoIsBeingTranscoded"), &m_progressBar, &m_expectedTimeLabel));

    auto *progressPage = new QWidget;
    style->applyCurrentStyle(progressPage, QStringLiteral("QWidget_NormalWhiteBg"), false);
    auto *progressLayout = new QVBoxLayout(progressPage);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->setSpacing(0);
    m_progressTextLabel = new QLabel(progressPage);
    m_progressTextLabel->setObjectName(QStringLiteral("label_progressText"));
    m_progressTextLabel->setTextFormat(Qt::PlainText);
    LessonPopupContent::applySmallTextLook(m_progressTextLabel, QColor(0x33, 0x33, 0x33));
    progressLayout->addWidget(m_progressTextLabel, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_pageStack->addWidget(progressPage);
    layout->addWidget(m_pageStack);
}

LessonCardPopupArrowInterWidget::~LessonCardPopupArrowInterWidget() = default;

// The bar ignores a value outside its range of 0 to 100, while the two texts are made from the
// value as given.
void LessonCardPopupArrowInterWidget::setProgress(int value)
{
    m_progressBar->setValue(value);
    m_expectedTimeLabel->setText(LessonPopupContent::expectedTimeText(value));
    // The last percent sign has no digit after it, so arg leaves it as text: 40 gives the
    // translated words followed by "40%".
    m_progressTextLabel->setText(QStringLiteral("%1%2%")
                                     .arg(qtTrId("ID_LessonCard_PlaybackVideoProgress"))
                                     .arg(value));
}

void LessonCardPopupArrowInterWidget::setProgressVisible(bool visible)
{
    // True selects the transcoding page with the bar, false the page with only the progress line.
    m_pageStack->setCurrentIndex(visible ? TranscodingPage : ProgressPage);
}

// A plain QWidget subclass does not draw a style sheet background by itself; painting PE_Widget
// with its own option does that.
void LessonCardPopupArrowInterWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
