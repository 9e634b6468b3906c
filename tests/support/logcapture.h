#pragma once

#include <QString>
#include <QStringList>

namespace NuvTest {

// Keeps the log lines written while it lives (from any thread), with the project's info lines
// turned on, so that a test can check what a line says and what it must never carry. Each line
// is also handed on to the handler that was installed before.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    QString text() const;
};

} // namespace NuvTest
