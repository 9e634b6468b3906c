/*
 * Gives a classroom-mode card the look of the first design. The constructor creates the shared
 * children one after another, styles each once it exists, and fills in the texts and the layout
 * last. Later selection changes reach showCheckedInTitle, which swaps the title between two named
 * styles and relies on the font saved in the constructor to undo the bold.
 */
#include "classroommodewidget.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/wraplabel.h"

#include <QCheckBox>
#include <QLabel>

namespace {

enum : int {
    // The description and the picture are both fixed at 144 px, which leaves 24 px of the card's
    // width beside them.
    CardWidth = 168,
    TagHeight = 16,
};

const char kCheckBoxStyle[] =
    "QCheckBox::indicator:unchecked{width:16px;height:16px;image:url(:/im/images/chat/checkbox_normal.svg)}"
    "QCheckBox::indicator:checked{width:16px;height:16px;image:url(:/im/images/chat/checkbox_selected.svg)}"
    "QCheckBox::indicator:unchecked:disabled{width:16px;height:16px;"
    "image:url(:/im/images/chat/checkbox_unchecked_disable.svg)}"
    "QCheckBox::indicator:checked:disabled{width:16px;height:16px;"
    "image:url(:/im/images/chat/checkbox_checked_disable.svg)}"
    "QCheckBox{font-size:14px;}";

const char kTagStyle[] = "padding-left:6px;padding-right:6px;border-radius:7px;border:1px solid #D3D3D3;"
                         "font-size:10px;font-weight:400;color:#999999";

// The looks of the client's two title styles the card switches between.
const char kTitleStyleSheet[] = "QLabel[globalStyleName=\"QLabel_IMMainStyle_Title3\"]{color:#595959;font-size:12px;}"
                                "QLabel[globalStyleName=\"QLabel_IMMainStyle_Title2\"]{color:#1f1f1f;font-size:13px;}";

// These names must equal the globalStyleName values in the sheet above: Title3 is the lighter 12
// px look, Title2 the darker 13 px one.
const QString kTitleStyle = QStringLiteral("QLabel_IMMainStyle_Title3");
const QString kCheckedTitleStyle = QStringLiteral("QLabel_IMMainStyle_Title2");

} // namespace

ClassroomModeWidget::ClassroomModeWidget(ClassroomMode mode, QWidget *parent)
    : ClassroomModeCardBase(mode, parent)
{
    setStyleSheet(QString::fromLatin1(kTitleStyleSheet));
    createTitleLabel();
    GlobalStyle::getInstance()->applyCurrentStyle(m_titleLabel, kTitleStyle, false);
    // Read after the style is applied, so that it holds the unselected title's font for
    // showCheckedInTitle to put back.
    m_titleFont = m_titleLabel->font();

    createCheckBox();
    m_checkBox->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));

    createTagLabels();
    for (QLabel *tag : {m_limitTimeLabel, m_onStageCountLabel}) {
        tag->setFixedHeight(TagHeight);
        tag->setStyleSheet(QString::fromLatin1(kTagStyle));
    }

    createDescriptionLabel();
    m_descriptionLabel->setFixedSize(144, 48);
    m_descriptionLabel->setStyleSheet(QStringLiteral("color:#999999;font-size:10px;"));

    createPictureLabel();
    m_pictureLabel->setFixedSize(144, 84);
    m_pictureLabel->setStyleSheet(pictureStyleSheet(mode, uiLang()));

    // Both calls work on the labels created above, so they stay behind the last create call.
    fillTexts();
    layOut({12, 6, 5, 6, 5, 13});
    setFixedWidth(CardWidth);
}

ClassroomModeWidget::~ClassroomModeWidget() = default;

QString ClassroomModeWidget::pictureStyleSheet(ClassroomMode mode, const QString &uiLang)
{
    // For the online mode "zh" gives online_classroom.png and "en" gives online_classroom_en.png.
    // The comparison is exact and case-sensitive, so another spelling of a language code takes the
    // "_en" picture.
    const bool plain = uiLang == QLatin1String("zh") || uiLang == QLatin1String("zh-tw");
    const QString name = mode == ClassroomModeOnline ? QStringLiteral("online_classroom")
                                                     : QStringLiteral("smart_classroom");
    return QStringLiteral("border-image:url(:/im/images/chat/%1%2.png)").arg(name, plain ? QString() : QStringLiteral("_en"));
}

void ClassroomModeWidget::showCheckedInTitle(bool on)
{
    // In both branches the font change follows the style, so that the style cannot replace it:
    // bold for a selected card, the saved font for an unselected one.
    if (on) {
        GlobalStyle::getInstance()->applyCurrentStyle(m_titleLabel, kCheckedTitleStyle, true);
        NuvUtils::styleBold(m_titleLabel);
    } else {
        GlobalStyle::getInstance()->applyCurrentStyle(m_titleLabel, kTitleStyle, true);
        m_titleLabel->setFont(m_titleFont);
    }
}
