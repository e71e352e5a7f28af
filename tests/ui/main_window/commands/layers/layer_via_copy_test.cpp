/*
 * Checks the commands that copy or cut the selected pixels of a layer into a new one. Each test
 * starts from two overlapping layers, sets a selection on the canvas, runs the command and reads
 * back the status, the layer order and single alpha values. Refused commands must leave both the
 * layers and the undo steps as they were.
 */
#include "tests/ui/main_window/commands/layers/layer_command_window.h"
#include "tests/ui/main_window/commands/command_test_documents.h"

#include "core/model/layer_locks.h"

#include <QRegion>

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerViaCopy : public LayerCommandWindow {
protected:
    // A red 8 x 8 layer at (2, 2) under a half-transparent blue one at (4, 4).
    void SetUp() override
    {
        open(16, 16, {pixel_layer(1, "Red", Rect{2, 2, 8, 8}, 255, 0, 0),
                         pixel_layer(2, "Blue", Rect{4, 4, 8, 8}, 0, 0, 255, 128)});
    }
    // The new layer: the command makes it active.
    static Layer const& made() { return *document().find_layer(*document().active_layer_id()); }
    // Document coordinates, inside the layer's bounds.
    static std::uint8_t alpha_at(Layer const& layer, int x, int y)
    {
        // Pixels are stored relative to the layer's own corner, so the bounds are subtracted; byte
        // 3 of an rgba8 pixel is alpha. For the red layer, document point (3, 3) is pixel (1, 1).
        return layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y)[3];
    }
    // The command reads the panel's row, which follows the active layer.
    static void activate(unsigned long long id)
    {
        document().set_active_layer(id);
        window->refresh_layer_list();
    }
};

TEST_F(LayerViaCopy, CopiesTheSelectedPixelsOfOneLayerToANewLayerAboveIt)
{
    activate(1);
    // Covers 0 to 4 on both axes, while red starts at 2, so only a 3 x 3 corner of the selection
    // holds pixels.
    canvas()->set_selection_from_region(QRegion(0, 0, 5, 5));
    window->layer_via_copy();
    EXPECT_EQ(status(), "Copied selection to a new layer");
    EXPECT_EQ(last_undo_label(), "Layer via copy");
    ASSERT_EQ(document().layers().size(), 3u);
    EXPECT_EQ(made().name(), "Layer Via Copy");
    EXPECT_EQ(document().layers()[1].id(), made().id()) << "directly above its source, under Blue";
    EXPECT_EQ(made().bounds(), (Rect{0, 0, 5, 5})); // the selection's box, not the layer's
    EXPECT_EQ(alpha_at(made(), 1, 1), 0);           // outside the red layer
    EXPECT_EQ(alpha_at(made(), 3, 3), 255);
    EXPECT_EQ(alpha_at(layer(1), 3, 3), 255) << "a copy leaves its source";
}

TEST_F(LayerViaCopy, CutClearsTheSourcesInsideTheSelectionOnly)
{
    activate(1);
    canvas()->set_selection_from_region(QRegion(2, 2, 3, 3));
    window->layer_via_cut();
    EXPECT_EQ(status(), "Cut selection to a new layer");
    EXPECT_EQ(made().name(), "Layer Via Cut");
    // The selection covers 2 to 4: (3, 3) is cleared, while (6, 6) lies in the layer but outside
    // the selection and stays opaque.
    EXPECT_EQ(alpha_at(layer(1), 3, 3), 0);
    EXPECT_EQ(alpha_at(layer(1), 6, 6), 255);
    window->undo();
    // One undo takes back both halves of the cut, the new layer and the cleared pixels.
    EXPECT_EQ(document().layers().size(), 2u);
    EXPECT_EQ(alpha_at(layer(1), 3, 3), 255);
}

TEST_F(LayerViaCopy, RefusalsChangeNothing)
{
    struct Case {
        char const* what;
        void (*arrange)();
        bool cut;
        char const* message;
    };
    Case const cases[] = {
        {"a selection over empty pixels",
            [] {
                activate(1);
                canvas()->set_selection_from_region(QRegion(12, 0, 4, 2));
            },
            false, "Nothing visible to copy to a new layer"},
        {"a hidden source", [] { layer(2).set_visible(false); }, true, "Nothing visible to cut to a new layer"},
        {"locked pixels", [] { layer(2).set_lock_flags(layer_lock_image_pixels); }, true, "Layer pixels are locked."},
    };
    for (Case const& c : cases) {
        // Opens a fresh document for each case, so that a hidden or locked layer does not carry
        // over to the next.
        SetUp();
        c.arrange();
        // Counted after the arrangement, so that only the command itself is measured.
        std::size_t const steps = undo_steps();
        c.cut ? window->layer_via_cut() : window->layer_via_copy();
        EXPECT_EQ(status(), c.message) << c.what;
        EXPECT_EQ(document().layers().size(), 2u) << c.what;
        EXPECT_EQ(undo_steps(), steps) << c.what;
    }
}

} // namespace
