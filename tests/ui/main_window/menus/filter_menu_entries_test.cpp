/*
 * Checks how a filter registry becomes a menu: add_filter_menu_entries takes a QMenu, a
 * FilterRegistry and a set of hooks, and the tests read back the submenus, the entries and the
 * calls that arrive through the hooks. One test fills the registry with the built-in filters,
 * another with hand-made definitions whose categories and flags probe where an entry lands. The
 * last test leaves menus aside and pins the text, shortcut and guarded-call helpers.
 */
#include "ui/main_window/menus/filter_menu_entries.h"
#include "ui/main_window/menus/menu_action_helpers.h"

#include "filters/engine/builtin_filter.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The apply function does nothing, so a test built on this sees only what the category and the
// adjustment_only flag do to the menu.
FilterDefinition plain_filter(std::string id, std::string name, FilterCategory category, bool adjustment_only)
{
    FilterDefinition definition;
    definition.id = std::move(id);
    definition.display_name = std::move(name);
    definition.apply = [](PixelBuffer&) {};
    definition.catalog.category = category;
    definition.catalog.adjustment_only = adjustment_only;
    return definition;
}

TEST(FilterMenuEntries, BuiltInsFillTheEightSubmenusAndLeaveAdjustmentsOut)
{
    velmor::test::test_application();
    FilterRegistry registry;
    register_builtin_filters(registry);
    QMenu menu;
    std::vector<QAction*> documents;
    std::vector<std::function<void()>> retranslators;
    QList<QString> applied;
    FilterMenuHooks hooks;
    // The hooks hold the local containers by reference, so triggering and retranslating must
    // happen before this test body ends.
    hooks.apply = [&](QString const& id) { applied.append(id); };
    hooks.register_document_action = [&](QAction* action) { documents.push_back(action); };
    hooks.add_retranslator = [&](std::function<void()> callback) { retranslators.push_back(std::move(callback)); };
    FilterMenuEntries const made = add_filter_menu_entries(menu, registry, hooks);

    ASSERT_EQ(made.category_menus.size(), 8u);
    EXPECT_EQ(made.category_menus[0]->objectName(), QStringLiteral("filterPhotoLooksMenu"));
    EXPECT_EQ(made.category_menus[0]->title(), QStringLiteral("Photo Looks"));
    EXPECT_EQ(made.category_menus[7]->objectName(), QStringLiteral("filterRenderMenu"));
    EXPECT_EQ(menu.actions().size(), 8) << "no built-in filter lands outside the submenus";
    EXPECT_EQ(made.category_menus[0]->actions().size(), 7);
    EXPECT_EQ(made.category_menus[1]->actions().size(), 6);
    // Submenus count as well as entries: both hooks are called eight times more than there are
    // entries.
    EXPECT_EQ(documents.size(), 8u + made.entries.size());
    EXPECT_EQ(retranslators.size(), 8u + made.entries.size());

    // The object name is made from the filter id with its dots turned into underscores.
    QAction* dust = menu.findChild<QAction*>(QStringLiteral("filterAction_velmor_filters_dust_and_scratches"));
    ASSERT_TRUE(dust);
    // In action text a single ampersand marks an access key, so a literal one is doubled; the
    // status tip is shown as it is and keeps one.
    EXPECT_EQ(dust->text(), QStringLiteral("Dust && Scratches"));
    EXPECT_EQ(dust->statusTip(), QStringLiteral("Apply Dust & Scratches to the active layer"));
    EXPECT_TRUE(dust->property("velmor.channelViewBlocked").toBool());
    EXPECT_TRUE(made.category_menus[4]->actions().contains(dust));
    for (char const* adjustment : {"invert", "grayscale", "desaturate", "threshold", "posterize"}) {
        // findChild looks through descendants at every depth, so an adjustment inside a submenu
        // would be found too.
        EXPECT_FALSE(menu.findChild<QAction*>(QStringLiteral("filterAction_velmor_filters_") + adjustment))
            << adjustment;
    }
    dust->trigger();
    EXPECT_EQ(applied, QList<QString>{QStringLiteral("velmor.filters.dust_and_scratches")});

    // Spoiling the text first proves that a retranslator sets it again.
    dust->setText(QStringLiteral("changed"));
    for (auto const& retranslate : retranslators) {
        retranslate();
    }
    EXPECT_EQ(dust->text(), QStringLiteral("Dust && Scratches"));
}

TEST(FilterMenuEntries, OtherCategoriesFollowTheSubmenusAndFailuresReachTheReport)
{
    velmor::test::test_application();
    FilterRegistry registry;
    registry.register_filter(plain_filter("test.other", "Zero", FilterCategory::other, false));
    registry.register_filter(plain_filter("test.adjustment_entry", "One", FilterCategory::adjustments, false));
    // The flag decides, not the category: this one gets no entry, while "One" above is in the
    // adjustments category without the flag and does get one.
    registry.register_filter(plain_filter("test.hidden", "Hidden", FilterCategory::blur, true));
    registry.register_filter(plain_filter("test.beyond", "Ten", static_cast<FilterCategory>(10), false));
    QMenu menu;
    QList<QString> reports;
    FilterMenuHooks hooks;
    // The other two hooks stay unset, which the builder has to accept. The exception must be
    // caught before it leaves trigger(), and its what() text becomes the report.
    hooks.apply = [](QString const&) { throw std::runtime_error("The filter could not run."); };
    hooks.report = [&](QString const& sentence) { reports.append(sentence); };
    FilterMenuEntries const made = add_filter_menu_entries(menu, registry, hooks);
    // Eight submenus plus three loose entries make 11, so the loose ones sit at 8, 9 and 10, in
    // the order registered above.
    ASSERT_EQ(menu.actions().size(), 11);
    EXPECT_EQ(menu.actions()[8]->text(), QStringLiteral("Zero"));
    EXPECT_EQ(menu.actions()[9]->text(), QStringLiteral("One"));
    EXPECT_EQ(menu.actions()[10]->text(), QStringLiteral("Ten"));
    EXPECT_EQ(made.entries.size(), 3u);
    for (QMenu* submenu : made.category_menus) {
        EXPECT_TRUE(submenu->actions().isEmpty());
    }
    made.entries.front()->trigger();
    EXPECT_EQ(reports, QList<QString>{QStringLiteral("The filter could not run.")});
}

TEST(MenuActionHelpers, CodesTextsAndZoomKeys)
{
    velmor::test::test_application(); // the platform's key bindings need it
    // The code is the first three characters in upper case. An ampersand counts as one of them,
    // and a shorter text gives a shorter code.
    EXPECT_EQ(icon_code_from_text(QStringLiteral("Dust & Scratches")), QStringLiteral("DUS"));
    EXPECT_EQ(icon_code_from_text(QStringLiteral("&Invert")), QStringLiteral("&IN"));
    EXPECT_EQ(icon_code_from_text(QStringLiteral("1x")), QStringLiteral("1X"));
    EXPECT_EQ(literal_mnemonic_text(QStringLiteral("A & B && C")), QStringLiteral("A && B &&&& C"));
    QList<QKeySequence> const zoom = zoom_in_default_keys();
    // Ctrl+= must appear once and last, whatever the platform's own zoom bindings already hold.
    EXPECT_EQ(zoom.count(QKeySequence(Qt::CTRL | Qt::Key_Equal)), 1);
    EXPECT_EQ(zoom.back(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_TRUE(zoom.contains(QKeySequence(Qt::CTRL | Qt::Key_Plus)));

    QList<QString> reports;
    // An int is not a std::exception and has no text to pass on, so the fixed sentence is
    // reported. The second call returns normally and must add nothing.
    run_guarded([] { throw 7; }, [&](QString const& sentence) { reports.append(sentence); });
    run_guarded([] {}, [&](QString const& sentence) { reports.append(sentence); });
    EXPECT_EQ(reports, QList<QString>{QStringLiteral("The command failed unexpectedly.")});
}

} // namespace
