#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QSpacerItem;
class WrapLabel;

// The two classroom modes a class runs in. A card takes every value but the online classroom for
// the smart classroom; the selector keeps whatever value it is given.
enum ClassroomMode : int {
    ClassroomModeOnline = 1,
    ClassroomModeSmart = 2,
};

// What the two designs of the classroom-mode card share: the title, the check box, the two tags
// (time limit and on-stage count), the description and the picture, the selected state and the
// press that selects the card. Each design builds its own children and layout.
class ClassroomModeCardBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
public:
    ~ClassroomModeCardBase() override;

    QCheckBox *getCheckBox() const { return m_checkBox; }
    ClassroomMode mode() const { return m_mode; }

    void setChecked(bool on);
    bool isChecked() const { return m_checked; }
    // The check box first, then the card; QWidget::setEnabled is hidden, not overridden.
    void setEnabled(bool on);

    // "<seconds / 60>" followed at once by the minute word.
    void setlimitTimeLabelText(int seconds);
    // "1V<count - 1>", as the seat count includes the teacher.
    void setOnStageCountLabelText(int count);
    // Shows or hides both tags, and opens (6 px) or closes the gap under them.
    void setVisableLabel(bool visible);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *limitTimeLabel() const { return m_limitTimeLabel; }
    QLabel *onStageCountLabel() const { return m_onStageCountLabel; }
    WrapLabel *descriptionLabel() const { return m_descriptionLabel; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QSpacerItem *tagRowSpacer() const { return m_tagRowSpacer; }

    // The texts a card of the mode shows, by text id.
    static const char *titleId(ClassroomMode mode);
    static const char *descriptionId(ClassroomMode mode);
    static const char *limitTimeId(ClassroomMode mode);
    static QString initialOnStageText(ClassroomMode mode);

signals:
    // A left press on the card outside its check box: 1 for the online card, 2 for any other.
    void checkBoxSelected(int id);

protected:
    ClassroomModeCardBase(ClassroomMode mode, QWidget *parent);

    // The shared children, made in the order of both designs; the design styles and sizes them.
    void createTitleLabel();
    void createCheckBox();
    void createTagLabels();
    void createDescriptionLabel();
    void createPictureLabel();
    // The title's text, then the description elided to one line of 400 px (380 for "es") in a
    // 10 px font, which the label wraps.
    void fillTexts();
    // The rows of the card; the gaps are the design's.
    struct LayoutGaps {
        int top;
        int titleToTags;
        int tagSpacing;
        int tagRowSpacer;
        int descriptionToPicture;
        int bottom;
    };
    void layOut(const LayoutGaps &gaps);

    // The first design shows the selection in its title too.
    virtual void showCheckedInTitle(bool on);

    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    static QString uiLang();

    QLabel *m_limitTimeLabel = nullptr;
    QLabel *m_onStageCountLabel = nullptr;
    QCheckBox *m_checkBox = nullptr;
    bool m_checked = false;
    ClassroomMode m_mode = ClassroomModeOnline;
    QSpacerItem *m_tagRowSpacer = nullptr;
    QLabel *m_titleLabel = nullptr;
    QFont m_titleFont;
    WrapLabel *m_descriptionLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
};
