#pragma once

#include <QString>
#include <QWidget>

class ToolButtonWraper;

// A button showing a text elided to fit, with a small close button: in the row, or floating over
// the top-right corner and shown while the mouse is over either button (when enabled).
class CSelectButton : public QWidget
{
    Q_OBJECT
public:
    // Where the close button sits.
    enum Mode : int {
        CloseButtonInRow = 0,
        CloseButtonFloating = 1,
    };

    explicit CSelectButton(Mode mode, QWidget *parent = nullptr);
    ~CSelectButton() override;

    // An empty text shows the default text. The text is shown as it is ("&" is no shortcut mark).
    void setText(const QString &text);
    void setDefaultText(const QString &text);
    void setCloseButtonEnabled(bool enabled);
    void setCloseButtonEnabled(bool enabled, bool visible);

signals:
    void clickedButton();
    void clickedCloseButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeFloatingCloseButton();

    ToolButtonWraper *m_mainButton = nullptr;
    ToolButtonWraper *m_closeButton = nullptr;
    QString m_defaultText;
    Mode m_mode = CloseButtonInRow;
    bool m_mainHovered = false;
    bool m_closeHovered = false;
    bool m_closeEnabled = false;
};
