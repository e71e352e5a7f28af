#pragma once

// One application object for every widget benchmark of the process, on the
// offscreen platform and a private settings folder.
#include <QApplication>
#include <QTemporaryDir>

namespace velmor::bench {

inline QApplication& application()
{
    static QTemporaryDir home;
    static bool const configured = [] {
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    (void)configured;
    static int argc = 1;
    static char name[] = "velmor_ui_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

} // namespace velmor::bench
