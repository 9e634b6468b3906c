#include "catalogue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace NuvTest {

namespace {

struct Catalogue
{
    // Parented to the application, so that it goes with it rather than after it.
    QPointer<QTranslator> translator;
    // Qt keeps a second copy of a translator installed twice, and one removal leaves the other.
    bool installed = false;
};

Catalogue &catalogue()
{
    static Catalogue state;
    return state;
}

} // namespace

bool installCatalogue()
{
    Catalogue &state = catalogue();
    if (!state.translator) {
        auto *loaded = new QTranslator(QCoreApplication::instance());
        if (!loaded->load(QStringLiteral(":/translations/nuvcourse_en.qm"))) {
            delete loaded;
            return false;
        }
        state.translator = loaded;
        state.installed = false;
    }
    if (!state.installed)
        state.installed = QCoreApplication::installTranslator(state.translator);
    return state.installed;
}

void removeCatalogue()
{
    Catalogue &state = catalogue();
    if (state.translator && state.installed)
        QCoreApplication::removeTranslator(state.translator);
    state.installed = false;
}

} // namespace NuvTest
