#pragma once

#include <QString>

namespace velmor::ui {

// The readers write their import notes in English. The window shows each in
// its own language: a sentence a reader writes is matched with its variable
// parts (layer names, counts, kinds of effect) and rebuilt from its
// translation in the "QObject" context, the kinds translated too. A note
// with no translation (English, or a sentence no entry knows) stays as the
// reader wrote it. Safe on any thread.
QString translated_import_note(QString const& note);

} // namespace velmor::ui
