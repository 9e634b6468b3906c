#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One row of the meeting detail: a tag on the left, its value on the right, as plain text.
class MeetingTagValueLabel : public QWidget
{
    Q_OBJECT
public:
    explicit MeetingTagValueLabel(QWidget *parent = nullptr);
    ~MeetingTagValueLabel() override;

    void setTagText(const QString &text);
    void setValueText(const QString &text);
    // The value in the main colour (the meeting's date).
    void setValueMainStyle();

    QLabel *tagLabel() const { return m_tagLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }

private:
    QLabel *m_tagLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
};
