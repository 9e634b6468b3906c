#pragma once

#include <QString>
#include <QStringList>

class LocalWebService;

// The operations the client library addresses by name are form posts to
// "/api/velunar.api.php?action=<name>". Each such choice is listed once, in webroutes.cpp.
namespace WebRoutes {

QString webApiPath();               // "/api/velunar.api.php"
QStringList webApiActions();        // every listed action name, in table order

// Gives every listed action a route on the web API path that answers WebReply::ok(); the host
// replaces them with answers from its sample data, a test with the reply it wants.
void registerWebApiRoutes(LocalWebService &service);

} // namespace WebRoutes
