/*
 * Builds the three stacked sections of the seat-number legend as child widgets of a host.
 * currentLanguage() turns the UI language into widths and a picture choice, and the section
 * builders receive that one result, so texts and pictures agree. buildFrame() assembles the
 * sections in a white frame and gives the host its layout; the picture labels send their events
 * through the caller's filter. styleSheet() is separate: buildFrame() does not apply it, and the
 * captions are measured during building, so the host needs the sheet beforehand for its font sizes
 * to count.
 */
#include "seatnumlegendsections.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutilswidgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace SeatNumLegendSections {

namespace {

// The caption widths also set how narrow the legend can get: three columns with two gaps need at
// least 3 * 138 + 2 * 15 = 444 pixels, more than the 417 of the texts. In Russian it is 3 * 160 +
// 30 = 510 against 450.
enum : int {
    TextWidth = 417,
    TextWidthRu = 450,
    CaptionWidth = 138,
    CaptionWidthRu = 160,
    Section3RemarkExtra = 20,
    TagRowWidth = 224,
    TagRowSpacing = 2,
    TagRowIndent = 3,
    TagHeight = 13,
    TeacherTagMinWidth = 30,
    StudentTagMinWidthZh = 188,
    PictureRowSpacing = 15,
    ColumnSpacing = 4,
    SmallFont = 8,
    NoteFont = 10,
};

void applyStyle(QWidget *widget, const char *styleName)
{
    GlobalStyle::getInstance()->applyCurrentStyle(widget, QString::fromLatin1(styleName), false);
}

// The label is already a child of the parent, but the caller must still add it to a layout to have
// it placed. qtTrId() returns the id itself when no translation is found, so a missing text shows
// up as its id.
QLabel *textLabel(QWidget *parent, const char *id, const char *styleName)
{
    auto *label = new QLabel(qtTrId(id), parent);
    applyStyle(label, styleName);
    return label;
}

QLabel *title(QWidget *parent, const char *id)
{
    QLabel *label = textLabel(parent, id, "QLabel_IMMainStyle_Title2");
    NuvUtils::styleBold(label);
    return label;
}

// The minimum width matters because the note is added with Qt::AlignLeft: an aligned item gets its
// size hint rather than the full width, and a wrapping label's hint can be much narrower than the
// section.
QLabel *note(QWidget *parent, const char *id, int minimumWidth)
{
    QLabel *label = textLabel(parent, id, "QLabel_IMMainStyle_40Alpha");
    GlobalStyle::getInstance()->applyCurrentFontSize(label, NoteFont, QFont::Normal);
    label->setMinimumWidth(minimumWidth);
    label->setWordWrap(true);
    return label;
}

// A label that paints the picture through its style sheet, sized as the picture loads (0 x 0
// when it cannot be loaded).
QLabel *picture(QWidget *parent, const QString &path, QObject *filter)
{
    auto *label = new QLabel(parent);
    // The image is loaded here just for its size. A label of exactly that size keeps border-image,
    // which fills the whole label, from scaling the picture.
    label->setFixedSize(QImage(path).size());
    label->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
    // The filter sees the label's events before the label does; it is not owned here and must live
    // in the same thread.
    label->installEventFilter(filter);
    return label;
}

// Returns the section and, through the pointer, its layout. The pointer must not be null; the
// widget owns the layout. Gaps come from the callers' addSpacing() calls.
QWidget *section(QWidget *parent, QVBoxLayout **layout)
{
    auto *widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    return widget;
}

QWidget *firstSection(QWidget *parent, QObject *filter, const Language &language)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = section(parent, &layout);
    layout->addWidget(title(widget, "ID_SeatNumLegendWidget_1"), 0, Qt::AlignLeft);
    layout->addSpacing(2);
    QLabel *remark = textLabel(widget, "ID_SeatNumLegendWidget_Remark1", "QLabel_IMMainStyle_Title3");
    remark->setMinimumWidth(language.textWidth);
    remark->setWordWrap(true);
    layout->addWidget(remark, 0, Qt::AlignLeft);
    layout->addSpacing(7);

    auto *tagRow = new QWidget(widget);
    // The row keeps this width in every language, so the tags share 224 pixels however long their
    // texts are.
    tagRow->setFixedWidth(TagRowWidth);
    auto *tagLayout = new QHBoxLayout(tagRow);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->setSpacing(TagRowSpacing);
    tagLayout->addSpacing(TagRowIndent);
    QLabel *teacher = textLabel(tagRow, "ID_Teacher", "QLabel_QuestionRect");
    GlobalStyle::getInstance()->applyCurrentFontSize(teacher, SmallFont, QFont::Normal);
    teacher->setAlignment(Qt::AlignCenter);
    teacher->setFixedHeight(TagHeight);
    teacher->setMinimumWidth(TeacherTagMinWidth);
    tagLayout->addWidget(teacher);
    QLabel *student = textLabel(tagRow, "ID_Student", "QLabel_QuestionRect");
    GlobalStyle::getInstance()->applyCurrentFontSize(student, SmallFont, QFont::Normal);
    // Expanding lets the student tag grow past its text, while the teacher tag keeps to its hint
    // or its minimum of 30.
    student->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    student->setAlignment(Qt::AlignCenter);
    // Other languages have no minimum here; the tag's width then follows from its text and the
    // spare room in the row.
    if (language.chinese)
        student->setMinimumWidth(StudentTagMinWidthZh);
    tagLayout->addWidget(student);
    tagLayout->addStretch();
    layout->addWidget(tagRow);
    layout->addSpacing(1);

    layout->addWidget(picture(widget, picturePath(QStringLiteral("SeatLegend11"), language), filter), 0,
                      Qt::AlignLeft);
    layout->addSpacing(4);
    QLabel *hidden = note(widget, "ID_SeatNumLegendWidget_Remark2", language.textWidth);
    // A hidden widget takes no room in its layout, and showing the legend does not reveal it,
    // since it was hidden explicitly. Of this step only the 4 pixels of spacing above remain.
    hidden->hide();
    layout->addWidget(hidden, 0, Qt::AlignLeft);
    return widget;
}

// One caption with its picture below. The column is a child of the parent, but the caller places
// it in the row.
QWidget *pictureColumn(QWidget *parent, const char *captionId, const QString &path, QObject *filter,
                       const Language &language)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ColumnSpacing);
    QLabel *caption = textLabel(column, captionId, "QLabel_IMMainStyle_Title3");
    caption->setMinimumWidth(language.captionWidth);
    // Measured in the font the style gives, so that a caption that fits stays on one line.
    caption->ensurePolished();
    // A caption exactly as wide as the limit stays on one line. One of 150 pixels wraps at the
    // usual 138 but not at the Russian 160.
    if (QFontMetrics(caption->font()).horizontalAdvance(caption->text()) > language.captionWidth)
        caption->setWordWrap(true);
    layout->addWidget(caption, 0, Qt::AlignLeft);
    layout->addWidget(picture(column, path, filter), 0, Qt::AlignLeft);
    return column;
}

QWidget *secondSection(QWidget *parent, QObject *filter, const Language &language, bool withNote)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = section(parent, &layout);
    QLabel *heading = title(widget, "ID_SeatNumLegendWidget_2");
    heading->setMinimumWidth(language.textWidth);
    heading->setWordWrap(true);
    layout->addWidget(heading, 0, Qt::AlignLeft);
    layout->addSpacing(4);

    auto *row = new QWidget(widget);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(PictureRowSpacing);
    rowLayout->addWidget(pictureColumn(row, "ID_SeatNumLegendWidget_Maximum640",
                                       picturePath(QStringLiteral("SeatLegend21"), language), filter, language));
    rowLayout->addWidget(pictureColumn(row, "ID_SeatNumLegendWidget_Maximum1280",
                                       picturePath(QStringLiteral("SeatLegend22"), language), filter, language));
    rowLayout->addWidget(pictureColumn(row, "ID_SeatNumLegendWidget_Maximum1920",
                                       picturePath(QStringLiteral("SeatLegend23"), language), filter, language));
    // Takes up the spare width on the right, so the columns stay together at the left.
    rowLayout->addStretch();
    layout->addWidget(row, 0, Qt::AlignLeft);
    layout->addSpacing(4);
    // Without the note its widget is not created at all, unlike the hidden one of the first
    // section.
    if (withNote)
        layout->addWidget(note(widget, "ID_SeatNumLegendWidget_Remark3", language.textWidth), 0, Qt::AlignLeft);
    return widget;
}

QWidget *thirdSection(QWidget *parent, QObject *filter, const Language &language)
{
    QVBoxLayout *layout = nullptr;
    QWidget *widget = section(parent, &layout);
    layout->addWidget(title(widget, "ID_SeatNumLegendWidget_3"), 0, Qt::AlignLeft);
    layout->addSpacing(2);
    QLabel *remark = textLabel(widget, "ID_SeatNumLegendWidget_Remark4", "QLabel_IMMainStyle_Title3");
    // The remark is wider than the other texts: 437 pixels, or 470 in Russian.
    remark->setMinimumWidth(language.textWidth + Section3RemarkExtra);
    remark->setWordWrap(true);
    layout->addWidget(remark, 0, Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addWidget(picture(widget, picturePath(QStringLiteral("SeatLegend31"), language), filter), 0,
                      Qt::AlignLeft);
    layout->addSpacing(4);
    layout->addWidget(note(widget, "ID_SeatNumLegendWidget_Remark5", language.textWidth), 0, Qt::AlignLeft);
    return widget;
}

} // namespace

// Three outcomes: "zh" gives Chinese pictures with widths 417 and 138, "ru" gives the other
// pictures with 450 and 160, and any other code gives those pictures with 417 and 138. The codes
// are compared exactly.
Language currentLanguage()
{
    const QString lang = NuvSettings::instance(QString())->getUiLang();
    Language language;
    language.chinese = lang == QLatin1String("zh");
    const bool russian = lang == QLatin1String("ru");
    language.textWidth = russian ? TextWidthRu : TextWidth;
    language.captionWidth = russian ? CaptionWidthRu : CaptionWidth;
    return language;
}

// "SeatLegend21" becomes ":/image/SeatLegend21_cn.png" for Chinese and
// ":/image/SeatLegend21_en.png" otherwise, Russian included.
QString picturePath(const QString &baseName, const Language &language)
{
    return QStringLiteral(":/image/%1%2.png").arg(baseName, language.chinese ? QStringLiteral("_cn")
                                                                            : QStringLiteral("_en"));
}

// Left, top, right, bottom: the band of the host left uncovered around the frame, where its own
// background shows.
QMargins contentMargins()
{
    return QMargins(30, 25, 6, 25);
}

// Call it once for a host that has no layout yet: Qt refuses a second layout on the same widget.
// The returned frame belongs to the host.
QWidget *buildFrame(QWidget *legend, QObject *pictureFilter, const Language &language, bool section2Note)
{
    auto *frame = new QWidget(legend);
    // styleSheet() selects the frame by this name; under another name it would lose the rounded
    // corners.
    frame->setObjectName(QStringLiteral("m_frameWidget"));
    // The frame is a plain widget: its white background comes from the style sheet.
    frame->setAttribute(Qt::WA_StyledBackground, true);
    applyStyle(frame, "QWidget_NormalWhiteBg_NoneBorder2");
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(15, 12, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(firstSection(frame, pictureFilter, language));
    // The three stretches share the spare height, so a taller legend spreads the sections apart
    // instead of stretching them.
    layout->addStretch();
    layout->addWidget(secondSection(frame, pictureFilter, language, section2Note));
    layout->addStretch();
    layout->addWidget(thirdSection(frame, pictureFilter, language));
    layout->addStretch();

    auto *outer = new QVBoxLayout(legend);
    outer->setContentsMargins(contentMargins());
    outer->setSpacing(0);
    outer->addWidget(frame);
    return frame;
}

} // namespace SeatNumLegendSections

namespace SeatNumLegendSections {

// The first rule applies only to a host whose object name is "SeatNumLegendWidget" and whose
// globalStyleName property matches. Alpha runs to 255, so 38 is about 15% black and 102 is 40%.
// The last two label rules carry no font size, as note() and the tags choose theirs in code.
QString styleSheet()
{
    return QStringLiteral(
        "#SeatNumLegendWidget[globalStyleName=\"QWidget_QusetionBgImage\"]{background-color:rgba(0,0,0,38);"
        "border-radius:10px;}"
        "#m_frameWidget{background-color:white;border-radius:8px;}"
        "QLabel[globalStyleName=\"QLabel_IMMainStyle_Title2\"]{color:#1f1f1f;font-size:14px;}"
        "QLabel[globalStyleName=\"QLabel_IMMainStyle_Title3\"]{color:#595959;font-size:12px;}"
        "QLabel[globalStyleName=\"QLabel_IMMainStyle_40Alpha\"]{color:rgba(0,0,0,102);}"
        "QLabel[globalStyleName=\"QLabel_QuestionRect\"]{color:white;background-color:#009265;border-radius:2px;}");
}

} // namespace SeatNumLegendSections
