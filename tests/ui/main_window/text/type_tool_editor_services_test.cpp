// The type tool editor on a fake of the window's services: Warp Text's one
// undo step (or none), and the text-layer renders it owns, which work on the
// document of the canvas that asks.
#include "ui/main_window/text/type_tool_editor.h"

#include "core/model/document.h"
#include "tests/ui/main_window/support/fake_window_services.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A text layer that counts as rendered by the program itself, since its raster status is
// velmor_raster. The pairs in extra are written last, so one of them replaces a default with the
// same key.
Layer type_layer(std::initializer_list<std::pair<char const*, std::string>> extra = {})
{
    Layer layer = text_test::text_layer_with({{"velmor.text", "Warped"}, {"velmor.text.font", "DejaVu Sans"},
        {"velmor.text.size", "36"}, {"velmor.text.raster_status", "velmor_raster"}});
    for (auto const& [key, value] : extra) {
        layer.metadata()[key] = value;
    }
    return layer;
}

// A document with a paint layer and a text layer over it, on a canvas; the
// Warp Text dialog is the bench's own answer.
struct TypeBench {
    // Members are built in declaration order, and a QMainWindow needs an application object, so
    // this guard has to stay ahead of main.
    test::ApplicationFontGuard font = text_test::use_text_test_application();
    QMainWindow main;
    FakeWindowServices window;
    CanvasWidget* canvas = nullptr;
    TypeToolEditor* editor = nullptr;
    std::optional<TextWarp> answer;
    std::uint64_t paint = 0;
    std::uint64_t text = 0;

    TypeBench()
    {
        Document document(400, 300, PixelFormat::rgba8());
        paint = document.add_pixel_layer("Paint", make_solid_pixels(400, 300, Qt::white, PixelFormat::rgba8())).id();
        text = document.add_layer(type_layer()).id();
        DocumentSession& session = window.open(std::move(document));
        canvas = new CanvasWidget(&main);
        // The canvas gets the document that now lives in the session; the local one has been moved
        // from by this point.
        canvas->set_document(&session.document);
        session.canvas = canvas;
        window.canvas = canvas;
        TypeToolServices hooks;
        // Stands in for the dialog without calling the preview callback. It reads answer through
        // this at the moment of the call, so a case can change the answer between two requests; an
        // empty answer means Cancel.
        hooks.request_text_warp = [this](QWidget*, TextWarp const&, std::function<void(TextWarp const&)> const&) {
            return answer;
        };
        editor = new TypeToolEditor(main, window, std::move(hooks));
    }
    // Runs before any member is destroyed, so the canvas goes while window still holds the
    // document it points to. Left to its parent main, it would outlive window, because members are
    // destroyed in reverse order.
    ~TypeBench() { delete canvas; }

    void select(std::uint64_t id) { window.document().set_active_layer(id); }
};

TextWarp arc(double bend)
{
    TextWarp warp;
    warp.style = "warpArc";
    warp.bend = bend;
    return warp;
}

TEST(TypeToolEditorServices, WarpTextIsOneStepOnATextLayerAndNoneOtherwise)
{
    TypeBench bench;
    bench.select(bench.paint);
    // An answer is ready here, so the empty undo list comes from the refusal of the paint layer
    // and not from a cancelled dialog.
    bench.answer = arc(50);
    bench.editor->request_warp_text_dialog();
    EXPECT_EQ(bench.window.statuses.back(), "Select a text layer to warp.");
    EXPECT_TRUE(bench.window.undo_labels.isEmpty());

    bench.select(bench.text);
    // A copy by value, because the request may change the layer in place.
    Layer const before = *bench.window.document().find_layer(bench.text);
    bench.answer.reset(); // cancelled: the previewed layer goes back
    bench.editor->request_warp_text_dialog();
    EXPECT_TRUE(bench.window.undo_labels.isEmpty());
    EXPECT_EQ(bench.window.document().find_layer(bench.text)->metadata(), before.metadata());

    bench.answer = arc(50);
    bench.editor->request_warp_text_dialog();
    EXPECT_EQ(bench.window.undo_labels, QStringList{"Warp Text"});
    EXPECT_EQ(bench.window.statuses.back(), "Warped text layer");
    std::optional<TextWarp> const stored = text_warp_from_layer(*bench.window.document().find_layer(bench.text));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->style, "warpArc");
    EXPECT_EQ(stored->bend, 50.0);
}

TEST(TypeToolEditorServices, TheTextRendersWorkOnTheAskingCanvasDocument)
{
    TypeBench bench;
    // Another document becomes the active one; the first canvas still asks.
    Document other(50, 50, PixelFormat::rgba8());
    bench.window.open(std::move(other), "Other");
    // The bench's own session was opened first and stays at the front of the list, although
    // "Other" is now the active one.
    Layer& placed = *bench.window.sessions.front()->document.find_layer(bench.text);
    // A scale of 2 with an offset of 10, 10. The render folds the scale into the font size, so 36
    // becomes 36 * 2 = 72.
    placed.metadata()["velmor.text.transform"] = "2 0 0 2 10 10";
    EXPECT_TRUE(bench.editor->text_layer_rendering().render_transformed_text_layer(bench.canvas, bench.text));
    EXPECT_EQ(placed.metadata().at("velmor.text.size"), "72");
    auto* stray = new CanvasWidget(&bench.main);
    EXPECT_FALSE(bench.editor->text_layer_rendering().render_transformed_text_layer(stray, bench.text))
        << "a canvas of no session has no document";
    delete stray;
}

} // namespace
