#pragma once

#include <functional>

class QObject;

namespace velmor::ui {

// Runs `run` each time `owner` hears of a language change. The toolkit hands
// the change from a widget to every child object, so the hook is a child of
// `owner` and goes with it.
void on_language_change(QObject* owner, std::function<void()> run);

} // namespace velmor::ui
