#pragma once

#include <QString>

namespace velmor::ui {

// What the status bar says of a document the moment its tab becomes current:
// a contents tab reminds where its save goes; any other tab starts clear, so
// no message about another document stays behind.
QString smart_object_editing_status(QString const& parent_title);
QString linked_file_editing_status(QString const& file_name, QString const& parent_title);

} // namespace velmor::ui
