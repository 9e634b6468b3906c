#pragma once

#include "coursecommenteditor.h"

// The comment box of the single-student dialog: read-only it shows at most four lines, plainly;
// editable it shows the whole comment framed.
class CourseCommentEditorForSingle : public CourseCommentEditor
{
    Q_OBJECT
public:
    explicit CourseCommentEditorForSingle(QWidget *parent = nullptr);

    void setComment(const QString &comment) override;
    void setCommentEditable(bool editable) override;
    void setEditStyle(const QString &objectName);
};
