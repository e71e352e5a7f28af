#pragma once

// Every test in a binary shares one application, so a test that changes the
// application font changes it for every test run after it in that process.
// The guard sets a font for its scope and puts the previous one back.

#include <QFont>
#include <QGuiApplication>

namespace velmor::test {

class [[nodiscard]] ApplicationFontGuard {
public:
    explicit ApplicationFontGuard(QFont const& font)
        : previous_(QGuiApplication::font())
    {
        QGuiApplication::setFont(font);
    }
    ~ApplicationFontGuard() { QGuiApplication::setFont(previous_); }

    ApplicationFontGuard(ApplicationFontGuard const&) = delete;
    ApplicationFontGuard& operator=(ApplicationFontGuard const&) = delete;

private:
    QFont previous_;
};

} // namespace velmor::test
