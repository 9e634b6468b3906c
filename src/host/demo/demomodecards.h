#pragma once

class QWidget;

// The classroom-mode selectors of both designs and the teacher-camera recording tip: the module
// exports them for other modules and opens them nowhere, so the host shows them in a window of
// their own.
class DemoModeCards
{
public:
    // A window over the parent with both selectors, and a button that opens the tip beside it;
    // offScreen keeps it off the screen (for a picture of it).
    static QWidget *open(QWidget *parent, bool offScreen = false);

private:
    DemoModeCards() = delete;
};
