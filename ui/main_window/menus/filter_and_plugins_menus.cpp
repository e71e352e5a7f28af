// Filter (from the filter registry) and Plugins (legacy plug-in files).

#include "ui/main_window/main_window.h"

#include "ui/main_window/menus/filter_menu_entries.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_menu.h"
#include "ui/main_window/menus/menu_rows.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QMenu>

namespace velmor::ui {

// Puts the fixed rows first, each followed by a separator, and then lets the registry fill the
// rest of the menu.
void MainWindow::build_filter_menu(QMenu* menu)
{
    struct Lead {
        char const* text;
        char const* object_name;
        char const* hotkey_id;
        char const* icon;
        char const* status_tip;
        void (MainWindow::*command)();
    };
    // QT_TR_NOOP only marks a text for translation, so the table holds the English source. In the
    // second label "&V" makes V the mnemonic, while "&&" shows as one "&".
    Lead const leads[] = {
        {QT_TR_NOOP("Convert for Smart Filters"), "filterConvertForSmartFiltersAction",
            "filter.convert_for_smart_filters", "SO",
            QT_TR_NOOP("Convert the active layer to a Smart Object for editable filters"),
            &MainWindow::convert_for_smart_filters},
        {QT_TR_NOOP("&Visual Filters && Looks..."), "filterGalleryAction", "filter.gallery", "FX",
            QT_TR_NOOP("Preview and apply visual filters and photo looks"), &MainWindow::visual_filter_gallery_dialog},
    };
    for (Lead const& lead : leads) {
        // The member pointer is copied because the table is local: a handler that kept a reference
        // to the row would read freed stack memory once this method has returned.
        auto command = lead.command;
        QAction* action = add_menu_row(*this, menu,
            {lead.text, lead.object_name, lead.hotkey_id, {}, true, false, false, true, MenuIcon::of_code(lead.icon)},
            [this, command](bool) { (this->*command)(); });
        action->setProperty("velmor.channelViewBlocked", true);
        bind_action_status_tip(action, lead.status_tip);
        apply_bound_translation(action);
        refresh_action_tooltip(action);
        // The window keeps this one action for later use; comparing the command finds it without
        // relying on its position in the table.
        if (command == &MainWindow::convert_for_smart_filters) {
            convert_for_smart_filters_action_ = action;
        }
        menu->addSeparator();
    }

    // The hooks object dies with this method, so whatever must last has to be copied out of it by
    // the callee. The lambdas stay valid as long as the window does.
    FilterMenuHooks hooks;
    hooks.apply = [this](QString const& id) { apply_filter(id); };
    hooks.register_document_action = [this](QAction* action) { register_document_action(action); };
    hooks.add_retranslator = [this](std::function<void()> callback) { retranslators_.push_back(std::move(callback)); };
    hooks.report = status_report(*this);
    add_filter_menu_entries(*menu, filters_, hooks);
}

void MainWindow::build_plugins_menu(QMenu* menu)
{
    // The scan runs only when the menu code calls this back, and a failure goes to the status bar
    // through the guard.
    LegacyPluginsMenuParts const parts = build_legacy_plugins_menu(*menu, [this] {
        run_guarded([this] { scan_legacy_plugins(); }, status_report(*this));
    });
    legacy_plugins_menu_ = parts.plugins;
}

} // namespace velmor::ui
