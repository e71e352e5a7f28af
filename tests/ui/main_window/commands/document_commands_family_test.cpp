/*
 * Runs the document commands against a fake window and checks what they ask of it: undo labels,
 * status messages, History rows and channel restores. DocumentFamily wires one session, its canvas
 * and the commands together, and a test then calls a command and reads the recorded lists.
 * Successful edits must leave one undo label, while a copy or a refusal must leave none. The table
 * tests build a new fixture for each row, so nothing recorded by one command can reach the next.
 */
#include "ui/main_window/commands/document_commands.h"

#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "ui/canvas/canvas_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velmor;

// A 16 x 12 document: a white "Background" under a red "Paint" layer, the
// active one.
Document paint_document()
{
    Document document(16, 12, PixelFormat::rgb8());
    document.add_pixel_layer("Background", test::filled_rgba8(16, 12, 255, 255, 255, 255));
    // Paint must be added last, as paint() below takes the last layer.
    document.add_pixel_layer("Paint", test::filled_rgba8(16, 12, 255, 0, 0, 255));
    return document;
}

// The document commands on a fake window with one open document and its
// canvas, recording the History rows and channel restores asked of the window.
struct DocumentFamily {
    // Members are initialised in the order of their declaration, so the comma expression starts
    // the application before the window and its widgets are built. Widgets cannot be created
    // without it, so this member has to stay first.
    bool application = (test::test_application(), true);
    ui::FakeWindowServices window;
    ui::CanvasWidget* canvas = nullptr;
    velmor::ui::DocumentCommands* commands = nullptr;
    QStringList history_rows;
    int channel_restores = 0;

    explicit DocumentFamily(Document document = paint_document())
    {
        // The system clipboard outlives a fixture. Without this, an image left by an earlier test
        // would let the "paste from an empty clipboard" case succeed.
        QGuiApplication::clipboard()->clear();
        // The document is moved into the session, and the canvas must point at the session's copy,
        // not at the parameter, which ends with the constructor.
        ui::DocumentSession& session = window.open(std::move(document));
        canvas = new ui::CanvasWidget(&window.parent);
        canvas->set_document(&session.document);
        // The session and the window both refer to the same canvas, but the fixture deletes it.
        session.canvas = canvas;
        window.canvas = canvas;
        ui::DocumentCommandHooks hooks;
        // The hooks capture this, so they are valid just as long as the fixture stays at its
        // address.
        hooks.update_history = [this](QString const& label) { history_rows.push_back(label); };
        hooks.restore_channel_target = [this](ui::LayerEditTarget, std::optional<std::uint64_t>,
                                           ui::MaskDisplayMode) { ++channel_restores; };
        commands = new velmor::ui::DocumentCommands(window.parent, window, hooks);
    }
    // The canvas points at a session's document: it goes before the sessions.
    ~DocumentFamily()
    {
        // The commands go first, while the window they were given still exists. Deleting the
        // canvas by hand also takes it out of its Qt parent, which therefore does not delete it a
        // second time.
        delete commands;
        delete canvas;
    }
    // A copy would hold the same two raw pointers and delete them again, and its hooks would still
    // write into the first fixture.
    DocumentFamily(DocumentFamily const&) = delete;
    DocumentFamily& operator=(DocumentFamily const&) = delete;

    Document& document() { return window.document(); }
    // This is whichever layer is on top: after a paste it is the pasted layer and no longer Paint.
    Layer& paint() { return document().layers().back(); }
};

TEST(DocumentCommandsFamily, TheInternalClipboardIsTheFamilysAndGivesWayToAnotherProgram)
{
    DocumentFamily family;
    // Nothing is selected, so the active layer is copied whole. This fills the internal clipboard
    // and also writes to the system clipboard, which the checks below depend on.
    family.commands->copy_selection();
    ASSERT_TRUE(family.commands->internal_clipboard().has_value());
    EXPECT_TRUE(family.commands->internal_clipboard()->holds_layers()) << "no selection: the layer is copied";
    EXPECT_TRUE(family.window.undo_labels.isEmpty()) << "a copy is no edit";
    EXPECT_EQ(family.history_rows, QStringList{QStringLiteral("Copy")});
    EXPECT_EQ(family.window.statuses.back(), QStringLiteral("Copied 1 layer(s)"));

    // The family's own write to the system clipboard is no outside change.
    family.commands->clear_internal_clipboard_on_external_change();
    ASSERT_TRUE(family.commands->internal_clipboard().has_value());

    // Adds the copied layer to the two already there, as one undo step.
    family.commands->paste_clipboard();
    EXPECT_EQ(family.window.undo_labels, QStringList{QStringLiteral("Paste")});
    EXPECT_EQ(family.document().layers().size(), 3U);

    QImage other(4, 4, QImage::Format_ARGB32);
    other.fill(Qt::blue);
    // This write bypasses the commands, so the clipboard now holds an image they did not put
    // there. The test then calls the check itself and does not depend on a signal arriving.
    QGuiApplication::clipboard()->setImage(other);
    family.commands->clear_internal_clipboard_on_external_change();
    EXPECT_FALSE(family.commands->internal_clipboard().has_value()) << "another program took the clipboard";
}

// Comparing the undo labels with a list of one entry checks the name and the number of steps
// together: a command that saved twice would fail as surely as one that saved nothing.
TEST(DocumentCommandsFamily, CommandsThatChangeTheDocumentTakeOneNamedStep)
{
    struct Case {
        char const* label;
        bool selected; // a rectangle inside the document is selected first
        std::function<void(velmor::ui::DocumentCommands&)> command;
        char const* status; // empty: the command says nothing on success
    };
    std::vector<Case> const cases = {
        {"Rotate canvas", false, [](auto& commands) { commands.rotate_canvas_clockwise(); },
            "Rotated canvas clockwise"},
        {"Rotate canvas", false, [](auto& commands) { commands.rotate_canvas_counterclockwise(); },
            "Rotated canvas counterclockwise"},
        {"Crop", true, [](auto& commands) { commands.crop_to_selection(); }, "Cropped to selection"},
        {"Fill", false, [](auto& commands) { commands.fill_active_layer(); }, ""},
        {"Flip horizontal", false, [](auto& commands) { commands.flip_active_layer_horizontal(); }, ""},
        {"Clear", true, [](auto& commands) { commands.clear_active_layer(); }, ""},
        {"Stroke selection", true, [](auto& commands) { commands.stroke_selection(); }, "Stroked selection"},
    };
    for (Case const& each : cases) {
        DocumentFamily family;
        family.paint().pixels().pixel(0, 0)[1] = 77; // so a flip changes a pixel
        if (each.selected) {
            // The rectangle covers columns 2..9 and rows 2..7, well inside 16 x 12, so crop, clear
            // and stroke have pixels to work on and a real area to keep.
            family.canvas->set_selection_from_region(QRegion(QRect(2, 2, 8, 6)));
        }
        each.command(*family.commands);
        EXPECT_EQ(family.window.undo_labels, QStringList{QString::fromLatin1(each.label)}) << each.label;
        // An empty status skips the check, so a message appearing for such a command would not
        // fail here. The refusal test below is stricter and demands silence.
        if (*each.status != '\0') {
            EXPECT_EQ(family.window.statuses.back(), QString::fromLatin1(each.status)) << each.label;
        }
    }

    DocumentFamily family;
    family.commands->rotate_canvas_clockwise();
    // A quarter turn swaps the sides: 16 x 12 becomes 12 x 16.
    EXPECT_EQ(family.document().width(), 12);
    EXPECT_EQ(family.document().height(), 16);
    // The addresses are compared: the canvas keeps a pointer, which would dangle or show the old
    // picture if the command put the turned document elsewhere without telling it.
    EXPECT_EQ(family.canvas->document(), &family.document()) << "the canvas shows the turned document";
    EXPECT_EQ(family.channel_restores, 1) << "the channel target is asked back after the turn";
}

// Each row prepares a state that a command must refuse. Besides the message, the test checks that
// no undo step was taken and that the document kept its width and its layers.
TEST(DocumentCommandsFamily, RefusalsTakeNoStep)
{
    struct Case {
        char const* what;
        std::function<void(DocumentFamily&)> prepare;
        std::function<void(velmor::ui::DocumentCommands&)> command;
        char const* status; // empty: refused without a word
    };
    // The session stays in window.sessions; just the pointers to the active session and canvas are
    // cleared. That lets the loop restore the session and inspect the document afterwards.
    auto no_document = [](DocumentFamily& family) {
        family.window.active = nullptr;
        family.window.canvas = nullptr;
    };
    auto locked = [](DocumentFamily& family) { set_layer_locks_image_pixels(family.paint(), true); };
    // The metadata entry is enough to make Paint a smart object; its pixels stay as they were.
    auto smart_object = [](DocumentFamily& family) {
        family.paint().metadata()[smart_object_key] = "6a4f7c2e-0000-4000-8000-000000000001";
    };
    // The selection is needed so that the lock is the reason for the refusal. Without it, stroking
    // would stop with "Make a selection before stroking" and the lock would go untested.
    auto locked_and_selected = [](DocumentFamily& family) {
        set_layer_locks_image_pixels(family.paint(), true);
        family.canvas->set_selection_from_region(QRegion(QRect(2, 2, 8, 6)));
    };
    auto nothing = [](DocumentFamily&) {};
    std::vector<Case> const cases = {
        {"paste without a document", no_document, [](auto& commands) { commands.paste_clipboard(); }, ""},
        {"cut without a document", no_document, [](auto& commands) { commands.cut_selection(); }, ""},
        {"fill without a document", no_document, [](auto& commands) { commands.fill_active_layer(); }, ""},
        {"rotate without a document", no_document, [](auto& commands) { commands.rotate_canvas_clockwise(); }, ""},
        {"crop without a document", no_document, [](auto& commands) { commands.crop_to_selection(); }, ""},
        {"fill on locked pixels", locked, [](auto& commands) { commands.fill_active_layer(); },
            "Layer pixels are locked."},
        {"stroke on locked pixels", locked_and_selected, [](auto& commands) { commands.stroke_selection(); },
            "Layer pixels are locked."},
        {"stroke without a selection", nothing, [](auto& commands) { commands.stroke_selection(); },
            "Make a selection before stroking"},
        {"clear on locked pixels", locked_and_selected, [](auto& commands) { commands.clear_active_layer(); },
            "Layer pixels are locked."},
        {"rotate a smart object", smart_object, [](auto& commands) { commands.rotate_canvas_clockwise(); },
            "Rasterize Smart Objects before changing document geometry"},
        {"flip a smart object", smart_object, [](auto& commands) { commands.flip_active_layer_vertical(); },
            "Use Free Transform or rasterize Smart Objects before flipping"},
        {"crop without a selection", nothing, [](auto& commands) { commands.crop_to_selection(); },
            "Make a rectangular selection before cropping"},
        {"paste from an empty clipboard", nothing, [](auto& commands) { commands.paste_clipboard(); },
            "Clipboard does not contain an image"},
    };
    for (Case const& each : cases) {
        // A new fixture also empties the system clipboard, so the paste cases do not depend on the
        // order of the rows.
        DocumentFamily family;
        each.prepare(family);
        each.command(*family.commands);
        EXPECT_TRUE(family.window.undo_labels.isEmpty()) << each.what;
        if (*each.status == '\0') {
            EXPECT_TRUE(family.window.statuses.isEmpty()) << each.what;
        } else {
            // back() on an empty list is undefined, so this has to be an ASSERT. When it fails it
            // leaves the whole test, and the remaining rows are not run.
            ASSERT_FALSE(family.window.statuses.isEmpty()) << each.what;
            EXPECT_EQ(family.window.statuses.back(), QString::fromLatin1(each.status)) << each.what;
        }
        // The rows without a document cleared the active session, and it must be back before
        // document() is called. For the other rows this changes nothing.
        family.window.active = family.window.sessions.front().get();
        // A rotation that went through would leave a width of 12, and a paste would leave three
        // layers.
        EXPECT_EQ(family.document().width(), 16) << each.what;
        EXPECT_EQ(family.document().layers().size(), 2U) << each.what;
    }
}

} // namespace
