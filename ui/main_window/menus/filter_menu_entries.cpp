/*
 * Turns the filter registry into menu content: first a submenu for each category in a fixed table,
 * then an action for each filter that is not adjustment-only. Submenus and actions are handed to
 * the caller's hooks, which connect them to the window's document tracking, language changes and
 * filter execution. The submenus must exist before the filters are walked, because each filter
 * looks up its target among them by table position. Texts are computed again from the registry on
 * a language change, so the registry has to stay alive as long as the retranslators can run.
 */
#include "ui/main_window/menus/filter_menu_entries.h"

#include "ui/dialogs/filters/filter_display_names.h"
#include "ui/main_window/menus/menu_action_helpers.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/icons/app_icons.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <array>
#include <string>

namespace velmor::ui {

namespace {

struct CategoryMenu {
    FilterCategory category;
    char const* object_name;
};

// The order here is both the order of the submenus and the index into
// FilterMenuEntries::category_menus: blur is row 1, so its submenu is category_menus[1]. A new row
// also needs the array size raised.
constexpr std::array<CategoryMenu, 8> category_menus = {{
    {FilterCategory::photo_looks, "filterPhotoLooksMenu"},
    {FilterCategory::blur, "filterBlurMenu"},
    {FilterCategory::sharpen, "filterSharpenMenu"},
    {FilterCategory::distort, "filterDistortMenu"},
    {FilterCategory::noise, "filterNoiseMenu"},
    {FilterCategory::pixelate, "filterPixelateMenu"},
    {FilterCategory::stylize, "filterStylizeMenu"},
    {FilterCategory::render, "filterRenderMenu"},
}};

// Text, icon, status tip and tool tip of an entry from the filter's name in
// the language in force.
void dress_filter_entry(QAction* action, FilterDefinition const& definition)
{
    // Text, icon and status tip share this one lookup. The icon letters therefore change with the
    // language, unlike those of the Image menu's adjustments.
    QString const name = filter_display_name(definition);
    action->setText(literal_mnemonic_text(name));
    action->setIcon(simple_icon(icon_code_from_text(name), menu_icon_tint));
    // A free function has no tr(), so the context is spelled out and must match the one the
    // translations are filed under. The name is put in after translation, which lets a language
    // move %1.
    action->setStatusTip(
        QCoreApplication::translate("velmor::ui::MainWindow", "Apply %1 to the active layer").arg(name));
    refresh_action_tooltip(action);
}

// The category's submenu, made in the order of `category_menus`; the Filter
// menu itself for a category without one.
QMenu* category_submenu(FilterMenuEntries const& made, FilterCategory category, QMenu& menu)
{
    // Reading `made` by the table's index is valid only once all submenus have been pushed.
    for (std::size_t index = 0; index < category_menus.size(); ++index) {
        if (category_menus[index].category == category) {
            return made.category_menus[index];
        }
    }
    return &menu;
}

} // namespace

FilterMenuEntries add_filter_menu_entries(QMenu& menu, FilterRegistry const& registry, FilterMenuHooks const& hooks)
{
    FilterMenuEntries made;
    for (CategoryMenu const& category : category_menus) {
        QMenu* submenu = menu.addMenu(filter_category_display_name(category.category));
        submenu->setObjectName(QString::fromLatin1(category.object_name));
        // Each hook may be left empty; calling an empty std::function would throw, hence the
        // tests.
        if (hooks.add_retranslator) {
            // The QPointer turns null when the action is destroyed, so a callback that outlives
            // the menu does nothing.
            QPointer<QAction> const guarded = submenu->menuAction();
            FilterCategory const value = category.category;
            hooks.add_retranslator([guarded, value] {
                if (guarded) {
                    guarded->setText(filter_category_display_name(value));
                }
            });
        }
        if (hooks.register_document_action) {
            hooks.register_document_action(submenu->menuAction());
        }
        made.category_menus.push_back(submenu);
    }

    for (FilterDefinition const& definition : registry.filters()) {
        QString const id = QString::fromStdString(definition.id);
        if (definition.catalog.adjustment_only) {
            continue;
        }
        QMenu* target = category_submenu(made, definition.catalog.category, menu);
        // Created without text; dress_filter_entry() sets it, and the same function serves later
        // language changes.
        QAction* action = target->addAction(QString());
        action->setObjectName(filter_action_object_name(id));
        action->setProperty("velmor.channelViewBlocked", true);
        dress_filter_entry(action, definition);
        if (hooks.add_retranslator) {
            QPointer<QAction> const guarded = action;
            // The callback keeps the registry's address and a copy of the id, not a reference to
            // the definition, and looks the filter up afresh. If the id is no longer found, the
            // entry keeps its last text.
            FilterRegistry const* source = &registry;
            std::string const key = definition.id;
            hooks.add_retranslator([guarded, source, key] {
                if (!guarded) {
                    return;
                }
                if (FilterDefinition const* found = source->find(key)) {
                    dress_filter_entry(guarded, *found);
                }
            });
        }
        if (hooks.apply) {
            // The function is copied because `hooks` belongs to the caller and may be gone when
            // the user picks the entry.
            auto apply = hooks.apply;
            connect_guarded_trigger(action, &menu, [apply, id](bool) { apply(id); }, hooks.report);
        }
        if (hooks.register_document_action) {
            hooks.register_document_action(action);
        }
        made.entries.push_back(action);
    }
    return made;
}

} // namespace velmor::ui
