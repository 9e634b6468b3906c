#pragma once

#include <memory>

class QCoreApplication;
class QTranslator;

namespace NuvBench {

// The application of a benchmark, made first in main(): the offscreen platform unless one is set,
// the log lines off (they would be timed and would drown the figures), warnings to stderr, and the
// English catalogue, so that the module shows words rather than text ids.
class Application
{
public:
    enum class Kind { Widgets, Core };

    Application(int &argc, char **argv, Kind kind = Kind::Widgets);
    ~Application();

    // The first argument as a count, at least 1 (how many passes most programs make); fallback
    // when there is none.
    int passes(int fallback) const;

private:
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<QTranslator> m_catalogue;
};

} // namespace NuvBench
