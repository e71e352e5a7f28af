/*
 * Drives the main window's menu bar from outside: entries are found by object name, by position or
 * through the hotkey registry, then triggered, and the result is read from the undo stack, the
 * history list, the status bar and the layer pixels. The tests share one window, so undo depth is
 * compared with a count taken just before the command, and toggles and the language are put back
 * afterwards. Commands that open a modal dialog block inside trigger(), which is why whatever
 * answers the dialog is always armed first. Plug-in entries outlive the test that registered them,
 * so the order of the tests matters there.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/legacy_plugin_files.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/canvas/canvas_widget.h"
#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_menu.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace velmor;
using namespace velmor::ui;

using test::pe_header;

// One window for the suite; each test leaves it with one document.
class MenuBar : public test::WindowSuite<MenuBar> {
protected:
    // ASSERT_* needs a void function, so a missing name is recorded with EXPECT and null still
    // goes back to the caller.
    static QAction* action(char const* name)
    {
        auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Menus are addressed by position, since only the filter menu has an object name: 6 is Filter
    // and 9 is Window. The first test pins that order.
    static QMenu* menu(int index) { return window->menuBar()->actions().value(index)->menu(); }
    // An unknown id gives an empty list, which would equal the expectation for a command without
    // default keys. The EXPECT_TRUE on the lookup is what still fails the test then.
    static QList<QKeySequence> defaults(char const* id)
    {
        HotkeyCommand const* command = window->hotkey_registry().find_command(QString::fromLatin1(id));
        EXPECT_TRUE(command) << id;
        return command ? command->default_shortcuts : QList<QKeySequence>{};
    }
    static QList<QKeySequence> keys(std::initializer_list<char const*> texts)
    {
        QList<QKeySequence> list;
        for (char const* text : texts) {
            // PortableText reads "Ctrl+Alt+I" the same way on each platform and in each interface
            // language, unlike NativeText.
            list.append(QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText));
        }
        return list;
    }
};

TEST_F(MenuBar, ElevenMenusInOrderWithoutIconsAndOnlyTheFilterMenuNamed)
{
    QStringList titles;
    for (QAction* entry : window->menuBar()->actions()) {
        titles.append(entry->text());
    }
    // Comparing the whole list fixes the count, the order and the mnemonic letters together, so a
    // moved ampersand fails as well.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Image", "&Layer", "T&ype", "&Select", "Fil&ter", "&Plugins",
                          "&View", "&Window", "&Help"}));
    for (int index = 0; index < titles.size(); ++index) {
        // A null QString equals an empty one, so an unnamed menu matches QString().
        EXPECT_EQ(menu(index)->objectName(), index == 6 ? QStringLiteral("filterMenu") : QString()) << index;
    }
    // A std::function, because the lambda calls itself to descend into submenus and a plain auto
    // lambda can't refer to its own name.
    std::function<void(QMenu*)> check_icons = [&](QMenu* of) {
        for (QAction* entry : of->actions()) {
            EXPECT_FALSE(entry->isIconVisibleInMenu()) << entry->text().toStdString();
            if (entry->menu()) {
                check_icons(entry->menu());
            }
        }
    };
    for (int index = 0; index < titles.size(); ++index) {
        check_icons(menu(index));
    }
    // The icon is hidden in the menus by a flag, not removed: the action still owns one.
    EXPECT_FALSE(action("imageSizeAction")->icon().isNull());
    // ASSERT, because front() on the next line needs an entry.
    ASSERT_EQ(menu(4)->actions().size(), 1) << "the Type menu holds the Type tool only";
    // The action carries its tool as the integer value of the CanvasTool enum in data().
    EXPECT_EQ(menu(4)->actions().front()->data().toInt(), static_cast<int>(CanvasTool::Type));
    QList<QAction*> const window_entries = menu(9)->actions();
    // At least two entries are needed before size() - 2 is a valid index.
    ASSERT_GE(window_entries.size(), 2);
    EXPECT_EQ(window_entries[window_entries.size() - 2]->text(), QStringLiteral("Tool Palette"));
    EXPECT_EQ(window_entries.back()->text(), QStringLiteral("Options"));
    // With the default text heuristic, Qt on macOS may move an entry called Options into the
    // application menu. NoRole keeps it in the Window menu.
    EXPECT_EQ(window_entries.back()->menuRole(), QAction::NoRole);
    // The five selection commands are one object in Edit and Select.
    for (char const* shared : {"editSelectAllAction", "editDeselectAction", "selectReselectAction",
             "selectInverseAction", "editStrokeSelectionAction"}) {
        QAction* object = action(shared);
        // contains() compares pointers, so a second action with the same text in the Select menu
        // would not pass.
        EXPECT_TRUE(menu(1)->actions().contains(object)) << shared;
        EXPECT_TRUE(menu(5)->actions().contains(object)) << shared;
    }
}

TEST_F(MenuBar, CommandsCarryTheirIdsAndDefaultKeysAndTheFirstRegistrationKeepsAKey)
{
    struct Case {
        char const* id;
        // List equality depends on order, so the first key here must also be the first default:
        // Backspace comes before Del for layer.clear.
        QList<QKeySequence> keys;
    };
    Case const cases[] = {
        {"image.size", keys({"Ctrl+Alt+I"})},
        {"layer.clear", keys({"Backspace", "Del"})},
        {"layer.mask_overlay", {QKeySequence(Qt::Key_Backslash)}},
        {"layer.edit_mask", {QKeySequence(Qt::CTRL | Qt::Key_Backslash)}},
        {"image.crop_to_selection", keys({"C"})},
        {"velmor.filters.invert", keys({"Ctrl+I"})},
        {"velmor.filters.posterize", {}},
        {"edit.undo", keys({"Ctrl+Z", "Ctrl+Alt+Z"})},
        {"edit.redo", keys({"Ctrl+Shift+Z", "Ctrl+Y"})},
        {"select.quick_mask", keys({"Q"})},
        {"file.preferences", keys({"Ctrl+,"})},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(defaults(c.id), c.keys) << c.id;
    }
    // The sequence is counted, not just looked up, so Ctrl+= listed twice among the defaults fails
    // too.
    QList<QKeySequence> const zoom = defaults("view.zoom_in");
    EXPECT_EQ(zoom.count(QKeySequence(Qt::CTRL | Qt::Key_Equal)), 1);
    EXPECT_TRUE(zoom.contains(QKeySequence(Qt::CTRL | Qt::Key_Plus)));
    // The registry must hold the very action that the menu shows; otherwise a changed shortcut
    // would land on an object nobody sees.
    EXPECT_EQ(window->hotkey_registry().find_command("image.size")->action, action("imageSizeAction"));
    // An id that was not registered is answered with null, not with an empty command.
    EXPECT_EQ(window->hotkey_registry().find_command("layer.link_mask"), nullptr);

    // The File, Edit, Selection and Layer commands are the first 62.
    std::vector<HotkeyCommand> const& commands = window->hotkey_registry().commands();
    // ASSERT, because the checks below index up to 61.
    ASSERT_GE(commands.size(), 62u);
    // Spot checks at fixed places: edit.undo stands at 15, select.all at 24 and layer.new at 36,
    // so a command inserted in an earlier group shifts these and fails. The loop after them looks
    // at the prefix alone.
    EXPECT_EQ(commands[0].id, QStringLiteral("file.import_scanner"));
    EXPECT_EQ(commands[4].id, QStringLiteral("file.new"));
    EXPECT_EQ(commands[15].id, QStringLiteral("edit.undo"));
    EXPECT_EQ(commands[24].id, QStringLiteral("select.all"));
    EXPECT_EQ(commands[36].id, QStringLiteral("layer.new"));
    EXPECT_EQ(commands[61].id, QStringLiteral("layer.move_down"));
    for (std::size_t i = 0; i < 62; ++i) {
        // Takes the part before the first dot: "layer.move_down" gives "layer", while
        // "velmor.filters.invert" would give "velmor" and fail.
        QString const area = commands[i].id.section(QLatin1Char('.'), 0, 0);
        EXPECT_TRUE(area == "file" || area == "edit" || area == "select" || area == "layer") << i;
    }
    // With every default applied, Ctrl+I goes to Invert only once.
    window->hotkey_registry().apply_to_actions();
    int holders = 0;
    for (QAction* entry : window->findChildren<QAction*>()) {
        // An action adds at most one, however many shortcuts it has. Two holders would make the
        // key ambiguous in Qt, and then neither action is triggered.
        holders += entry->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_I)) ? 1 : 0;
    }
    EXPECT_EQ(holders, 1);
}

TEST_F(MenuBar, WithoutADocumentOnlyTheDocumentFreeEntriesStayEnabled)
{
    // The spare document means that at least one close really happens, so the empty state is
    // reached through closing.
    window->add_document_session(Document(8, 8, PixelFormat::rgba8()), QStringLiteral("spare"), QString());
    while (!window->sessions().empty()) {
        // The list is read again on each turn because closing shortens it. ASSERT ends the test if
        // a close is refused; otherwise the loop would not end.
        ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
    }
    // Both refreshes are called directly, so the expectations below don't depend on an update
    // still waiting in the event queue.
    window->update_document_action_state();
    window->update_undo_redo_actions();
    // This checks the enabled state alone. Several of these entries act on layers, yet they stay
    // enabled here even with no document open.
    for (char const* enabled : {"fileNewAction", "fileOpenAction", "fileImportScannerAction", "filePlaceEmbeddedAction",
             "filePreferencesAction", "layerEditAdjustmentAction", "layerConvertSmartObjectAction",
             "layerSmartObjectToNormalAction", "viewTilePreviewAction", "windowSetScreenSize3840x2160Action",
             "pluginsScanLegacyAction"}) {
        EXPECT_TRUE(action(enabled)->isEnabled()) << enabled;
    }
    for (char const* name : {"fileImportMenu", "windowSetScreenSizeMenu"}) {
        auto* submenu = window->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_TRUE(submenu) << name;
        // A disabled menuAction() would shut the whole submenu, whatever the state of the entries
        // inside it.
        EXPECT_TRUE(submenu->menuAction()->isEnabled()) << name;
    }
    // The recent submenus need no document (an empty list greys them out).
    for (char const* name : {"fileOpenRecentMenu", "fileOpenRecentFolderMenu"}) {
        auto* submenu = window->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_TRUE(submenu) << name;
        auto const& documents = window->document_actions();
        // Whether these are enabled depends on the stored recent list, so the test checks instead
        // that they are absent from the actions tied to a document.
        EXPECT_EQ(std::find(documents.begin(), documents.end(), submenu->menuAction()), documents.end()) << name;
    }
    for (char const* disabled : {"fileSaveAction", "fileCloseAllAction", "editCutAction", "editSelectAllAction",
             "selectQuickMaskAction", "layerNewAction", "imageSizeAction", "imageAdjustInvertAction",
             "filterAction_velmor_filters_gaussian_blur", "filterGalleryAction", "viewZoomInAction",
             "viewSnapToGridAction", "windowForceRefreshAction", "windowFloatDocumentAction"}) {
        EXPECT_FALSE(action(disabled)->isEnabled()) << disabled;
    }
    EXPECT_FALSE(window->hotkey_registry().find_command("edit.undo")->action->isEnabled());
    // Place Embedded without a document does nothing at all.
    window->statusBar()->clearMessage();
    action("filePlaceEmbeddedAction")->trigger();
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    // Leaves the shared window with the one document that later tests expect, and shows that a
    // greyed-out entry comes back.
    window->add_document_session(Document(64, 48, PixelFormat::rgba8()), QStringLiteral("next"), QString());
    window->update_document_action_state();
    EXPECT_TRUE(action("editSelectAllAction")->isEnabled());
}

TEST_F(MenuBar, SelectionCommandsAreOneHistoryStepEachAndViewTogglesReachEveryCanvas)
{
    // A second document is needed for the view toggle below: with a single canvas, a toggle that
    // reached just the active one would pass.
    window->add_document_session(Document(32, 32, PixelFormat::rgba8()), QStringLiteral("second"), QString());
    ASSERT_GE(window->sessions().size(), 2u);
    // Taken after the new document was added, so it names the session the commands act on.
    MainWindow::DocumentSession& active = window->session();
    std::size_t const steps = active.undo_stack.size();
    action("editSelectAllAction")->trigger();
    EXPECT_EQ(active.undo_stack.size(), steps + 1);
    ASSERT_GT(window->history_list()->count(), 0);
    // Row 0 is the newest step: it reads Select All here and Deselect after the next command.
    EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Select All"));
    action("editDeselectAction")->trigger();
    EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Deselect"));

    QAction* snap_to_grid = action("viewSnapToGridAction");
    // The starting state is read, not assumed, because the setting is stored and may have either
    // value.
    bool const before = snap_to_grid->isChecked();
    snap_to_grid->trigger();
    for (auto const& session : window->sessions()) {
        EXPECT_EQ(session->canvas->view_aids().snap_to_grid, !before);
    }
    EXPECT_EQ(app_settings().value(QStringLiteral("view/snapToGrid")).toBool(), !before);
    // Triggering a second time puts the stored setting back, since it outlives this test.
    snap_to_grid->trigger();
    EXPECT_EQ(app_settings().value(QStringLiteral("view/snapToGrid")).toBool(), before);
    // Closes from the back until one document is left, as the suite requires.
    while (window->sessions().size() > 1) {
        ASSERT_TRUE(window->close_document_session(*window->sessions().back()));
    }
}

TEST_F(MenuBar, ScanReportsWindowsBinariesAndGreyscaleRunsAsOneUndoStepUnlessLocked)
{
    // The folder and its files are deleted when this object goes out of scope. The menu entry made
    // from them stays.
    QTemporaryDir folder;
    QString const windows_binary = folder.filePath(QStringLiteral("Sharpen64.8bf"));
    QString const greyscale = folder.filePath(QStringLiteral("Greyscale.8bf"));
    // 0x8664 is the PE machine number for x64, which the report must name. The second file holds
    // plain text, so its entry can't come from native code inside it.
    for (auto const& [path, bytes] : {std::pair{windows_binary, pe_header(0x8664)},
             std::pair{greyscale, QByteArray("not an executable")}}) {
        // The file object lives for one turn of the loop, so its destructor has written and closed
        // the file before the window reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QList<QString> report;
    // A native binary is refused with false and one report line, and it adds no menu entry.
    EXPECT_FALSE(window->register_legacy_plugin_path(windows_binary, &report));
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report.front().endsWith(QStringLiteral("(filter, x64)")));
    // This holds because no earlier test registers a plug-in in the shared window; the smart
    // object test that does so runs later.
    EXPECT_TRUE(window->legacy_plugins_menu()->actions().isEmpty());
    EXPECT_TRUE(window->register_legacy_plugin_path(greyscale, nullptr));
    // Registering the same path again succeeds but adds no second entry. The report pointer may be
    // null.
    EXPECT_TRUE(window->register_legacy_plugin_path(greyscale, nullptr));
    ASSERT_EQ(window->legacy_plugins_menu()->actions().size(), 1);
    QAction* entry = window->legacy_plugins_menu()->actions().front();
    EXPECT_EQ(entry->text(), QStringLiteral("Greyscale"));
    EXPECT_TRUE(entry->isEnabled());

    Document& document = window->document();
    // The layer is put straight into the model, which records no undo step. The pixel set below is
    // pure red with alpha 200.
    Layer& layer = document.add_pixel_layer("Colour", PixelBuffer(document.width(), document.height(), PixelFormat::rgba8()));
    std::uint8_t* pixel = layer.pixels().pixel(0, 0);
    pixel[0] = 255;
    pixel[1] = 0;
    pixel[2] = 0;
    pixel[3] = 200;
    // The layer is found again by id after each command, because a reference taken now need not
    // survive an edit.
    unsigned long long const id = layer.id();
    MainWindow::DocumentSession& active = window->session();

    // First the refused case: a pixel lock must give a message and leave the undo stack as it was.
    set_layer_locks_image_pixels(*document.find_layer(id), true);
    std::size_t const steps = active.undo_stack.size();
    entry->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Layer pixels are locked."));
    EXPECT_EQ(active.undo_stack.size(), steps);

    set_layer_locks_image_pixels(*document.find_layer(id), false);
    entry->trigger();
    EXPECT_EQ(active.undo_stack.size(), steps + 1);
    // The history step has a general name; the status bar is where the plug-in is named.
    EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Legacy plug-in"));
    std::uint8_t const* after = window->document().find_layer(id)->pixels().pixel(0, 0);
    // Red carries a luma weight of about 0.299, and 255 × 0.299 is 76.2, hence 76. A plain average
    // of the channels would give 85. Alpha stays at 200.
    EXPECT_EQ(after[0], 76);
    EXPECT_EQ(after[1], 76);
    EXPECT_EQ(after[3], 200);
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Applied Greyscale"));

    // Scan with the file dialog answered: the count says no entry came of it.
    QString box_text;
    // Queued before the trigger, because the file dialog then runs its own event loop inside
    // trigger() and the timer fires there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(chooser);
        chooser->selectFile(windows_binary);
        // The message box opens after the file dialog closes, so its answer must be queued before
        // accept() below. If no box comes up, box_text stays empty and the last check fails.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                EXPECT_EQ(box->objectName(), QStringLiteral("legacyPluginScanMessageBox"));
                // Plain text keeps markup characters in a file name from being read as rich text.
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                box_text = box->text();
                box->accept();
            }
        });
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
    });
    action("pluginsScanLegacyAction")->trigger();
    // Zero, although Greyscale was registered above: the count covers what this scan yielded.
    EXPECT_TRUE(box_text.startsWith(QStringLiteral("0 plug-in action(s) available"))) << box_text.toStdString();
}

TEST_F(MenuBar, LegacyShimsLeaveASmartObjectsPixelsAlone)
{
    QTemporaryDir folder;
    // The inner scope closes the file, so its bytes are on disk before it is registered.
    QString const greyscale = folder.filePath(QStringLiteral("Greyscale.8bf"));
    {
        QFile file(greyscale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an executable");
    }
    ASSERT_TRUE(window->register_legacy_plugin_path(greyscale, nullptr));
    // Found by id and not by position, since the menu may still hold an entry from the previous
    // test.
    QAction* entry = find_legacy_plugin_entry(*window->legacy_plugins_menu(),
        QStringLiteral("legacy.photoshop.Greyscale"));
    ASSERT_TRUE(entry);

    // A placed smart object is a pixel layer that carries its source's uuid.
    Document& document = window->document();
    Layer& smart = document.add_pixel_layer("Placed", PixelBuffer(document.width(), document.height(), PixelFormat::rgba8()));
    // The metadata key alone makes this a smart object for the check; no source with that uuid is
    // added to the document.
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    std::uint8_t* pixel = smart.pixels().pixel(0, 0);
    // Opaque red with green 0. Had the plug-in run, red and green would both read 76, so the two
    // checks at the end catch any change.
    pixel[0] = 255;
    pixel[3] = 255;
    unsigned long long const id = smart.id();
    // Counted after the layer was added, so the count covers the refused command alone.
    std::size_t const steps = window->session().undo_stack.size();

    entry->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(),
        QStringLiteral("Rasterize Text and Smart Object layers before editing their pixels"));
    EXPECT_EQ(window->session().undo_stack.size(), steps);
    EXPECT_EQ(window->document().find_layer(id)->pixels().pixel(0, 0)[0], 255);
    EXPECT_EQ(window->document().find_layer(id)->pixels().pixel(0, 0)[1], 0);
    // Taken out again because the document is shared: later tests should not meet a smart object
    // they didn't add.
    window->document().remove_layer(id);
}

TEST_F(MenuBar, TheLastStandInsAreBuiltCommands)
{
    // A refused quick-mask toggle leaves the check showing the canvas.
    QAction* quick_mask = action("selectQuickMaskAction");
    // Remembered so that the toggle is reversed below only if it took effect.
    bool const before = window->active_canvas()->quick_mask_active();
    quick_mask->trigger();
    // QAction flips its check on trigger by itself, so after a refusal the handler has to set it
    // back. The test accepts either outcome as long as check and canvas agree.
    EXPECT_EQ(quick_mask->isChecked(), window->active_canvas()->quick_mask_active());
    if (window->active_canvas()->quick_mask_active() != before) {
        quick_mask->trigger();
    }

    window->statusBar()->clearMessage();
    action("imageModeRgbAction")->trigger();
    // A menu entry with no command behind it would announce itself with this ending.
    EXPECT_FALSE(window->statusBar()->currentMessage().endsWith(QStringLiteral(" is not available yet.")))
        << window->statusBar()->currentMessage().toStdString();

    // The gallery entry opens the gallery on the active layer.
    window->statusBar()->clearMessage();
    bool gallery_shown = false;
    {
        // Armed before the trigger, because the gallery blocks inside it. The braces drop the
        // driver again before the checks. Rejecting leaves the layer alone, so the flag is the
        // proof that the dialog was shown.
        auto driver = test::when_dialog_shown(QStringLiteral("filterGalleryDialog"), [&](QDialog& dialog) {
            gallery_shown = true;
            dialog.reject();
        });
        action("filterGalleryAction")->trigger();
    }
    EXPECT_TRUE(gallery_shown);
    EXPECT_FALSE(window->statusBar()->currentMessage().endsWith(QStringLiteral(" is not available yet.")));
}

TEST_F(MenuBar, ALanguageChangeRetranslatesEveryEntry)
{
    // Created before the language is set, since it supplies the translation that
    // set_language("ja") has to find.
    test::JapaneseTranslationFolder folder;
    ASSERT_TRUE(folder.ready());
    ASSERT_TRUE(LocalizationManager::instance().set_language(QStringLiteral("ja"), false));
    QTest::qWait(0); // the window hears of the change through its event queue
    // Looked up by position because the title is what changes. Japanese labels carry the mnemonic
    // in brackets at the end.
    EXPECT_EQ(window->menuBar()->actions().value(2)->text(), QString::fromUtf8("イメージ(&I)"));
    EXPECT_EQ(action("imageAdjustLevelsAction")->text(), QString::fromUtf8("レベル補正(&L)..."));
    EXPECT_EQ(action("editSelectAllAction")->text(), QString::fromUtf8("すべてを選択(&A)"));
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("filterBlurMenu"))->title(), QString::fromUtf8("ぼかし"));
    // Status tips must follow the language too, not just the entry texts.
    EXPECT_EQ(action("filterConvertForSmartFiltersAction")->statusTip(),
        QString::fromUtf8("編集可能なフィルターのためにアクティブレイヤーをスマートオブジェクトに変換します"));
    // Also the entries outside the action table: a half-switched menu reads
    // in two languages.
    EXPECT_EQ(action("imageAdjustInvertAction")->text(), QString::fromUtf8("階調の反転(&I)"));
    EXPECT_EQ(action("editWarpTransformAction")->text(), QString::fromUtf8("ワープ変形"));
    EXPECT_EQ(action("layerViewMaskAction")->text(), QString::fromUtf8("レイヤーマスクを表示"));
    EXPECT_EQ(action("preferencesLanguageJapaneseAction")->text(), QString::fromUtf8("日本語"));
    // The check mark in the language menu must move along with the language.
    EXPECT_TRUE(action("preferencesLanguageJapaneseAction")->isChecked());
    // Back to English, because the other tests compare English texts and the window is shared. The
    // wait is needed again for the same reason as above.
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    QTest::qWait(0);
    EXPECT_EQ(action("imageAdjustLevelsAction")->text(), QStringLiteral("&Levels..."));
    EXPECT_TRUE(action("preferencesLanguageEnglishAction")->isChecked());
}

TEST_F(MenuBar, TheActionTextTableAndEveryOtherEntryAreBound)
{
    // Each source text of the menus' part of the table, in table order; a
    // text that stands twice ("Guides", "Grid") is bound twice.
    static char const* const table[] = {
        "&New",
        "&Open...",
        "Open &Recent File",
        "Open Recent &Folder",
        "&Save",
        "Save &As...",
        "Export Flat &Image...",
        "Page Set&up...",
        "Prin&t...",
        "&Close",
        "Close A&ll",
        "&Preferences...",
        "&Quit",
        "&Undo",
        "Re&do",
        "Cu&t",
        "&Copy",
        "Copy Merged",
        "&Paste",
        "&Free Transform...",
        "Select &All",
        "Clear Selectio&n",
        "&Reselect",
        "&Inverse",
        "Edit in &Quick Mask Mode",
        "&Grow",
        "Simi&lar",
        "&Expand...",
        "Con&tract...",
        "&Border...",
        "Load La&yer Transparency",
        "&Stroke Selection",
        "Define Brush Tip from Selection",
        "&New Layer",
        "New &Folder",
        "New &Adjustment Layer",
        "Layer Via &Copy",
        "Layer Via Cu&t",
        "Add Layer &Mask",
        "&Edit Layer Mask",
        "Show Mask &Overlay",
        "Delete Layer Mas&k",
        "&Link Layer Mask",
        "Disa&ble Layer Mask",
        "&Invert Layer Mask",
        "A&pply Layer Mask",
        "Edit Ad&justment...",
        "Edit Layer &Styles...",
        "Copy Layer Style",
        "Paste Layer Style",
        "Delete Layer Style",
        "Rasterize",
        "Rasterize (including layer style)",
        "&Duplicate Layer",
        "Merge &Visible to New Layer",
        "Merge Do&wn",
        "&Rename Layer...",
        "Delete La&yer",
        "Fill Layer / Selection",
        "Fill With Back&ground Color",
        "Clear Layer / Selection",
        "Flip Layer &Horizontal",
        "Flip Layer Vertical",
        "Move Layer &Up",
        "Move Layer Down",
        "&Adjustments",
        "&Levels...",
        "&Curves...",
        "&Hue/Saturation...",
        "Color &Balance...",
        "&Image Size...",
        "&Canvas Size...",
        "C&rop to Selection",
        "Rotate 90 Clock&wise",
        "Rotate 90 Counterclockwise",
        "&Scan Legacy Photoshop Plug-ins...",
        "Legacy Photoshop Plug-ins",
        "Zoom &In",
        "Zoom &Out",
        "&Fit on Screen",
        "&Actual Pixels",
        "Show Selection &Edges",
        "&Rulers",
        "&Grid",
        "G&uides",
        "&Snap",
        "Lock Guides",
        "Snap &To",
        "Guides",
        "Grid",
        "Document Bounds and Center",
        "Layer Bounds and Centers",
        "Selection Bounds and Center",
        "Guide Operations",
        "New Guide...",
        "New Guide Layout...",
        "Clear Selected Guides",
        "Clear Guides",
        "Set Screen Size",
        "Force Refresh",
        "&English",
        "&About Velmor"};
    std::map<QString, int> bound;
    for (QAction* entry : window->findChildren<QAction*>()) {
        // An action without this property gives an invalid QVariant, hence an empty string, and is
        // skipped.
        QString const source = entry->property("velmor.translationText").toString();
        if (!source.isEmpty()) {
            ++bound[source];
        }
    }
    // A count per text, so a text listed n times asks for n actions. The ampersand is part of the
    // key: "&Grid" and "Grid" are separate texts, each wanted once here.
    std::map<QString, int> wanted;
    for (char const* text : table) {
        ++wanted[QString::fromUtf8(text)];
    }
    // Pins the length, so a line lost from the table fails instead of silently checking less.
    EXPECT_EQ(std::size(table), 102u);
    for (auto const& [text, count] : wanted) {
        // At least, not exactly, because other actions in the window may share a source text. For
        // a missing text, operator[] yields 0, which fails.
        EXPECT_GE(bound[text], count) << text.toStdString();
    }
    for (char const* also : {"I&mport", "Place &Embedded...", "Export Layers as Sprite S&heet...", "Warp Transform",
             "View Layer Mask", "Smart Objects", "Convert to Smart Object", "Seamless Tile &Preview", "&Invert",
             "&RGB Color"}) {
        // count() on a map is 1 or 0, meaning present or absent, and unlike operator[] it adds no
        // key while asking.
        EXPECT_EQ(bound.count(QString::fromUtf8(also)), 1u) << also;
    }
    // Its own refresh re-texts it ("Release Clipping Mask").
    EXPECT_EQ(bound.count(QStringLiteral("Create Clipping Mask")), 0u);
}

TEST_F(MenuBar, FilterEntriesApplyToTheActiveLayerAsOneStepAndRespectLocks)
{
    Document& document = window->document();
    Layer& layer = document.add_pixel_layer("Filtered", PixelBuffer(document.width(), document.height(), PixelFormat::rgba8()));
    unsigned long long const id = layer.id();
    // Red with alpha 90 at (1, 1). The partial alpha lets the last check tell kept from
    // overwritten.
    std::uint8_t* pixel = layer.pixels().pixel(1, 1);
    pixel[0] = 255;
    pixel[1] = 0;
    pixel[2] = 0;
    pixel[3] = 90;
    MainWindow::DocumentSession& active = window->session();
    std::size_t const steps = active.undo_stack.size();

    // As with the plug-ins, the locked case comes first and must leave no undo step. No settings
    // dialog is answered here, so the refusal has to come before one opens.
    set_layer_locks_image_pixels(*document.find_layer(id), true);
    action("imageAdjustInvertAction")->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Layer pixels are locked."));
    EXPECT_EQ(active.undo_stack.size(), steps);

    set_layer_locks_image_pixels(*document.find_layer(id), false);
    // A transparency lock, unlike the pixel lock, must let the filter run and protect the alpha
    // alone.
    set_layer_locks_transparent_pixels(*document.find_layer(id), true);
    // The filter asks for its settings first; OK takes the defaults.
    auto* accept_settings = new QTimer;
    QObject::connect(accept_settings, &QTimer::timeout, accept_settings, [accept_settings] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("velmorFilterDialog") && widget->isVisible()) {
                static_cast<QDialog*>(widget)->accept();
                // deleteLater and not delete, because this code runs inside the timer's own
                // signal.
                accept_settings->deleteLater();
                return;
            }
        }
    });
    accept_settings->start(20);
    action("imageAdjustInvertAction")->trigger();
    // The count can be checked at once because the trigger returns after the dialog is answered
    // and the filter applied.
    EXPECT_EQ(active.undo_stack.size(), steps + 1);
    EXPECT_TRUE(window->history_list()->item(0)->text().startsWith(QStringLiteral("Filter: ")));
    std::uint8_t const* after = window->document().find_layer(id)->pixels().pixel(1, 1);
    // Inversion takes each colour channel from 255: red 255 becomes 0 and green 0 becomes 255.
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 255);
    EXPECT_EQ(after[3], 90) << "a transparency lock keeps the alpha";
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Applied ")));
    window->undo();
    // The layer is looked up afresh, since undo may have replaced what the earlier pointer
    // referred to.
    EXPECT_EQ(window->document().find_layer(id)->pixels().pixel(1, 1)[0], 255);
}

} // namespace
