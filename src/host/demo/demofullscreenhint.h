#pragma once

class QWidget;

// The full-screen hint of the module's widget set, which no page of the module opens: the host
// shows it over a page, as a full-screen view would when it starts.
class DemoFullScreenHint
{
public:
    // The hint centred over page, shown; it fades and hides by itself.
    static QWidget *open(QWidget *page);

private:
    DemoFullScreenHint() = delete;
};
