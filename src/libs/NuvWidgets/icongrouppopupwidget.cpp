/*
 * Keeps one library of icon packages for the process and builds from it a grid of checkable
 * buttons in each widget. A constructor registers its grid in the library; setPackages replaces
 * the packages, rebuilds the registered grids through load() and then lets each one signal. A
 * selection is a row and column into the shared library, not a copy of the icon, so
 * getSelectedImage checks it against the packages of the moment.
 */
#include "icongrouppopupwidget.h"

#include <QGridLayout>
#include <QPointer>
#include <QRandomGenerator>
#include <QToolButton>

namespace {

constexpr int kIconSide = 56;

struct Library
{
    QVector<IconGroupPopupWidget::Package> packages;
    bool loaded = false;
    QList<QPointer<IconGroupPopupWidget>> grids;
};

Library &library()
{
    static Library lib;
    return lib;
}

} // namespace

IconGroupPopupWidget::IconGroupPopupWidget(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("IconGroupPopupWidget"));
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setSpacing(6);
    library().grids.append(this);
    if (library().loaded)
        load();
}

IconGroupPopupWidget::~IconGroupPopupWidget()
{
    library().grids.removeAll(this);
}

void IconGroupPopupWidget::setPackages(const QVector<Package> &packages)
{
    Library &lib = library();
    lib.packages.clear();
    for (const Package &package : packages) {
        // Rows count only the packages kept: sizes 3, 0 and 2 give row 0 with three icons and row
        // 1 with two.
        if (!package.isEmpty())
            lib.packages.append(package);
    }
    lib.loaded = true;
    lib.grids.removeAll(nullptr);
    // The loop runs over a copy because a slot of packagesLoadedFinished may create or destroy
    // grids, which changes lib.grids. A grid destroyed meanwhile reads as null in the copy and is
    // passed over.
    const QList<QPointer<IconGroupPopupWidget>> grids = lib.grids;
    for (const QPointer<IconGroupPopupWidget> &grid : grids) {
        if (grid) {
            grid->load();
            emit grid->packagesLoadedFinished();
        }
    }
}

QVector<IconGroupPopupWidget::Package> IconGroupPopupWidget::packages()
{
    return library().packages;
}

void IconGroupPopupWidget::resetPackages()
{
    library().packages.clear();
    library().loaded = false;
}

bool IconGroupPopupWidget::isLoaded() const
{
    return m_loaded;
}

bool IconGroupPopupWidget::getRandomImage(QPixmap &pixmap, QUrl &url)
{
    const QVector<Package> all = library().packages;
    int count = 0;
    for (const Package &package : all)
        count += package.size();
    if (!m_loaded || count == 0)
        return false;
    // The pick counts through all packages as one list. With sizes 3 and 2 a pick of 4 passes row
    // 0, becomes 1, and lands on row 1, column 1.
    int pick = static_cast<int>(QRandomGenerator::global()->bounded(count));
    for (int row = 0; row < all.size(); ++row) {
        const Package &package = all.at(row);
        if (pick < package.size()) {
            pixmap = package.at(pick).pixmap;
            url = package.at(pick).url;
            select(row, pick, false);
            return true;
        }
        pick -= package.size();
    }
    return false;
}

void IconGroupPopupWidget::getCurrentSelected(int &row, int &column) const
{
    row = m_row;
    column = m_row < 0 ? -1 : m_column;
}

void IconGroupPopupWidget::setCurrentSelected(int row, int column)
{
    select(row, column, false);
}

bool IconGroupPopupWidget::getSelectedImage(QPixmap &pixmap, QUrl &url) const
{
    const QVector<Package> all = library().packages;
    if (m_row < 0 || m_row >= all.size() || m_column < 0 || m_column >= all.at(m_row).size())
        return false;
    pixmap = all.at(m_row).at(m_column).pixmap;
    url = all.at(m_row).at(m_column).url;
    return true;
}

QToolButton *IconGroupPopupWidget::iconButton(int row, int column) const
{
    if (row < 0 || row >= m_buttons.size() || column < 0 || column >= m_buttons.at(row).size())
        return nullptr;
    return m_buttons.at(row).at(column);
}

void IconGroupPopupWidget::load()
{
    for (const QVector<QToolButton *> &row : qAsConst(m_buttons))
        qDeleteAll(row);
    m_buttons.clear();
    // The old position would point at another icon in the new library, so a rebuild starts with no
    // selection.
    m_row = -1;
    m_column = -1;
    const QVector<Package> all = library().packages;
    for (int r = 0; r < all.size(); ++r) {
        QVector<QToolButton *> row;
        for (int c = 0; c < all.at(r).size(); ++c) {
            auto *button = new QToolButton(this);
            button->setCheckable(true);
            button->setIcon(all.at(r).at(c).pixmap);
            button->setIconSize(QSize(kIconSide, kIconSide));
            button->setAutoRaise(true);
            connect(button, &QToolButton::clicked, this, [this, r, c] { select(r, c, true); });
            m_grid->addWidget(button, r, c);
            row.append(button);
        }
        m_buttons.append(row);
    }
    m_loaded = true;
}

// The new place is stored first so that getSelectedImage can check it; a place it rejects becomes
// -1, -1.
void IconGroupPopupWidget::select(int row, int column, bool notify)
{
    QPixmap pixmap;
    QUrl url;
    const int oldRow = m_row;
    const int oldColumn = m_column;
    m_row = row;
    m_column = column;
    if (!getSelectedImage(pixmap, url)) {
        m_row = -1;
        m_column = -1;
    }
    // Unchecking comes before checking. A click on the selected button has already toggled it off,
    // and the second step checks it again.
    if (QToolButton *old = iconButton(oldRow, oldColumn))
        old->setChecked(false);
    if (QToolButton *now = iconButton(m_row, m_column))
        now->setChecked(true);
    if (notify && m_row >= 0)
        emit currentSelectedImageChanged(pixmap, url);
}
