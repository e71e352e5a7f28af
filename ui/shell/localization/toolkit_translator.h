#pragma once

class QObject;
class QTranslator;

namespace velmor::ui {

// The translator for the toolkit's own texts. The toolkit's Japanese file
// misspells some key names in Latin letters ("Backspae" for "Backspace"),
// which then show in every menu's and the shortcut editor's key texts; a key
// name translated into Latin letters other than its own is answered with
// the toolkit's own English name instead.
QTranslator* new_toolkit_translator(QObject* parent);

} // namespace velmor::ui
