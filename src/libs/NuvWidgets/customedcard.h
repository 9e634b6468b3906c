#pragma once

#include "iopacitywhendisabledmixin.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QMouseEvent;
class QPaintEvent;
class WrapLabel;

// An option card of the forms: a bold header, a grey body text under it and a check indicator in
// the top right corner (a radio button, a switch, any widget the owner gives it). The card reads
// and sets its indicator through two functions of the owner, so that it needs to know nothing of
// the indicator's type. A left click anywhere on the card sets the indicator to the opposite of
// what it reads (an exclusive radio button thus stays on); a card that is disabled or
// custom-disabled (NuvUtils::setCustomedDisabled) ignores the click and lets it go on. Its
// disabled look is its opacity mixin's: setEnabledWithOpacity(false) draws it at the disabled
// opacity (setOpacityWhenDisabled; 0.6 from the start).
class CustomedCard : public QWidget, public IOpacityWhenDisabledMixin
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
public:
    explicit CustomedCard(QWidget *parent = nullptr);
    ~CustomedCard() override;

    void setHeaderTxt(const QString &text);
    QString headerTxt() const;
    void setBodyTxt(const QString &text);
    QString bodyTxt() const;
    QLabel *headerLabel() const { return m_headerLabel; }
    WrapLabel *bodyLabel() const { return m_bodyLabel; }

    // The indicator becomes a child of the card in its top right corner; the style name is kept in
    // its dynamic property "checkStyle", which a style sheet can select on
    // (QRadioButton[checkStyle="circle"]).
    void customCheckBox(QWidget *indicator, const QString &styleName);
    QWidget *checkIndicator() const { return m_indicator.data(); }
    QString checkStyleName() const { return m_checkStyleName; }
    // How the card reads its indicator's state, and how it sets it.
    void customCheckableFunc(std::function<bool(QWidget *)> func);
    void customSetCheckedFunc(std::function<void(QWidget *, bool)> func);

    // With an indicator and its functions: what the indicator reads / sets the indicator (its own
    // change signal, which the owner forwards to sigChecked, tells the change). Without: the card's
    // own state, and sigChecked is emitted here when it changes.
    bool isChecked() const;
    void setChecked(bool checked);

signals:
    void sigChecked(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasIndicatorFuncs() const;
    bool isUsable() const;
    void placeIndicator();

    QLabel *m_headerLabel = nullptr;
    WrapLabel *m_bodyLabel = nullptr;
    QPointer<QWidget> m_indicator;
    QString m_checkStyleName;
    std::function<bool(QWidget *)> m_checkableFunc;
    std::function<void(QWidget *, bool)> m_setCheckedFunc;
    bool m_ownChecked = false;
    bool m_pressed = false;
};
