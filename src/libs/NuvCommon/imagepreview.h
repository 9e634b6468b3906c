#pragma once

#include <QPixmap>
#include <QWidget>

// A window that shows one picture (a student's whiteboard, a chat image), scaled to fit and
// centred on a dark ground; Escape closes it. The tool flags of the constructor (saving,
// sharing, rotating, the toolbar) are kept for the callers that pass them: this preview has no
// tools yet and shows none.
class ImagePreview : public QWidget
{
    Q_OBJECT
public:
    // The menus of the preview; the whiteboard of a lesson uses MenuWhiteboard.
    enum MenuType { MenuNone = 0, MenuWhiteboard = 5 };

    ImagePreview(bool standalone, const QString &filePath, int index, const QString &title, bool canSave,
                 bool canShare, bool canRotate, bool showToolbar, QWidget *parent = nullptr);
    ~ImagePreview() override;

    // Shows the picture; false (and nothing shown) for a null one. The window takes the picture's
    // size, within 80 % of the screen it is on.
    bool load(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void setMenuType(int type);
    int menuType() const { return m_menuType; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_pixmap;
    QString m_filePath;
    int m_menuType = MenuNone;
};
