#pragma once
#include <QApplication>

namespace testsupport {

// The one QApplication of a gui test program, made on first use (run the
// tests with QT_QPA_PLATFORM=offscreen). It is never destroyed: at exit Qt's
// own globals may already be gone, and tearing the application down after
// them crashes.
inline QApplication& QtTestApp()
{
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace testsupport
