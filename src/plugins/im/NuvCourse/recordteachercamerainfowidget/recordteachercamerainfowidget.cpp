/*
 * Builds the popup's whole widget tree once, in the constructor, and afterwards only shows, moves
 * and paints it. The style sheet is set first, the two sections are built and nested through
 * layouts, and the height is then worked out from the wrapped texts at the fixed width. Texts and
 * pictures are chosen for the UI language at construction, so an existing popup keeps its
 * language. showAt() depends on the final height, because the arrow's place is a fraction of it.
 */
#include "recordteachercamerainfowidget.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvsettings.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Only the ratio of the last two values matters: the real height comes from the texts and
// pictures, not from DesignHeight.
enum : int {
    PopupWidth = 397,
    AnchorBelowTop = 537,
    DesignHeight = 665,
};

enum FontSize : int {
    TitleSize = 13,
    TextSize = 12,
    NoteSize = 10,
};

// The label has no parent yet; adding it to a section's layout hands it to that section, which
// then deletes it.
QLabel *textLabel(const char *id, const QString &styleName, int pixelSize, bool wordWrap)
{
    auto *label = new QLabel(qtTrId(id));
    // Without this, QLabel's automatic detection could take a translation containing tags for rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wordWrap);
    GlobalStyle::getInstance()->applyCurrentStyle(label, styleName, false);
    GlobalStyle::getInstance()->applyCurrentFontSize(label, pixelSize, QFont::Normal);
    return label;
}

QLabel *pictureLabel(const QString &path)
{
    auto *label = new QLabel;
    // A picture that does not load leaves the label empty.
    label->setPixmap(QPixmap(path, nullptr, Qt::AutoColor));
    // The fixed vertical policy holds the label at the pixmap's height, so spare height never goes
    // to the picture.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// With margins and spacing at zero, the gaps in a section are just the addSpacing() calls of its
// builder.
QVBoxLayout *sectionLayout(QWidget *section)
{
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The looks of the client's style names this popup uses; the background stretches with the popup,
// so its arrow stays at 537/665 of the height.
const char kStyleSheet[] =
    "RecordTeacherCameraInfoWidget[globalStyleName=\"QWidget_QusetionBgImage3\"]"
    "{border-image:url(:/im/images/common/question_bg3.png) 0 0 0 0 stretch stretch;}"
    "QLabel[globalStyleName=\"QLabel_IMMainStyle_Title2\"]{color:#1f1f1f;}"
    "QLabel[globalStyleName=\"QLabel_IMMainStyle_40Alpha\"]{color:rgba(0,0,0,102);}";

// Both names must match the globalStyleName selectors in kStyleSheet to the letter, or the colours
// there do not apply.
const QString kTitleStyle = QStringLiteral("QLabel_IMMainStyle_Title2");
const QString kTextStyle = QStringLiteral("QLabel_IMMainStyle_40Alpha");

} // namespace

RecordTeacherCameraInfoWidget::RecordTeacherCameraInfoWidget(QWidget *parent)
    : QWidget(parent)
{
    // Qt::Popup makes this a top-level window even when it has a parent, so move() takes global
    // coordinates.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedWidth(PopupWidth);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    initUI();
    // The wrapped texts need their height at the fixed width; a popup's first show would take the
    // layout's minimum, which squeezes the pictures.
    resize(PopupWidth, heightForWidth(PopupWidth));
}

RecordTeacherCameraInfoWidget::~RecordTeacherCameraInfoWidget() = default;

// "Top" with "ru" gives ":/image/RecordTeacherInfoTop_en.png"; the comparison is exact, so "zh_CN"
// would get "_en" too.
QString RecordTeacherCameraInfoWidget::picturePath(const QString &section, const QString &uiLang)
{
    return QStringLiteral(":/image/RecordTeacherInfo%1%2.png")
        .arg(section, uiLang == QLatin1String("zh") ? QStringLiteral("_cn") : QStringLiteral("_en"));
}

void RecordTeacherCameraInfoWidget::initUI()
{
    QWidget *content = createContentWidget();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The side margins leave 397 - 49 - 40 = 308 pixels for the texts to wrap in.
    layout->setContentsMargins(49, 39, 40, 37);
    layout->addWidget(content);
    // After the content's white style: the popup is painted with the question-tip background.
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_QusetionBgImage3"), false);
}

QWidget *RecordTeacherCameraInfoWidget::createContentWidget()
{
    auto *content = new QWidget;
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"), false);
    QVBoxLayout *layout = sectionLayout(content);
    layout->addWidget(createFirstPage());
    layout->addSpacing(12);
    layout->addWidget(createSecondPage());
    return content;
}

QWidget *RecordTeacherCameraInfoWidget::createFirstPage()
{
    const QString lang = NuvSettings::instance(QString())->getUiLang();
    auto *section = new QWidget;
    QVBoxLayout *layout = sectionLayout(section);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_1", kTitleStyle, TitleSize, false));
    layout->addSpacing(4);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_11", kTextStyle, TextSize, true));
    layout->addSpacing(8);
    // The picture names do not follow the page order: the first section takes "Bottom", the second
    // "Top".
    layout->addWidget(pictureLabel(picturePath(QStringLiteral("Bottom"), lang)));
    return section;
}

QWidget *RecordTeacherCameraInfoWidget::createSecondPage()
{
    const QString lang = NuvSettings::instance(QString())->getUiLang();
    auto *section = new QWidget;
    QVBoxLayout *layout = sectionLayout(section);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_2", kTitleStyle, TitleSize, false));
    layout->addSpacing(4);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_21", kTextStyle, TextSize, true));
    layout->addSpacing(8);
    layout->addWidget(pictureLabel(picturePath(QStringLiteral("Top"), lang)));
    layout->addSpacing(12);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_Note1", kTextStyle, NoteSize, true));
    layout->addSpacing(8);
    layout->addWidget(textLabel("ID_RecordTeacherCamerInfo_Note2", kTextStyle, NoteSize, true));
    return section;
}

QPoint RecordTeacherCameraInfoWidget::topLeftFor(const QPoint &globalPos, int height)
{
    // The factor 1.0 forces floating-point division; in integers any height below 665 would give
    // 0. For height 400 the offset is 323, so the point (100, 500) gives the corner (100, 177).
    const int offset = static_cast<int>(height * 1.0 / DesignHeight * AnchorBelowTop);
    return QPoint(globalPos.x(), globalPos.y() - offset);
}

void RecordTeacherCameraInfoWidget::showAt(const QPoint &globalPos)
{
    show();
    raise();
    // The laid-out height is known once shown.
    move(topLeftFor(globalPos, height()));
}

// Qt does not draw a style-sheet background for a QWidget subclass by itself, so the painting is
// handed to GlobalStyle here.
void RecordTeacherCameraInfoWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
    QWidget::paintEvent(event);
}
