/*
 * Gives a classroom-mode card the look of the second design, mostly through a style sheet resource
 * that finds the labels by object name. The constructor does all the work: it loads the sheet,
 * creates the children in order, names and sizes them, then fills in the texts and the layout.
 */
#include "classroommodewidgetnew.h"

#include "NuvUtils/globalstyle.h"
#include "NuvWidgets/wraplabel.h"

#include <QFile>
#include <QLabel>

namespace {

enum : int {
    TitlePixelSize = 14,
    TagHeight = 18,
};

} // namespace

ClassroomModeWidgetNew::ClassroomModeWidgetNew(ClassroomMode mode, QWidget *parent)
    : ClassroomModeCardBase(mode, parent)
{
    // A sheet that cannot be read leaves the card unstyled.
    QFile sheet(QStringLiteral(":/im/qss/NuvCourse/classroommodewidget.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    createTitleLabel();
    // An object name lets a style sheet address a label by ID; the two tags below share one name,
    // so a single rule can cover both.
    m_titleLabel->setObjectName(QStringLiteral("IM_BlackText"));
    GlobalStyle::getInstance()->applyCurrentFontSize(m_titleLabel, TitlePixelSize, QFont::Normal);
    // Saved after the 14 px size is applied, so the copy includes it.
    m_titleFont = m_titleLabel->font();

    createCheckBox();

    createTagLabels();
    for (QLabel *tag : {m_limitTimeLabel, m_onStageCountLabel}) {
        tag->setFixedHeight(TagHeight);
        tag->setObjectName(QStringLiteral("limiteTimeLabel"));
    }

    createDescriptionLabel();
    // The width stretches with the card while the height stays at the label's size hint, unlike
    // the picture, which is fixed both ways.
    m_descriptionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_descriptionLabel->setObjectName(QStringLiteral("modeExplain"));

    createPictureLabel();
    m_pictureLabel->setFixedSize(187, 88);
    m_pictureLabel->setStyleSheet(pictureStyleSheet(mode));

    fillTexts();
    layOut({12, 12, 8, 8, 16, 24});
}

ClassroomModeWidgetNew::~ClassroomModeWidgetNew() = default;

QString ClassroomModeWidgetNew::pictureStyleSheet(ClassroomMode mode)
{
    // Every mode other than online gets the second picture.
    return mode == ClassroomModeOnline ? QStringLiteral("border-image:url(:/image/lms/onlineModeX4.png)")
                                       : QStringLiteral("border-image:url(:/image/lms/wisdomCardX4.png)");
}
