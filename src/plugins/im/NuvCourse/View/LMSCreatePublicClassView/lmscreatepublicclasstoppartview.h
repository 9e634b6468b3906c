#pragma once

#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>

class NuvProfilePhotoWidget;
class PublicClassSchoolChooser;
class QPushButton;

// The body of the old-look public-class form: the first-generation class form re-arranged with a
// school chooser and the cover on top, and a more-settings fold that keeps seats, teachers and
// recording hidden until asked for (it never folds again). Exported for the client's older
// windows; the module opens the new look.
class LMSCreatePublicClassTopPartView : public LMSCreateClassLeftPartView
{
    Q_OBJECT
public:
    // The content's heights, folded and unfolded, with the school row shown.
    static constexpr int CollapsedHeight = 579;
    static constexpr int ExpandedHeight = 1019;

    explicit LMSCreatePublicClassTopPartView(QWidget *parent = nullptr);
    ~LMSCreatePublicClassTopPartView() override;

    // Appends one popup row per name (rows are never cleared); an empty list hides the school row.
    void setSchoolList(const QList<QString> &names);
    // A row outside the list changes nothing.
    void setCurrentSelctSchoolIndex(int index);
    void setSchoolNameInUI(const QString &name);
    void onCoverImageChanged(const QPixmap &pix, bool isDef);
    void enableChangeCover(bool enable);
    void enableSelectSchool(bool enable);
    // Unfolds the more settings and scrolls to the top.
    void hideMoreBtnAndShowAll();

    QFuture<void> getUIInitializedFuture() override;

signals:
    void signalSchoolChanged(QString v);
    void signalCoverImageClicked(QPixmap pix);

protected:
    void amendUI();
    void initUIStyle();
    void onCourseImageClicked();
    void onMoreBtnClicked();
    void hideSchoolRootWidget();
    void updateScrollAreaWidgetHeight();
    void appendSchoolListRow(const QString &name);
    void onSchoolListChanged(const QString &name);

private:
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_schoolRoot;
    PublicClassSchoolChooser *m_schoolChooser = nullptr;
    QPointer<NuvProfilePhotoWidget> m_coverWidget;
    QPointer<QWidget> m_moreGroupRoot;
    QPushButton *m_moreButton = nullptr;
    QPointer<QWidget> m_hiddenGroupRoot;
    const int m_collapsedHeight = CollapsedHeight;
    const int m_expandedHeight = ExpandedHeight;
    bool m_schoolRootShown = true;
    bool m_collapsed = true;
    NuvUtils::QFuturePromise<void> m_ready;
};
