#pragma once

#include <QList>
#include <QPixmap>
#include <QUrl>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QToolButton;

// The client's cover icon library as a grid: one row per icon package, one button per icon.
// The packages are the process's one library, which the host (or a test) fills with
// setPackages; every grid, shown or not, learns of it at once and emits packagesLoadedFinished.
// Clicking an icon selects it and emits currentSelectedImageChanged. GUI thread only.
class IconGroupPopupWidget : public QWidget
{
    Q_OBJECT
public:
    struct Icon
    {
        QPixmap pixmap;
        QUrl url;
    };
    using Package = QVector<Icon>;

    explicit IconGroupPopupWidget(QWidget *parent = nullptr);
    ~IconGroupPopupWidget() override;

    // The library; empty packages are dropped. Until the first call no grid is loaded.
    static void setPackages(const QVector<Package> &packages);
    static QVector<Package> packages();
    // Forgets the library: grids made later are not loaded (tests).
    static void resetPackages();

    bool isLoaded() const;
    // A random icon of the library, which becomes the selection (without a signal); false (and
    // nothing written) when it holds none.
    bool getRandomImage(QPixmap &pixmap, QUrl &url);
    // The selected icon's package (row) and place in it (column); row -1 when none is selected.
    void getCurrentSelected(int &row, int &column) const;
    // Selects the icon, without a signal; a place outside the library clears the selection.
    void setCurrentSelected(int row, int column);
    // The selected icon; false when none is selected.
    bool getSelectedImage(QPixmap &pixmap, QUrl &url) const;
    // The button of an icon (tests click it); null outside the library.
    QToolButton *iconButton(int row, int column) const;

signals:
    void packagesLoadedFinished();
    void currentSelectedImageChanged(const QPixmap &pixmap, const QUrl &url);

private:
    void load();
    void select(int row, int column, bool notify);

    QGridLayout *m_grid = nullptr;
    QVector<QVector<QToolButton *>> m_buttons;
    bool m_loaded = false;
    int m_row = -1;
    int m_column = -1;
};
