/*
 * Drives the shortcut editor page through its widgets: it clicks chips, sends keys to the capture
 * field and reads back the rows. The fixture builds menus, registers commands, applies their
 * shortcuts and then creates the panel over that registry. Edits go only into the panel's staged
 * overrides, and the rows show how these would resolve; commit() is what passes them to the
 * actions and the settings. The outcome of a capture is handled later by the event loop, so the
 * tests call qWait(0) between a key or click and the check of its effect.
 */
#include "ui/shell/hotkeys/hotkey_editor_panel.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/hotkeys/hotkey_capture_edit.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace velmor::ui;

// The portable format reads "Ctrl+S" the same way on every platform and in every language.
QList<QKeySequence> keys(QStringList const& texts)
{
    QList<QKeySequence> list;
    for (QString const& text : texts) {
        list.append(QKeySequence::fromString(text, QKeySequence::PortableText));
    }
    return list;
}

// A small window's worth of commands: menus with a submenu, commands with
// several shortcuts, and tool commands outside the menus, one of which loses
// its default to a menu command.
class HotkeyPanel : public ::testing::Test {
protected:
    // The application must exist before any widget is made, and cleared settings keep the
    // shortcuts stored by one test from showing up in the next.
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }

    // Overrides passed in are written to the settings before the real registry is created, so they
    // arrive the way a user's saved shortcuts would. An entry with an empty list is stored too and
    // means that the command has no shortcut.
    void build(HotkeyOverrides stored = {})
    {
        if (!stored.isEmpty()) {
            HotkeyRegistry seed;
            seed.persist_overrides();
            QSettings settings = app_settings();
            for (auto entry = stored.constBegin(); entry != stored.constEnd(); ++entry) {
                settings.setValue("hotkeys/" + entry.key(), hotkey_shortcuts_to_storage(entry.value()));
            }
        }
        menu_bar = std::make_unique<QMenuBar>();
        QMenu* file = menu_bar->addMenu("&File");
        QMenu* edit = menu_bar->addMenu("&Edit");
        QMenu* image = menu_bar->addMenu("&Image");
        QMenu* adjustments = image->addMenu("&Adjustments");
        registry = std::make_unique<HotkeyRegistry>();
        auto add = [&](QMenu* menu, QString const& text, QString const& id, QStringList const& defaults,
                       QString const& category = {}) {
            // Commands without a menu get the menu bar as parent, which owns them without listing
            // them. The panel then has to place them by their category.
            QAction* action = menu != nullptr ? menu->addAction(text) : new QAction(text, menu_bar.get());
            registry->register_command(action, id, keys(defaults), category);
            return action;
        };
        open_action = add(file, "&Open...", "file.open", {"Ctrl+O"});
        file->addSeparator();
        save_action = add(file, "&Save", "file.save", {"Ctrl+S"});
        add(edit, "&Multi", "edit.multi", {"A", "B", "C"});
        add(adjustments, QString::fromUtf8("&Levels\u2026"), "image.levels", {"Ctrl+L"});
        add(nullptr, "Brush", "tool.brush", {"B"}, "tools");
        add(nullptr, "Eraser", "tool.eraser", {"E"}, "tools");
        add(nullptr, "Swap", "color.swap", {"X"}, "mystery");
        // The actions carry their shortcuts before the panel exists, so a test can tell a staged
        // change from an applied one.
        registry->apply_to_actions();
        panel = std::make_unique<HotkeyEditorPanel>(*registry, menu_bar.get());
    }

    template <typename T = QWidget>
    T* find(QString const& name) const
    {
        return panel->findChild<T*>(name);
    }

    // Clicking a chip puts the capture field in place at once, so it can be looked up right after
    // the click. ASSERT macros need a function returning void, hence the EXPECT with an explicit
    // null return.
    HotkeyCaptureEdit* capture(QString const& chip)
    {
        auto* button = find<QPushButton>(chip);
        EXPECT_NE(button, nullptr) << chip.toStdString();
        if (button == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return find<HotkeyCaptureEdit>("hotkeyCaptureEdit");
    }

    // Chips are numbered from 0 without gaps, so the first missing number ends the list. A command
    // with no shortcuts gives an empty list.
    QStringList chip_texts(QString const& id) const
    {
        QStringList texts;
        for (int i = 0;; ++i) {
            auto* chip = find<QPushButton>(QStringLiteral("hotkeyChip.%1.%2").arg(id).arg(i));
            if (chip == nullptr) {
                return texts;
            }
            texts << chip->text();
        }
    }

    // Shown once the page is: the page itself is never put on screen here.
    bool shown(QWidget const* widget) const { return widget->isVisibleTo(panel.get()); }

    // Gives an empty string both for a missing label and for a hidden one, so the tests see only
    // what the user would.
    QString note(QString const& id) const
    {
        auto* label = find<QLabel>("hotkeyRowNote." + id);
        return label != nullptr && shown(label) ? label->text() : QString();
    }

    // Members are destroyed in reverse order: the panel goes before the registry it refers to, and
    // the menu bar, which owns the actions, goes last.
    std::unique_ptr<QMenuBar> menu_bar;
    std::unique_ptr<HotkeyRegistry> registry;
    std::unique_ptr<HotkeyEditorPanel> panel;
    QAction* open_action = nullptr;
    QAction* save_action = nullptr;
};

TEST_F(HotkeyPanel, ListsCommandsTheWayTheMenusShowThem)
{
    build();
    EXPECT_EQ(panel->objectName(), "hotkeyEditorPanel");
    for (char const* name : {"hotkeySearchEdit", "hotkeyResetAllButton", "hotkeyRow.file.open", "hotkeyRow.tool.brush",
             "hotkeyChip.edit.multi.2", "hotkeyRowReset.file.save"}) {
        EXPECT_NE(find(name), nullptr) << name;
    }
    struct Expected {
        char const* id;
        char const* label;
        char const* heading;
    };
    // Labels lose their mnemonic marks and trailing dots, and a submenu becomes a prefix, while
    // the top menu is the heading. The unknown category "mystery" ends up under "Other".
    Expected const expected[] = {
        {"file.open", "Open", "File"},
        {"file.save", "Save", "File"},
        {"edit.multi", "Multi", "Edit"},
        {"image.levels", "Adjustments \u203A Levels", "Image"},
        {"tool.brush", "Brush", "Tools"},
        {"tool.eraser", "Eraser", "Tools"},
        {"color.swap", "Swap", "Other"},
    };
    auto const& rows = panel->rows();
    ASSERT_EQ(rows.size(), std::size(expected) + 5); // and the five built-in rows
    QFrame* previous_panel = nullptr;
    int panels = 0;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_NE(rows[i].command, nullptr);
        EXPECT_EQ(rows[i].command->id, expected[i].id);
        EXPECT_EQ(rows[i].label, QString::fromUtf8(expected[i].label));
        EXPECT_TRUE(rows[i].search_text.contains(QString::fromUtf8(expected[i].heading).toLower()));
        // Rows under one heading share a panel and stand next to each other, so counting changes
        // of the pointer counts the headings.
        panels += rows[i].panel != previous_panel;
        previous_panel = rows[i].panel;
    }
    EXPECT_EQ(panels, 5); // File, Edit, Image, Tools, Other
    // The built-in rows have no command, so code that walks the rows has to test the pointer
    // before using it.
    EXPECT_EQ(rows.back().command, nullptr);

    // The later default loses, with a note naming the holder.
    EXPECT_EQ(chip_texts("edit.multi"), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(chip_texts("tool.brush").isEmpty());
    // Multi is registered before Brush and both want B by default, so the earlier command keeps
    // it.
    EXPECT_EQ(note("tool.brush"), "B is assigned to Multi.");
    EXPECT_NE(find("hotkeyAssignChip.tool.brush"), nullptr);
    EXPECT_FALSE(shown(find("hotkeyRowReset.file.open")));
}

TEST_F(HotkeyPanel, CapturingAKeyTakesTheChipsPlace)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.edit.multi.1");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(shown(find("hotkeyChip.edit.multi.0")));
    // A replaces B at position 1, which would give A, A, C. The repeated key is dropped, leaving
    // A, C.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(panel->staged_overrides().isEmpty()); // the outcome waits for the event loop
    QTest::qWait(0);
    EXPECT_EQ(panel->staged_overrides().value("edit.multi"), keys({"A", "C"}));
    EXPECT_EQ(chip_texts("edit.multi"), (QStringList{"A", "C"}));
    auto const& rows = panel->rows();
    auto const multi = std::find_if(rows.begin(), rows.end(), [](auto const& row) { return row.command && row.command->id == "edit.multi"; });
    ASSERT_NE(multi, rows.end());
    EXPECT_TRUE(multi->name_label->text().contains("&#9679;")); // marked as changed
    EXPECT_TRUE(shown(find("hotkeyRowReset.edit.multi")));
    EXPECT_EQ(find("hotkeyCaptureEdit"), nullptr);
    // Brush no longer loses B.
    EXPECT_EQ(chip_texts("tool.brush"), QStringList{"B"});

    // Staging a list equal to the defaults drops the override again.
    QTest::keyClick(capture("hotkeyChip.tool.eraser.0"), Qt::Key_F);
    QTest::qWait(0);
    EXPECT_EQ(panel->staged_overrides().value("tool.eraser"), keys({"F"}));
    QTest::keyClick(capture("hotkeyChip.tool.eraser.0"), Qt::Key_E);
    QTest::qWait(0);
    EXPECT_FALSE(panel->staged_overrides().contains("tool.eraser"));
    EXPECT_FALSE(shown(find("hotkeyRowReset.tool.eraser")));
}

TEST_F(HotkeyPanel, ReservedKeysKeepCapturing)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.file.open.0");
    ASSERT_NE(edit, nullptr);
    // These keys are refused without a modifier, and the field stays open so that the user can try
    // another one.
    for (Qt::Key key : {Qt::Key_5, Qt::Key_Space, Qt::Key_Return, Qt::Key_Left, Qt::Key_Tab}) {
        QTest::keyClick(edit, key);
        EXPECT_EQ(edit->text(), "Reserved for canvas and dialog use");
        EXPECT_FALSE(edit->finished());
    }
    QTest::keyClick(edit, Qt::Key_Shift); // a modifier alone is ignored
    // Only the plain keys clear or cancel. With these modifiers Backspace and Escape do neither,
    // and the capture goes on.
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(edit->finished());
    // The message goes after 1.2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text().isEmpty(); }, 2000));
    QTest::qWait(0);
    EXPECT_TRUE(panel->staged_overrides().isEmpty());
}

TEST_F(HotkeyPanel, ShiftAndControlDigitsAreCaptured)
{
    build();
    struct Case {
        Qt::KeyboardModifiers modifiers;
        char const* expected;
    };
    for (Case const& c : {Case{Qt::ShiftModifier, "Shift+5"}, Case{Qt::ControlModifier, "Ctrl+5"},
             Case{Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Backspace"}}) {
        // Each round replaces the single shortcut staged by the one before, so chip 0 exists every
        // time and the expected list has one entry.
        HotkeyCaptureEdit* edit = capture("hotkeyChip.file.open.0");
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, QString(c.expected).endsWith("5") ? Qt::Key_5 : Qt::Key_Backspace, c.modifiers);
        EXPECT_TRUE(edit->finished());
        QTest::qWait(0);
        EXPECT_EQ(panel->staged_overrides().value("file.open"), keys({c.expected})) << c.expected;
    }
}

TEST_F(HotkeyPanel, EscapeAndFocusLossCancelBackspaceClears)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.edit.multi.0");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(chip_texts("edit.multi"), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(shown(find("hotkeyChip.edit.multi.0")));

    edit = capture("hotkeyChip.edit.multi.0");
    // The page is not on screen and would not get real focus changes, so the event is sent by
    // hand.
    QFocusEvent focus_out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &focus_out);
    QTest::qWait(0);
    EXPECT_TRUE(panel->staged_overrides().isEmpty());
    EXPECT_EQ(find("hotkeyCaptureEdit"), nullptr);

    // Backspace removes the chip; on the last one the row offers "Click to
    // assign" and the empty list stays staged, since the defaults are not empty.
    edit = capture("hotkeyChip.file.save.0");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::qWait(0);
    ASSERT_TRUE(panel->staged_overrides().contains("file.save"));
    EXPECT_TRUE(panel->staged_overrides().value("file.save").isEmpty());
    auto* assign = find<QPushButton>("hotkeyAssignChip.file.save");
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->text(), "Click to assign");
    // The assign chip stands for no existing shortcut, so the captured key becomes the whole list.
    QTest::keyClick(capture("hotkeyAssignChip.file.save"), Qt::Key_J, Qt::ControlModifier);
    QTest::qWait(0);
    EXPECT_EQ(panel->staged_overrides().value("file.save"), keys({"Ctrl+J"}));

    // The row's reset brings the defaults back.
    QTest::mouseClick(find<QToolButton>("hotkeyRowReset.file.save"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_FALSE(panel->staged_overrides().contains("file.save"));
    EXPECT_EQ(chip_texts("file.save"), QStringList{"Ctrl+S"});
}

TEST_F(HotkeyPanel, ConflictBannerOffersToMoveTheShortcut)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.file.open.0");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(0);
    auto* banner = find<QFrame>("hotkeyConflictBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->findChild<QLabel*>()->text(), "Ctrl+S is already used by Save.");
    // Nothing is staged while the question is open, so cancelling has nothing to undo.
    EXPECT_TRUE(panel->staged_overrides().isEmpty());

    QTest::mouseClick(find<QPushButton>("hotkeyConflictCancelButton"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(find("hotkeyConflictBanner"), nullptr);
    EXPECT_TRUE(panel->staged_overrides().isEmpty());

    edit = capture("hotkeyChip.file.open.0");
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(0);
    auto* use_here = find<QPushButton>("hotkeyConflictAssignButton");
    ASSERT_NE(use_here, nullptr);
    EXPECT_EQ(use_here->text(), "Use here instead");
    QTest::mouseClick(use_here, Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(panel->staged_overrides().value("file.open"), keys({"Ctrl+S"}));
    EXPECT_FALSE(panel->staged_overrides().contains("file.save")); // held it by default: left alone
    EXPECT_EQ(chip_texts("file.open"), QStringList{"Ctrl+S"});
    // Save loses its key only when the shortcuts are resolved: a staged override on Open beats a
    // default. That is why Save needs no override of its own.
    EXPECT_TRUE(chip_texts("file.save").isEmpty());
    EXPECT_EQ(note("file.save"), "Ctrl+S is assigned to Open.");
    EXPECT_EQ(find("hotkeyConflictBanner"), nullptr);
}

// The brush only wanted B: it never held it, so it is no owner to ask.
TEST_F(HotkeyPanel, ASequenceOthersOnlyWantedNeedsNoBanner)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.edit.multi.0");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_B);
    QTest::qWait(0);
    EXPECT_EQ(find("hotkeyConflictBanner"), nullptr);
    // B takes the place of A at position 0, and the B already in the list is dropped, so B, B, C
    // becomes B, C.
    EXPECT_EQ(panel->staged_overrides().value("edit.multi"), keys({"B", "C"}));

    // Backspace on the brush's "Click to assign" stages an explicit empty
    // list, since its defaults are not empty; the eraser's reset would not.
    QTest::keyClick(capture("hotkeyAssignChip.tool.brush"), Qt::Key_Backspace);
    QTest::qWait(0);
    ASSERT_TRUE(panel->staged_overrides().contains("tool.brush"));
    EXPECT_TRUE(panel->staged_overrides().value("tool.brush").isEmpty());
    EXPECT_TRUE(chip_texts("tool.brush").isEmpty());
    EXPECT_EQ(note("tool.brush"), ""); // it asks for nothing now

    // A reset removes even an empty staged list: the brush asks for B again,
    // and loses it again to Multi's staged override.
    QTest::mouseClick(find<QToolButton>("hotkeyRowReset.tool.brush"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_FALSE(panel->staged_overrides().contains("tool.brush"));
    EXPECT_EQ(note("tool.brush"), "B is assigned to Multi.");
}

// The brush asks for B by default and loses it to the earlier "Multi". Taking
// B back makes the brush's list its defaults again, which stages nothing for
// it: the earlier default owner has to give B up, or the move would be lost.
TEST_F(HotkeyPanel, UseHereRestoringTheDefaultsTakesTheSequenceFromTheEarlierOwner)
{
    build();
    ASSERT_TRUE(chip_texts("tool.brush").isEmpty());
    HotkeyCaptureEdit* edit = capture("hotkeyAssignChip.tool.brush");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_B);
    QTest::qWait(0);
    auto* banner = find<QFrame>("hotkeyConflictBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->findChild<QLabel*>()->text(), "B is already used by Multi.");
    QTest::mouseClick(find<QPushButton>("hotkeyConflictAssignButton"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_FALSE(panel->staged_overrides().contains("tool.brush")); // its defaults
    // Both commands would have B as a default, and the earlier one would win again. Multi
    // therefore needs an explicit list without B, unlike Save in the banner test, which lost to an
    // override.
    EXPECT_EQ(panel->staged_overrides().value("edit.multi"), keys({"A", "C"}));
    EXPECT_EQ(chip_texts("tool.brush"), QStringList{"B"});
    EXPECT_EQ(chip_texts("edit.multi"), (QStringList{"A", "C"}));

    panel->commit();
    EXPECT_EQ(registry->find_command("tool.brush")->action->shortcuts(), keys({"B"}));
    // Several shortcuts are stored as one string with a line break between them.
    EXPECT_EQ(app_settings().value("hotkeys/edit.multi").toString(), "A\nC");
    // A command that is back at its defaults leaves no key in the settings.
    EXPECT_FALSE(app_settings().contains("hotkeys/tool.brush"));
}

TEST_F(HotkeyPanel, NothingAppliesBeforeCommit)
{
    build();
    HotkeyCaptureEdit* edit = capture("hotkeyChip.file.open.0");
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    QTest::qWait(0);
    EXPECT_EQ(open_action->shortcuts(), keys({"Ctrl+O"}));
    // The registry is untouched as well, so dropping the panel is enough to discard the edits.
    EXPECT_TRUE(registry->overrides().isEmpty());
    EXPECT_FALSE(app_settings().contains("hotkeys/file.open"));

    panel->commit();
    EXPECT_EQ(open_action->shortcuts(), keys({"Ctrl+K"}));
    EXPECT_EQ(app_settings().value("hotkeys/file.open").toString(), "Ctrl+K");
}

TEST_F(HotkeyPanel, ResetAllThenCommitClearsTheStoredShortcuts)
{
    // The empty list for the eraser counts as an override, so two are loaded.
    build({{"file.save", keys({"Ctrl+Alt+S"})}, {"tool.eraser", {}}});
    EXPECT_EQ(save_action->shortcuts(), keys({"Ctrl+Alt+S"}));
    EXPECT_EQ(panel->staged_overrides().size(), 2);
    QTest::mouseClick(find<QPushButton>("hotkeyResetAllButton"), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_TRUE(panel->staged_overrides().isEmpty());
    EXPECT_EQ(save_action->shortcuts(), keys({"Ctrl+Alt+S"})); // a Cancel here would keep everything

    panel->commit();
    QSettings settings = app_settings();
    settings.beginGroup("hotkeys");
    // Commit has to delete the old entries and not just write the current ones, or the shortcuts
    // would come back at the next start.
    EXPECT_TRUE(settings.childKeys().isEmpty());
    EXPECT_EQ(save_action->shortcuts(), keys({"Ctrl+S"}));
}

TEST_F(HotkeyPanel, SearchMatchesLabelsHeadingsAndShortcuts)
{
    build();
    auto* search = find<QLineEdit>("hotkeySearchEdit");
    auto row_shown = [&](QString const& id) { return shown(find("hotkeyRow." + id)); };

    // The text is trimmed and compared without regard to case, and here it matches a shortcut and
    // not a label.
    search->setText("  CTRL+S ");
    EXPECT_TRUE(row_shown("file.save"));
    EXPECT_FALSE(row_shown("file.open"));
    // A heading's panel is hidden along with its last matching row, so no empty sections remain.
    EXPECT_TRUE(find("hotkeyRow.file.save")->parentWidget()->isVisibleTo(panel.get()));
    EXPECT_FALSE(find("hotkeyRow.tool.brush")->parentWidget()->isVisibleTo(panel.get()));

    search->setText("space");
    // The five built-in rows stand at the end, so this is the first of them. They can be searched
    // although they have no command.
    QWidget* pan_row = panel->rows()[panel->rows().size() - 5].widget;
    EXPECT_TRUE(shown(pan_row));
    EXPECT_FALSE(row_shown("file.save"));

    // Neither label contains this word; the rows match through their heading.
    search->setText("tools");
    EXPECT_TRUE(row_shown("tool.brush"));
    EXPECT_TRUE(row_shown("tool.eraser"));
    EXPECT_FALSE(row_shown("color.swap"));

    search->clear();
    // An empty search brings back every row, the built-in ones included.
    for (auto const& row : panel->rows()) {
        EXPECT_TRUE(shown(row.widget));
    }
}

} // namespace
