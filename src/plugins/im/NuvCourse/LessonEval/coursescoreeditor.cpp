/*
 * Turns clicks on a row of checkable buttons into a score and keeps their lit state and style
 * names in line with it. Clicks and outside calls both end in setScore(), but only a click emits
 * scoreChanged(), so filling an editor from the model does not report an edit.
 */
#include "coursescoreeditor.h"

#include "NuvUtils/nuvutilswidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

namespace {
const QString kStarName = QStringLiteral("starbtn");
const QString kLitDisabledName = QStringLiteral("starbtn_checkdisable");
constexpr int kStarSize = 16;

// Kept for the whole run: an icon must not be destroyed after the GUI application.
QIcon starIcon()
{
    static const QIcon *icon = [] {
        auto *star = new QIcon;
        const QString lit = QStringLiteral(":/LessonEval/images/star_yellow.svg");
        star->addFile(QStringLiteral(":/LessonEval/images/star_hollow.svg"), QSize(), QIcon::Normal, QIcon::Off);
        star->addFile(lit, QSize(), QIcon::Normal, QIcon::On);
        star->addFile(QStringLiteral(":/LessonEval/images/star_gray.svg"), QSize(), QIcon::Disabled, QIcon::Off);
        star->addFile(lit, QSize(), QIcon::Disabled, QIcon::On);
        return star;
    }();
    return *icon;
}
} // namespace

CourseScoreEditor::CourseScoreEditor(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(1);
    layout->setContentsMargins(8, 0, 8, 0);

    m_pButtonGroup = new QButtonGroup(this);
    // Several stars are lit at once, which an exclusive group would prevent.
    m_pButtonGroup->setExclusive(false);
    for (int id = 0; id < kStarCount; ++id) {
        auto *star = new QPushButton(this);
        star->setFixedSize(kStarSize, kStarSize);
        star->setCheckable(true);
        star->setChecked(false);
        star->setObjectName(kStarName);
        layout->addWidget(star);
        // The id is the star's position from 0, so the star with id 2 stands for a score of 3.
        m_pButtonGroup->addButton(star, id);
    }
    connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &CourseScoreEditor::onButtonClicked);
}

void CourseScoreEditor::showStarsAsIcons()
{
    for (QAbstractButton *star : m_pButtonGroup->buttons()) {
        star->setIcon(starIcon());
        star->setIconSize(QSize(kStarSize, kStarSize));
    }
}

void CourseScoreEditor::onButtonClicked(int id)
{
    // The button has already toggled when this runs. At score 1, clicking id 3 checks it and gives
    // 4; at score 4, clicking id 1 unchecks it and gives 1.
    QAbstractButton *star = m_pButtonGroup->button(id);
    setScore(star && star->isChecked() ? id + 1 : id);
    emit scoreChanged();
}

void CourseScoreEditor::setScore(int score)
{
    m_nScore = score;
    // setChecked() does not cause idClicked, so this loop can't call back into onButtonClicked().
    for (int id = 0; id < kStarCount; ++id)
        m_pButtonGroup->button(id)->setChecked(id < score);
    // A score set while disabled (an editor made in batch mode) keeps its lit stars yellow.
    applyStarNames();
}

void CourseScoreEditor::slot_setDisable(bool bDisable)
{
    setStarsEnabled(!bDisable);
}

void CourseScoreEditor::setStarsEnabled(bool enable)
{
    for (QAbstractButton *star : m_pButtonGroup->buttons())
        star->setEnabled(enable);
    applyStarNames();
}

void CourseScoreEditor::applyStarNames()
{
    for (QAbstractButton *star : m_pButtonGroup->buttons()) {
        const QString &name = !star->isEnabled() && star->isChecked() ? kLitDisabledName : kStarName;
        // A style sheet is not matched again when an object name changes, hence the repolish; it
        // is skipped for unchanged names to spare the restyling.
        if (star->objectName() != name) {
            star->setObjectName(name);
            NuvUtils::repolish(star);
        }
    }
}
