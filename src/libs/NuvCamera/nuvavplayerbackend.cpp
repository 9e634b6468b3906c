/*
 * Picks the backend for a new player: the installed factory's if there is one, else a
 * MultimediaBackend. A factory has to be set before create(), as backends already made stay as
 * they are.
 */
#include "nuvavplayerbackend.h"

#include "multimediabackend.h"

namespace {

NuvAVPlayerBackend::Factory &installedFactory()
{
    // Built on first use, so a factory can be installed even during static initialisation.
    static NuvAVPlayerBackend::Factory factory;
    return factory;
}

} // namespace

NuvAVPlayerBackend::NuvAVPlayerBackend(QObject *parent)
    : QObject(parent)
{
}

NuvAVPlayerBackend::~NuvAVPlayerBackend() = default;

NuvAVPlayerBackend *NuvAVPlayerBackend::create(QObject *parent)
{
    if (installedFactory())
        return installedFactory()(parent);
    return new MultimediaBackend(parent);
}

void NuvAVPlayerBackend::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

// A backend that does not override this ignores the values.
void NuvAVPlayerBackend::setCrypto(bool, const QByteArray &, const QByteArray &, const QByteArray &)
{
}
