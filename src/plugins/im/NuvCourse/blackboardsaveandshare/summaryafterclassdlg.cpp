/*
 * Builds a fixed-size dialog around one BlackboardSaveAndShare page and wires the two together.
 * init does the work in order: it keeps the arguments for the getters, dresses the back button,
 * creates and connects the page, places it and only then initialises it. After that control runs
 * both ways: signals from the page adjust the title, the buttons and the heights, while a click on
 * the title or the back button calls the page's showSaveView. Title bar and page share one total
 * height, so a taller bar means a shorter page.
 */
#include "summaryafterclassdlg.h"

#include "blackboardsaveandshare.h"

#include <QMargins>
#include <QPushButton>

namespace {

// The frame type of the summary; what it selects is the frame's own.
constexpr int SummaryDialogType = 4;
constexpr int GoBackSize = 20;
constexpr int DialogWidth = 688;
constexpr int DialogHeight = 512;
// What the title's height leaves between its vertical margins: 52 - 18 - 18 = 16 for the
// evaluation, 56 - 16 - 16 = 24 for save-and-share. Change height, margins and these values
// together.
constexpr int TileHeightEvaluation = 16;
constexpr int TileHeightSaveAndShare = 24;

const char GoBackStyle[] = "#btn_goback{border:none; image: url(:/BlackbordAndEval/image/goback.svg);}"
                           "#btn_goback:hover{background:rgb(241,241,241);}"
                           "#btn_goback:pressed{background:rgb(229,229,229);}"
                           "#btn_goback:disabled{image: url(:/BlackbordAndEval/image/goback_disbale.svg)}";
// Keeps the normal colour when disabled, so a title that can't be clicked still reads as a plain
// heading; the clickable variant greys out instead.
const char TitleStyleFixed[] = "#pTitleLabel5{background:transparent; color:#232323; font-weight:500; "
                               "font-size: 16px; border:none; text-align:left;} "
                               "#pTitleLabel5:disabled{background:transparent;color:#232323;}";
const char TitleStyleClickable[] = "#pTitleLabel5{background:transparent; color:#232323; font-weight:500; "
                                   "font-size: 16px; border:none; text-align:left;} "
                                   "#pTitleLabel5:disabled{color:#D9D9D9;}";

} // namespace

SummaryAfterClassDlg::SummaryAfterClassDlg(QWidget *parent)
    : NuvCustomNormalDialog(SummaryDialogType, parent, Qt::WindowFlags(), nullptr, false)
{
    setObjectName(QStringLiteral("SummaryAfterClassDlg"));
}

SummaryAfterClassDlg::~SummaryAfterClassDlg() = default;

// Creates and connects a new page on each call, so it is meant to run once per dialog.
void SummaryAfterClassDlg::init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName,
                                int mode, std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> students)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_lessonId = lessonId;
    m_lessonName = lessonName;
    m_mode = mode;
    // Copied here because the parameter itself is moved into the page further down.
    m_students = students;

    QPushButton *goBack = goBackButton();
    goBack->setFixedSize(GoBackSize, GoBackSize);
    // The selectors in GoBackStyle match on this object name.
    goBack->setObjectName(QStringLiteral("btn_goback"));
    // The frame's "<" would show through the picture.
    goBack->setText(QString());
    goBack->setStyleSheet(QLatin1String(GoBackStyle));

    auto *page = new BlackboardSaveAndShare(this);
    connect(page, &BlackboardSaveAndShare::signal_disableCloseBtn, this,
            [this](bool disable) { setCloseBtnDisable(disable); });
    connect(page, &BlackboardSaveAndShare::signal_disableGoBackBtn, this, [this](bool disable) {
        setTitleCanClicked(!disable);
        setGoBackBtnDisable(disable);
    });
    connect(page, &BlackboardSaveAndShare::signal_hideGoBackBtn, this, [this](bool hide) {
        setGoBackBtnHide(hide);
        setTitleCanClicked(!hide);
        getTitle5()->setStyleSheet(QLatin1String(hide ? TitleStyleFixed : TitleStyleClickable));
    });
    connect(page, &BlackboardSaveAndShare::signal_changeTitle, this,
            [this](const QString &title) { setTitleText(title); });
    // The page gets what the bar leaves of 512: 460 under a bar of 52, 456 under one of 56.
    // Another height keeps the previous margins and tile height.
    connect(page, &BlackboardSaveAndShare::signal_titleHeightChange, this, [this, page](int height) {
        setTitleLabelHeight(height);
        if (height == BlackboardSaveAndShare::TitleHeightEvaluation) {
            setCurrentTitleMargin(QMargins(16, 18, 16, 18));
            setTileFixHeight(TileHeightEvaluation);
        } else if (height == BlackboardSaveAndShare::TitleHeightSaveAndShare) {
            setCurrentTitleMargin(QMargins(16, 16, 16, 16));
            setTileFixHeight(TileHeightSaveAndShare);
        }
        page->setFixedHeight(DialogHeight - height);
    });
    // Clicking is switched off before the view changes, so a second click does nothing until the
    // page enables the title again through one of its back-button signals.
    connect(this, &NuvCustomNormalDialog::signal_titleClicked, page, [this, page] {
        setTitleCanClicked(false);
        page->showSaveView();
    });
    connect(this, &NuvCustomNormalDialog::signal_goBackClicked, page, &BlackboardSaveAndShare::showSaveView);

    setCenterWidget(page, true);
    // Comes after the connections, so that signals emitted during initialisation already reach the
    // title bar.
    page->init(schoolId, courseId, lessonId, lessonName, mode, std::move(students));

    // The mask drops the entry bits: ModeWhiteboard 34 & 60 = 32 skips the filters, ModeEvaluation
    // 18 & 60 = 16 installs them.
    if ((mode & BlackboardSaveAndShare::ViewMask) != BlackboardSaveAndShare::ViewSaveAndShareOnly) {
        // A press anywhere on the frame puts away the evaluation's floating comment editors.
        for (QObject *watched : {static_cast<QObject *>(this), static_cast<QObject *>(titleBarWidget()),
                                 static_cast<QObject *>(centerArea()), static_cast<QObject *>(getTitle5()),
                                 static_cast<QObject *>(goBack)})
            watched->installEventFilter(page);
    }
    page->setFixedWidth(DialogWidth);
    setFixedSize(DialogWidth, DialogHeight);
}
