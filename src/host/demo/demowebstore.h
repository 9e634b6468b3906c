#pragma once

#include <QLockFile>
#include <QString>

// The folder where the web pages keep their cookies (the default web profile's storage) is used by
// one running program at a time: the web engine locks its cookie database, and a second program
// writing it would only fail with "database is locked". The first program claims the folder; a
// second one finds it claimed and keeps its cookies in memory instead.
class DemoWebStore
{
public:
    explicit DemoWebStore(const QString &folder);

    // Claims the folder, false when another running program holds it (a claim left by a program
    // that has ended is taken over). Does not wait.
    bool claim();
    // Whom the folder belongs to when claim() failed: "process <pid>", or empty.
    QString holder() const;
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QLockFile m_lock;
};
