#include "demotheme.h"

#include "NuvUtils/globalstyle.h"

#include <QApplication>
#include <QString>

namespace {

// %1 is the style-name property. Style1 is a page's main action (filled green), Style2 and
// Style3 a secondary and a destructive one beside it (outlined), Style4 a small outlined
// green one, Style8 a green link-like action.
const char ThemeSheet[] =
    "QPushButton[%1=\"QPushButton_IMButton_Style1\"] { color: white; background-color: #009265;"
    " border: none; border-radius: 4px; padding: 0px 16px; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style1\"]:hover { background-color: #199c74; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style1\"]:pressed { background-color: #008a5f; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style1\"]:disabled { background-color: #99d3c1; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style2\"] { color: #333333; background-color: white;"
    " border: 1px solid #D9D9D9; border-radius: 4px; padding: 0px 16px; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style2\"]:hover { border-color: #009265; color: #009265; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style3\"] { color: #E5483D; background-color: white;"
    " border: 1px solid #E5483D; border-radius: 4px; padding: 0px 16px; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style3\"]:hover { background-color: #FDEDEC; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style4\"] { color: #009265; background-color: white;"
    " border: 1px solid #009265; border-radius: 4px; }\n"
    "QPushButton[%1=\"QPushButton_IMButton_Style8\"] { color: #009265; background: transparent;"
    " border: none; }\n"
    "QPushButton[%1=\"QPushButton_Transparent_NoneBorder\"] { background: transparent; border: none; }\n";

} // namespace

void installDemoTheme(QApplication &app)
{
    app.setStyleSheet(QString::fromLatin1(ThemeSheet).arg(QLatin1String(GlobalStyle::styleNameProperty())));
}
