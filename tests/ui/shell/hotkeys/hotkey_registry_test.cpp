#include "ui/shell/hotkeys/hotkey_registry.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor::ui;

QList<QKeySequence> sequences_of(QStringList const& texts)
{
    QList<QKeySequence> list;
    for (QString const& text : texts) {
        list.append(QKeySequence::fromString(text, QKeySequence::PortableText));
    }
    return list;
}

HotkeyCommand command(QString id, QStringList defaults)
{
    return {std::move(id), {}, nullptr, sequences_of(defaults)};
}

class HotkeyRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }

    QAction* action(QString const& text)
    {
        actions.push_back(std::make_unique<QAction>(text));
        return actions.back().get();
    }

    std::vector<std::unique_ptr<QAction>> actions;
};

TEST_F(HotkeyRegistryTest, OverridesBeatDefaultsAndEarlierCommandsWin)
{
    std::vector<HotkeyCommand> const commands = {
        command("file.open", {"Ctrl+O"}),
        command("file.save", {"Ctrl+S"}),
        command("file.save_as", {"Ctrl+S", "Ctrl+Shift+S"}),
        command("edit.fill", {"Shift+F5"}),
    };
    // Later default loses to the earlier one.
    HotkeyResolution plain = resolve_hotkey_assignments(commands, {});
    EXPECT_EQ(plain.effective.value("file.save_as"), sequences_of({"Ctrl+Shift+S"}));
    ASSERT_EQ(plain.conflicts.size(), 1u);
    EXPECT_EQ(plain.conflicts[0].command_id, "file.save_as");
    EXPECT_EQ(plain.conflicts[0].owner_id, "file.save");

    // An override takes a sequence from an earlier command's defaults; an
    // empty override leaves the command without shortcuts; a repeat inside
    // one list is a conflict with itself.
    HotkeyOverrides const overrides = {
        {"edit.fill", sequences_of({"Ctrl+O", "Ctrl+O"})},
        {"file.save", {}},
    };
    HotkeyResolution const resolved = resolve_hotkey_assignments(commands, overrides);
    EXPECT_EQ(resolved.effective.value("edit.fill"), sequences_of({"Ctrl+O"}));
    EXPECT_TRUE(resolved.effective.contains("file.open"));
    EXPECT_TRUE(resolved.effective.value("file.open").isEmpty());
    EXPECT_TRUE(resolved.effective.value("file.save").isEmpty());
    EXPECT_EQ(resolved.effective.value("file.save_as"), sequences_of({"Ctrl+S", "Ctrl+Shift+S"}));
    ASSERT_EQ(resolved.conflicts.size(), 2u);
    EXPECT_EQ(resolved.conflicts[0].command_id, "edit.fill");
    EXPECT_EQ(resolved.conflicts[0].owner_id, "edit.fill");
    EXPECT_EQ(resolved.conflicts[1].command_id, "file.open");
    EXPECT_EQ(resolved.conflicts[1].owner_id, "edit.fill");
}

TEST_F(HotkeyRegistryTest, StorageTextAndEquivalence)
{
    EXPECT_EQ(hotkey_shortcuts_to_storage(sequences_of({"Ctrl+S", "", "Shift+F5"})), "Ctrl+S\nShift+F5");
    EXPECT_EQ(hotkey_shortcuts_to_storage({}), "");
    EXPECT_EQ(hotkey_shortcuts_from_storage("\n  Ctrl+S  \n\nCtrl+S\nCtrl+Nonsense\nShift+F5\n"), sequences_of({"Ctrl+S", "Shift+F5"}));
    EXPECT_TRUE(hotkey_shortcuts_from_storage("").isEmpty());

    EXPECT_TRUE(hotkey_shortcut_lists_equivalent(sequences_of({"Ctrl+A", "Ctrl+B"}), sequences_of({"Ctrl+B", "", "Ctrl+A"})));
    EXPECT_FALSE(hotkey_shortcut_lists_equivalent(sequences_of({"Ctrl+A", "Ctrl+A"}), sequences_of({"Ctrl+A"})));
    EXPECT_FALSE(hotkey_shortcut_lists_equivalent(sequences_of({"Ctrl+A"}), {}));
}

TEST_F(HotkeyRegistryTest, AppliesPersistsAndReloadsOverrides)
{
    QAction* save = action("&Save");
    QAction* fill = action("&Fill...");
    HotkeyRegistry registry;
    registry.register_command(save, "file.save", sequences_of({"Ctrl+S", ""}));
    registry.register_command(fill, "edit.fill", sequences_of({"Shift+F5"}));
    registry.register_command(nullptr, "ignored", sequences_of({"Ctrl+Q"}));
    registry.register_command(save, "", sequences_of({"Ctrl+Q"}));
    ASSERT_EQ(registry.commands().size(), 2u);
    EXPECT_EQ(registry.find_command("file.save")->default_shortcuts, sequences_of({"Ctrl+S"}));
    EXPECT_EQ(registry.find_command("nope"), nullptr);

    registry.apply_to_actions();
    EXPECT_EQ(save->shortcuts(), sequences_of({"Ctrl+S"}));
    EXPECT_EQ(save->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(save->toolTip(), "Save (" + QKeySequence("Ctrl+S").toString(QKeySequence::NativeText) + ")");

    registry.apply_overrides({
        {"file.save", sequences_of({"Ctrl+Alt+S"})},
        {"edit.fill", sequences_of({"Shift+F5"})}, // restates the defaults: dropped
        {"gone.command", sequences_of({"Ctrl+G"})},
    });
    EXPECT_EQ(save->shortcuts(), sequences_of({"Ctrl+Alt+S"}));
    QSettings settings = app_settings();
    settings.beginGroup("hotkeys");
    EXPECT_EQ(settings.childKeys(), QStringList{"file.save"});
    EXPECT_EQ(settings.value("file.save").toString(), "Ctrl+Alt+S");
    settings.endGroup();

    registry.apply_overrides({{"edit.fill", {}}});
    EXPECT_TRUE(fill->shortcuts().isEmpty());
    EXPECT_EQ(fill->toolTip(), "Fill...");
    EXPECT_EQ(save->shortcuts(), sequences_of({"Ctrl+S"}));

    // A restart reads the empty override back as "no shortcut".
    HotkeyRegistry restarted;
    ASSERT_TRUE(restarted.overrides().contains("edit.fill"));
    EXPECT_TRUE(restarted.overrides().value("edit.fill").isEmpty());
    EXPECT_FALSE(restarted.overrides().contains("file.save"));
}

TEST_F(HotkeyRegistryTest, CleanActionTextAndTooltips)
{
    struct Case {
        char const* text;
        char const* clean;
    };
    Case const cases[] = {
        {"&Open...", "Open..."}, {"Save && &Close", "Save & Close"}, {"&&", "&"}, {" & & ", ""}, {"End&", "End"},
        {"  Levels  ", "Levels"},
        // A Japanese text's access-key suffix keeps its letter, as any text does.
        {"\xe9\x96\x8b\xe3\x81\x8f(&O)...", "\xe9\x96\x8b\xe3\x81\x8f(O)..."}, {"Layer (&N)", "Layer (N)"},
        {"Save (&&A)", "Save (&A)"},
    };
    for (Case const& c : cases) {
        QAction a(c.text);
        EXPECT_EQ(clean_action_text(&a), c.clean) << c.text;
    }
    EXPECT_EQ(clean_action_text(nullptr), "");
    EXPECT_EQ(action_shortcut_text(nullptr), "");

    QAction two("&Zoom In");
    two.setShortcuts(sequences_of({"Ctrl+=", "Ctrl++"}));
    EXPECT_EQ(action_shortcut_text(&two), QKeySequence("Ctrl+=").toString(QKeySequence::NativeText) + ", "
            + QKeySequence("Ctrl++").toString(QKeySequence::NativeText));

    QAction separator;
    separator.setSeparator(true);
    separator.setToolTip("kept");
    refresh_action_tooltip(&separator);
    EXPECT_EQ(separator.toolTip(), "kept");
    refresh_action_tooltip(nullptr);
}

} // namespace
