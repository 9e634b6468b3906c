#pragma once

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>

class NuvProfilePhotoWidget;
class PublicClassSchoolChooser;

// The body of the new-look public-class form: the create-class form in its public-class kind,
// re-arranged with a school chooser on top and the cover picture left of the name; no further
// settings. Its interface is ready after the form's, once re-arranged and re-styled.
class LMSCreatePublicClassTopPartViewNew : public LMSCreateClassLeftPartViewNew
{
    Q_OBJECT
public:
    explicit LMSCreatePublicClassTopPartViewNew(QWidget *parent = nullptr);
    ~LMSCreatePublicClassTopPartViewNew() override;

    // Appends one popup row per name (rows are never cleared); an empty list hides the school row.
    void setSchoolList(const QList<QString> &names);
    // A row outside the list changes nothing.
    void setCurrentSelctSchoolIndex(int index);
    void setSchoolNameInUI(const QString &name);
    void onCoverImageChanged(const QPixmap &pix, bool isDef);
    void enableChangeCover(bool enable);
    void enableSelectSchool(bool enable);
    // The new look shows every row already: it only lays out its sections again.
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
    QPointer<QWidget> m_schoolRoot;
    PublicClassSchoolChooser *m_schoolChooser = nullptr;
    QPointer<NuvProfilePhotoWidget> m_coverWidget;
    NuvUtils::QFuturePromise<void> m_ready;
};
