#pragma once

#include <QComboBox>

// The kit's combo box. Its look is chosen by a style name (the dynamic property
// "customStyleProperty" that the application's style sheet selects on); the popup gets the kit's
// flat look. An editable box may open its popup when its line edit is clicked, so that a
// read-only line edit behaves like the box's button.
class QCustomComboBox : public QComboBox
{
    Q_OBJECT
public:
    // flatPopup: the popup list is drawn by the kit (a plain list without the platform's frame).
    explicit QCustomComboBox(QWidget *parent = nullptr, bool flatPopup = false);
    ~QCustomComboBox() override;

    static const char *styleProperty();

    // The style name of the box; with repolishNow the look changes at once.
    void customStyleProperty(const QString &styleName, bool repolishNow = false);
    QString customStyleName() const;
    // The kit's look for the popup list.
    void customPopupWidgetStyle();
    // A click on the (editable) box's line edit opens the popup.
    void setEnableClickLineEdit(bool enable);
    bool isClickLineEditEnabled() const { return m_clickLineEdit; }
    // The popup list's width in pixels, wider than the box when the items need it; 0 follows
    // the box.
    void setPopupWidth(int width);
    int popupWidth() const { return m_popupWidth; }

    void showPopup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_flatPopup = false;
    bool m_clickLineEdit = false;
    int m_popupWidth = 0;
};
