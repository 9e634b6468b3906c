/*
 * Supplies the parts a lesson popup needs to show transcoding progress: a text look, a ready-made
 * page and the remaining-time text. The page builder uses the text look for its time label and
 * returns pointers to the bar and that label, so that the caller can update them later, with
 * expectedTimeText giving the label's words.
 */
#include "lessonpopupcontent.h"

#include "NuvUtils/globalstyle.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QVBoxLayout>

namespace LessonPopupContent {

void applySmallTextLook(QLabel *label, const QColor &color)
{
    enum { SmallTextSize = 12 };
    GlobalStyle::getInstance()->applyCurrentFontSize(label, SmallTextSize, QFont::Normal);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Title, bar and time label are children of the page and are deleted with it, so the returned
// pointers are valid only as long as the page lives. Either output pointer may be null when the
// caller does not need that widget.
QWidget *createProgressPage(const QString &title, QProgressBar **progressBar, QLabel **expectedTimeLabel,
                            QWidget *parent)
{
    enum { TitleFontSize = 12, TitleToBar = 12, BarWidth = 150, BarHeight = 4, BarToTime = 4,
           InitialProgress = 50 };
    GlobalStyle *style = GlobalStyle::getInstance();

    auto *page = new QWidget(parent);
    style->applyCurrentStyle(page, QStringLiteral("QWidget_NormalWhiteBg"), false);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *titleLabel = new QLabel(title, page);
    titleLabel->setObjectName(QStringLiteral("label_title"));
    titleLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentStyle(titleLabel, QStringLiteral("QLabel_IMMainStyle"), false);
    style->applyCurrentFontSize(titleLabel, TitleFontSize, QFont::Medium);
    layout->addWidget(titleLabel, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addSpacing(TitleToBar);

    auto *bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setFixedSize(BarWidth, BarHeight);
    bar->setTextVisible(false);
    style->applyCurrentStyle(bar, QStringLiteral("QProgressBar_IMNormal"), false);
    bar->setRange(0, 100);
    // The bar stands at the middle, and the time label stays empty, until the caller sets a real
    // value.
    bar->setValue(InitialProgress);
    layout->addWidget(bar, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addSpacing(BarToTime);

    auto *timeLabel = new QLabel(page);
    timeLabel->setObjectName(QStringLiteral("label_expectedTime"));
    timeLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentStyle(timeLabel, QStringLiteral("QLabel_Black_40Alpha"), false);
    // An alpha of 102 out of 255 is 40 percent black.
    applySmallTextLook(timeLabel, QColor(0, 0, 0, 102));
    layout->addWidget(timeLabel, 0, Qt::AlignTop | Qt::AlignHCenter);
    // The stretch takes up the spare height, so the three widgets stay together at the top.
    layout->addStretch(1);

    if (progressBar)
        *progressBar = bar;
    if (expectedTimeLabel)
        *expectedTimeLabel = timeLabel;
    return page;
}

// Scales linearly from 60 minutes at 0 to none at 100: 50 gives 3000 / 100.0 = 30. The value is
// not clamped, so 110 would give -6.
QString expectedTimeText(int value)
{
    // The product is taken as an integer before the division, so 1 gives 5940 / 100.0 = 59.4.
    const int product = (100 - value) * 60;
    const double minutes = product / 100.0;
    // The 'g' format drops trailing zeros, so 30 minutes reads "30" and 99 percent reads "0.6".
    // Passing all three strings to one arg call keeps a percent sign in a translation from being
    // taken for a placeholder.
    return QStringLiteral("%1%2%3")
        .arg(qtTrId("ID_LessonCard_ExpectedToTake"), QString::number(minutes, 'g', 6), qtTrId("ID_minute"));
}

} // namespace LessonPopupContent
