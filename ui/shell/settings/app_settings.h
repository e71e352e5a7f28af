#pragma once

#include <QSettings>

namespace velmor::ui {

// The one settings store of the program: an INI file in the user's
// configuration folder ("Velmor/Velmor.ini"). Every caller opens its own
// object and lets it go; the toolkit shares the data within the process. It
// names its organisation and application itself, so it can be read before the
// application object exists.
QSettings app_settings();

} // namespace velmor::ui
