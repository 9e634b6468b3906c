#pragma once

#include <QWidget>

// The factories of the public-class forms.
class PublicLessonEditDialog : public QWidget
{
    Q_OBJECT
public:
    PublicLessonEditDialog();
    ~PublicLessonEditDialog() override;

    // The add-public-class form (an LMSCreatePublicClassViewNew in add mode) inside parent, not
    // shown; the flag is the form's add mode.
    static QWidget *createAddDialog(QWidget *parent, bool addMode);
};
