#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The banner at the top of the create-class form that tells why the school's rules changed the
// form (a school that lost a feature). Made hidden; the form shows it only with a text to tell.
class AbnormalInfoDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AbnormalInfoDisplayWidget(QWidget *parent = nullptr);
    ~AbnormalInfoDisplayWidget() override;

    void setInfoText(const QString &text);
    QString infoText() const;

private:
    QLabel *m_label = nullptr;
};
