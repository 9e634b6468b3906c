/*
 * Holds four base addresses in one process-wide record behind a read-write lock. The public
 * getters and setters pass a member pointer to read() or write(), so locking and trimming are done
 * in one place.
 */
#include "nuvbaseurls.h"

#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

struct BaseUrls
{
    QReadWriteLock lock;
    QString webApi;
    QString web;
    QString dynamicCdn;
    QString resource;
};

BaseUrls &baseUrls()
{
    // Built on first use, which C++ makes safe when several threads come here at once.
    static BaseUrls urls;
    return urls;
}

QString read(QString BaseUrls::*member)
{
    BaseUrls &urls = baseUrls();
    QReadLocker locker(&urls.lock);
    // The returned string is copied before the locker lets go, so the caller does not share it
    // with a writer.
    return urls.*member;
}

void write(QString BaseUrls::*member, const QString &base)
{
    QString value = base.trimmed();
    // "host/api//" is kept as "host/api", and "/" becomes empty. This is done before locking to
    // keep the lock short.
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    BaseUrls &urls = baseUrls();
    QWriteLocker locker(&urls.lock);
    urls.*member = value;
}

} // namespace

QString NuvBaseUrls::webApiBase() { return read(&BaseUrls::webApi); }
void NuvBaseUrls::setWebApiBase(const QString &base) { write(&BaseUrls::webApi, base); }

QString NuvBaseUrls::webBase() { return read(&BaseUrls::web); }
void NuvBaseUrls::setWebBase(const QString &base) { write(&BaseUrls::web, base); }

QString NuvBaseUrls::dynamicCdnBase() { return read(&BaseUrls::dynamicCdn); }
void NuvBaseUrls::setDynamicCdnBase(const QString &base) { write(&BaseUrls::dynamicCdn, base); }

QString NuvBaseUrls::resourceBase() { return read(&BaseUrls::resource); }
void NuvBaseUrls::setResourceBase(const QString &base) { write(&BaseUrls::resource, base); }
