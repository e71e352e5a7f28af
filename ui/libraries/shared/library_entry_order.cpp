#include "ui/libraries/shared/library_entry_order.h"

namespace velmor::ui {

bool library_entry_less(QString const& folder_a, QString const& name_a, QString const& id_a, QString const& folder_b,
    QString const& name_b, QString const& id_b)
{
    if (folder_a.isEmpty() != folder_b.isEmpty()) {
        return folder_a.isEmpty();
    }
    if (int c = folder_a.compare(folder_b, Qt::CaseInsensitive)) {
        return c < 0;
    }
    if (int c = name_a.compare(name_b, Qt::CaseInsensitive)) {
        return c < 0;
    }
    return id_a < id_b;
}

} // namespace velmor::ui
