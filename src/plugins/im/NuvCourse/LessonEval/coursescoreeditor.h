#pragma once

#include <QWidget>

class QButtonGroup;

// Zero to five stars as a row of five star buttons: clicking an unlit star lights it and every
// star before it, clicking a lit one puts it and every star after it out. Disabled, the lit stars
// stay yellow ("starbtn_checkdisable") and the others turn grey.
class CourseScoreEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStarCount = 5;

    explicit CourseScoreEditor(QWidget *parent = nullptr);

    void setScore(int score);
    int score() const { return m_nScore; }
    void setStarsEnabled(bool enable);
    // Draws the stars from one icon shared by all editors rather than from the style sheet's
    // pictures: a sheet reads its picture again for each star it styles, which makes a table of
    // hundreds of stars slow to open. Lit stars stay yellow while disabled, the others turn grey.
    void showStarsAsIcons();

signals:
    // A click changed the score.
    void scoreChanged();

public slots:
    void onButtonClicked(int id);
    void slot_setDisable(bool bDisable);

private:
    // Disabled, a lit star is named "starbtn_checkdisable" so that it stays yellow.
    void applyStarNames();

    QButtonGroup *m_pButtonGroup = nullptr;
    int m_nScore = 0;
};
