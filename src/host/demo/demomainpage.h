#pragma once

#include <QString>

#include <memory>

class QWidget;

// The host's course main page, shared by the program and its tests.
class DemoMainPage
{
public:
    // The course main page on the tab ("calendar" or "all"), with the lesson actions of the
    // module's lists routed back to it as the client's host does; the create bar above it only for
    // a user who may create.
    static std::unique_ptr<QWidget> make(const QString &tab, bool createEntries);

private:
    DemoMainPage() = delete;
};
