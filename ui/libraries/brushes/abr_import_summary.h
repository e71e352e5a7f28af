#pragma once

#include <QList>
#include <QString>

namespace velmor::ui {

// The message after an ABR import: how many tips were added, then how many
// brushes could not be read (notes beginning "Skipped" or "Ignored") and how
// many use features that will paint differently (notes containing
// "unsupported dynamics"), each line only when its count is above zero.
QString abr_import_summary(int imported, QList<QString> const& notes);

} // namespace velmor::ui
