#pragma once

// One application object per test process, on a private configuration and
// runtime folder, so tests never read or write the user's settings.
#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <type_traits>

namespace velmor::test {

inline QTemporaryDir& private_test_home()
{
    static QTemporaryDir home;
    return home;
}

// Must run before the first settings object of the process: the toolkit
// fixes the settings folder then.
inline void use_private_test_folders()
{
    static bool const done = [] {
        QString const root = private_test_home().path();
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/runtime");
        QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return true;
    }();
    (void)done;
}

template <typename Application = QApplication>
Application& test_application()
{
    use_private_test_folders();
    static int argc = 1;
    static char name[] = "velmor_tests";
    static char* argv[] = {name, nullptr};
    // Left to the process's end on purpose: destroying it among other static
    // objects would outlive widgets that tests keep in statics.
    static Application* application = [] {
        auto* made = new Application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Velmor"));
        QCoreApplication::setApplicationVersion(QStringLiteral("0.20"));
        // Widget sizes follow the application font, and fontconfig's default
        // sans-serif changes with the fonts installed (Noto Sans once Noto is
        // there): every widget test measures in one fixed face instead.
        if constexpr (std::is_base_of_v<QGuiApplication, Application>) {
            QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        }
        return made;
    }();
    return *application;
}

// Starts each test from an empty settings store.
inline void clear_test_settings()
{
    use_private_test_folders();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("Velmor")).clear();
}

} // namespace velmor::test
