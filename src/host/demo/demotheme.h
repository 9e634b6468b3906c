#pragma once

class QApplication;

// The client's theme as far as the module asks for it: the looks its widgets name through
// GlobalStyle's style-name property ("QPushButton_IMButton_Style1" and the like). Without it
// those buttons would be drawn as the platform's own beside the module's styled ones.
void installDemoTheme(QApplication &app);
