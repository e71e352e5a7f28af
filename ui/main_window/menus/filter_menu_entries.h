#pragma once

#include "filters/engine/filter_registry.h"

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace velmor::ui {

// What the Filter menu gets from the registry.
struct FilterMenuEntries {
    std::vector<QMenu*> category_menus; // Photo Looks to Render, always all eight
    std::vector<QAction*> entries;      // in registration order
};

// The window's side of the generated entries.
struct FilterMenuHooks {
    std::function<void(QString const&)> apply;            // runs the filter of that id
    std::function<void(QAction*)> register_document_action;
    std::function<void(std::function<void()>)> add_retranslator;
    std::function<void(QString const&)> report;           // a failure sentence for the status bar
};

// Appends the eight category submenus to `menu`, then one entry for every
// registered filter that is not adjustment-only: into its category's
// submenu, or into `menu` itself for a category outside 2 to 9. An entry's
// text is the translated display name shown literally ("&" doubled), its
// object name "filterAction_" plus the id with "." made "_", its icon the
// name's first three letters, its status tip "Apply <name> to the active
// layer"; the submenus and entries follow a language change through the
// retranslators. `registry` must outlive the menu.
FilterMenuEntries add_filter_menu_entries(QMenu& menu, FilterRegistry const& registry, FilterMenuHooks const& hooks);

} // namespace velmor::ui
