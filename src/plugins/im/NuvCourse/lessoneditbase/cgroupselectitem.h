#pragma once

#include <QFont>
#include <QWidget>

class QCheckBox;
class QLabel;

// A selectable option card: a title with a check box, a two-line description and a picture. A
// press anywhere on the card toggles it; the card and title restyle when checked.
class CGroupSelectItem : public QWidget
{
    Q_OBJECT
public:
    explicit CGroupSelectItem(QWidget *parent = nullptr);
    ~CGroupSelectItem() override;

    void setTitle(const QString &title);
    void setDescription(const QString &description);
    // A path that holds no loadable picture changes nothing.
    void setImage(const QString &path);
    void setChecked(bool checked);
    bool isChecked() const;

signals:
    void checkBoxStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onCheckBoxStateChangedChanged(int state);

private:
    QLabel *m_title = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QLabel *m_description = nullptr;
    QWidget *m_picture = nullptr;
    QFont m_titleNormalFont;
};
