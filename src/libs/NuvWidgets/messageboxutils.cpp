/*
 * Opens a notice with a single button and returns at once, so anything that must wait for the user
 * belongs in the callback.
 */
#include "messageboxutils.h"

#include "nuvmessagebox.h"
#include "nuvmodal.h"
#include "nuvwidgetslog.h"

namespace MessageBoxUtils {

void tipWithLightMessageBoxOkOnly(QWidget *parent, const QString &title, const QString &text,
                                  const std::function<void()> &callback)
{
    auto *box = new NuvMessageBox(parent, NuvMessageBox::EnThemeLight, title, text, NuvMessageBox::Ok);
    // The box deletes itself when closed, so no caller has to own it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (callback)
        QObject::connect(box, &QDialog::finished, box, [callback](int) { callback(); });
    qCInfo(nuvWidgetsLog).noquote() << "light message box:" << title;
    NuvModal::open(box);
}

} // namespace MessageBoxUtils
