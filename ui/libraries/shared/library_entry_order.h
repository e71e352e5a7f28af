#pragma once

#include <QString>

namespace velmor::ui {

// The one order of every library's entries: those without a folder first,
// then by folder and by stored name, both ignoring case, then by id exactly.
bool library_entry_less(QString const& folder_a, QString const& name_a, QString const& id_a, QString const& folder_b,
    QString const& name_b, QString const& id_b);

} // namespace velmor::ui
