/*
 * Common part of the cards that offer a classroom mode: title with check box, two tags,
 * description and picture. The constructor only stores the mode; the create methods make the child
 * widgets, after which fillTexts and layOut can use them, so those two must come later. The
 * setters then change the finished card. A press on the card only emits checkBoxSelected; the
 * card's own state changes when setChecked is called.
 */
#include "classroommodecardbase.h"

#include "NuvUtils/nuvsettings.h"
#include "NuvWidgets/wraplabel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

enum : int {
    SideGap = 12,
    PictureSideGap = 5,
    VisibleTagGap = 6,
    DescriptionPixelSize = 10,
    DescriptionElideWidth = 400,
    DescriptionElideWidthSpanish = 380,
};

QHBoxLayout *newRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

ClassroomModeCardBase::ClassroomModeCardBase(ClassroomMode mode, QWidget *parent)
    : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    m_mode = mode;
}

ClassroomModeCardBase::~ClassroomModeCardBase() = default;

// Any mode other than ClassroomModeOnline gets the smart classroom's texts; the other mode lookups
// and the press handler fall back the same way.
const char *ClassroomModeCardBase::titleId(ClassroomMode mode)
{
    return mode == ClassroomModeOnline ? "ID_classroommodewidget_OnlineClassroom"
                                       : "ID_classroommodewidget_SmartClassroom";
}

const char *ClassroomModeCardBase::descriptionId(ClassroomMode mode)
{
    return mode == ClassroomModeOnline ? "ID_classroommodewidget_OnlineInteractiveTeaching"
                                       : "ID_classroommodewidget_SuitableonlineMergeOffline";
}

const char *ClassroomModeCardBase::limitTimeId(ClassroomMode mode)
{
    return mode == ClassroomModeOnline ? "ID_classroommodewidget_15min" : "ID_classroommodewidget_40min";
}

QString ClassroomModeCardBase::initialOnStageText(ClassroomMode mode)
{
    return mode == ClassroomModeOnline ? QStringLiteral("1V3") : QStringLiteral("1V0");
}

QString ClassroomModeCardBase::uiLang()
{
    return NuvSettings::instance(QString())->getUiLang();
}

void ClassroomModeCardBase::createTitleLabel()
{
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFixedHeight(16);
}

void ClassroomModeCardBase::createCheckBox()
{
    m_checkBox = new QCheckBox(this);
    m_checkBox->setFixedSize(16, 16);
}

// The tags start with defaults for the mode, such as "1V3" for online, until the two label setters
// replace them with real values.
void ClassroomModeCardBase::createTagLabels()
{
    m_limitTimeLabel = new QLabel(qtTrId(limitTimeId(m_mode)), this);
    m_limitTimeLabel->setTextFormat(Qt::PlainText);
    m_limitTimeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_onStageCountLabel = new QLabel(initialOnStageText(m_mode), this);
    m_onStageCountLabel->setTextFormat(Qt::PlainText);
    m_onStageCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ClassroomModeCardBase::createDescriptionLabel()
{
    // Made without a parent; the card becomes its parent when layOut installs the layout that
    // holds it.
    m_descriptionLabel = new WrapLabel;
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClassroomModeCardBase::createPictureLabel()
{
    m_pictureLabel = new QLabel(this);
}

// Sets title and description only, so the tags keep their text when this runs again. Title and
// description labels must exist by then.
void ClassroomModeCardBase::fillTexts()
{
    m_titleLabel->setText(qtTrId(titleId(m_mode)));
    QFont descriptionFont = font();
    descriptionFont.setPixelSize(DescriptionPixelSize);
    const int elideWidth = uiLang() == QLatin1String("es") ? DescriptionElideWidthSpanish : DescriptionElideWidth;
    // The text is cut as if it stood on one line, and the label wraps the result. The width
    // therefore limits the total length over the wrapped lines, not the width of the label.
    m_descriptionLabel->setText(
        QFontMetrics(descriptionFont).elidedText(qtTrId(descriptionId(m_mode)), Qt::ElideRight, elideWidth));
}

// Stacks the rows from top to bottom, with the distances that differ between cards passed in as
// gaps. It needs the widgets from the create methods and is meant to run once, since a widget
// keeps its first layout.
void ClassroomModeCardBase::layOut(const LayoutGaps &gaps)
{
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(gaps.top);

    QHBoxLayout *titleRow = newRow();
    titleRow->addSpacing(SideGap);
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_checkBox);
    titleRow->addSpacing(SideGap);
    outer->addLayout(titleRow);
    outer->addSpacing(gaps.titleToTags);

    QHBoxLayout *tagRow = newRow();
    tagRow->addSpacing(SideGap);
    tagRow->addWidget(m_limitTimeLabel);
    tagRow->addSpacing(gaps.tagSpacing);
    tagRow->addWidget(m_onStageCountLabel);
    tagRow->addSpacing(gaps.tagSpacing);
    tagRow->addStretch();
    outer->addLayout(tagRow);

    // Kept as a member because setVisableLabel resizes this gap when the tags are shown or hidden.
    m_tagRowSpacer = new QSpacerItem(1, gaps.tagRowSpacer, QSizePolicy::Minimum, QSizePolicy::Minimum);
    outer->addSpacerItem(m_tagRowSpacer);

    QHBoxLayout *descriptionRow = newRow();
    descriptionRow->addSpacing(SideGap);
    descriptionRow->addWidget(m_descriptionLabel);
    descriptionRow->addSpacing(SideGap);
    outer->addLayout(descriptionRow);
    outer->addSpacing(gaps.descriptionToPicture);

    QHBoxLayout *pictureRow = newRow();
    pictureRow->addSpacing(PictureSideGap);
    pictureRow->addWidget(m_pictureLabel);
    pictureRow->addSpacing(PictureSideGap);
    outer->addLayout(pictureRow);
    outer->addSpacing(gaps.bottom);

    setLayout(outer);
}

void ClassroomModeCardBase::setChecked(bool on)
{
    if (on == m_checked)
        return;
    // Stored before the box is touched, so a call that comes back here with the same value while
    // the box changes ends at the check above.
    m_checked = on;
    // In the selector's exclusive group a ticked box refuses to be unticked: it stays ticked
    // until the other card's box is ticked.
    m_checkBox->setChecked(on);
    showCheckedInTitle(on);
    // Qt doesn't reapply style sheet rules by itself when a property they select on changes;
    // polishing again makes it evaluate them for the new state.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Does nothing here; setChecked calls it before polishing, so style changes made at this point are
// picked up in the same pass.
void ClassroomModeCardBase::showCheckedInTitle(bool on)
{
    Q_UNUSED(on)
}

// The box is set explicitly as well: Qt leaves a child that was disabled by its own call disabled
// when its parent is enabled again.
void ClassroomModeCardBase::setEnabled(bool on)
{
    m_checkBox->setEnabled(on);
    QWidget::setEnabled(on);
}

// Whole minutes only, the rest is dropped: 2400 gives 40, and so does 2459.
void ClassroomModeCardBase::setlimitTimeLabelText(int seconds)
{
    m_limitTimeLabel->setText(QString::number(seconds / 60) + qtTrId("ID_min_minute"));
}

// Shows one less than the count: 4 gives "1V3".
void ClassroomModeCardBase::setOnStageCountLabelText(int count)
{
    // A count of 0 shows "1V-1"; callers pass seat counts that include the teacher.
    m_onStageCountLabel->setText(QStringLiteral("1V%1").arg(count - 1));
}

// Call it after layOut, which creates the spacer. Hidden tags also give up their gap of 6 pixels,
// so the description moves up.
void ClassroomModeCardBase::setVisableLabel(bool visible)
{
    m_tagRowSpacer->changeSize(1, visible ? VisibleTagGap : 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    // A layout doesn't notice changeSize on its spacer; without invalidating it the old gap would
    // stay in its cached sizes.
    if (layout())
        layout()->invalidate();
    m_limitTimeLabel->setVisible(visible);
    m_onStageCountLabel->setVisible(visible);
}

// Only reports the choice and leaves the card unticked; whoever receives the signal decides
// whether to call setChecked.
void ClassroomModeCardBase::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit checkBoxSelected(m_mode == ClassroomModeOnline ? ClassroomModeOnline : ClassroomModeSmart);
    QWidget::mousePressEvent(event);
}

// A plain QWidget subclass doesn't draw its style sheet's background and border by itself, so they
// are painted here through PE_Widget.
void ClassroomModeCardBase::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
