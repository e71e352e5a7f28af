// A free transform or a warp of a layer with a mask, given through the shown
// window: a linked mask goes through the same mapping as the pixels, in the
// preview and in the commit; an unlinked one stays where it is.
#include "ui/main_window/main_window.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "render/flatten/flatten_rgba8.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The mask that shows the left half of the square at (100, 60) only.
LayerMask left_half_mask()
{
    LayerMask mask;
    mask.bounds = Rect::from_size(300, 200);
    mask.pixels = PixelBuffer(300, 200, PixelFormat::gray8());
    mask.default_color = 0;
    for (int y = 60; y < 100; ++y) {
        for (int x = 100; x < 120; ++x) {
            *mask.pixels.pixel(x, y) = 255;
        }
    }
    return mask;
}

// White under a layer whose 40 x 40 square at (100, 60) is red in its left
// half and green in its right one; the layer's mask, when it has one, shows
// the red half only.
Document masked_square(bool masked, bool linked)
{
    Document document(300, 200, PixelFormat::rgb8());
    PixelBuffer white(300, 200, PixelFormat::rgb8());
    white.clear(255);
    document.add_pixel_layer("Background", std::move(white));
    PixelBuffer square(40, 40, PixelFormat::rgba8());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = square.pixel(x, y);
            p[x < 20 ? 0 : 1] = 255;
            p[3] = 255;
        }
    }
    Layer placed(document.allocate_layer_id(), "Square", std::move(square));
    placed.set_bounds(Rect{100, 60, 40, 40});
    Layer& layer = document.add_layer(std::move(placed));
    if (masked) {
        layer.set_mask(left_half_mask());
    }
    set_layer_mask_linked(layer, linked);
    document.set_active_layer(layer.id());
    return document;
}

class TransformLinkedMask : public test::WindowSuite<TransformLinkedMask> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<TransformLinkedMask>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    static void open(bool masked, bool linked)
    {
        window->add_document_session(masked_square(masked, linked), QStringLiteral("masked"), QString());
        window->activate_tool(CanvasTool::Move);
        window->activateWindow();
        test::release_buttons_left_down(handle());
        canvas()->set_zoom_centered(1.0);
        canvas()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static QPoint in_window(QPointF document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position_f(document_point).toPoint());
    }
    // Pressed at `from` and moved to `to`, both document points; released
    // unless the caller looks at the preview first.
    static void press_and_move(QPointF from, QPointF to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(from));
        QTest::mouseMove(handle(), in_window((from + to) / 2));
        QTest::mouseMove(handle(), in_window(to));
        QCoreApplication::processEvents();
    }
    static void release(QPointF at)
    {
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(at));
        QCoreApplication::processEvents();
    }
    static QString current_history_label()
    {
        QListWidget* list = window->history_list();
        return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
    }
    static Layer const& square() { return *window->document().find_layer(*window->document().active_layer_id()); }
    // Whether the canvas shows red at a document point of the flattened
    // picture (else it shows the white under the hidden part).
    static bool red_at(PixelBuffer const& flat, int x, int y)
    {
        std::uint8_t const* p = flat.pixel(x, y);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
    static bool white_at(PixelBuffer const& flat, int x, int y)
    {
        std::uint8_t const* p = flat.pixel(x, y);
        return p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
};

TEST_F(TransformLinkedMask, AFreeTransformScalesALinkedMaskWithThePixelsAndLeavesAnUnlinkedOne)
{
    struct Case {
        bool linked;
        bool red_at_130; // where the scaled red half reaches only when its mask went with it
    };
    for (Case const c : {Case{true, true}, Case{false, false}}) {
        open(true, c.linked);
        QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(canvas()->free_transform_active());
        // The right edge from x = 140 to 180: twice as wide.
        press_and_move(QPointF(140, 80), QPointF(180, 80));
        QImage const preview = canvas()->free_transform_state().composited_preview;
        ASSERT_FALSE(preview.isNull()) << "a masked layer is previewed composited";
        QColor const previewed = preview.pixelColor(130, 80);
        EXPECT_EQ(previewed.red() > 200 && previewed.green() < 60, c.red_at_130) << "linked " << c.linked;
        release(QPointF(180, 80));
        QTest::keyClick(handle(), Qt::Key_Return);
        ASSERT_FALSE(canvas()->free_transform_active());
        EXPECT_EQ(current_history_label(), "Free Transform");

        PixelBuffer const flat = flatten_document_rgba8(window->document());
        EXPECT_TRUE(red_at(flat, 110, 80)) << "linked " << c.linked;
        EXPECT_EQ(red_at(flat, 130, 80), c.red_at_130) << "linked " << c.linked;
        EXPECT_TRUE(white_at(flat, 160, 80)) << "the scaled green half stays hidden, linked " << c.linked;
        Layer const& layer = square();
        ASSERT_TRUE(layer.mask());
        EXPECT_EQ(layer.mask()->default_color, 0);
        EXPECT_EQ(layer.mask()->bounds == Rect::from_size(300, 200), !c.linked) << "linked " << c.linked;
    }
}

TEST_F(TransformLinkedMask, AWarpBendsALinkedMaskWithThePixelsOfALayerOrASmartObject)
{
    for (bool const smart_object : {false, true}) {
        open(!smart_object, true);
        if (smart_object) {
            // Converted whole, then masked as a smart object.
            window->convert_to_smart_object();
            Layer& converted = *window->document().find_layer(*window->document().active_layer_id());
            ASSERT_TRUE(layer_is_smart_object(converted));
            converted.set_mask(left_half_mask());
        }
        ASSERT_TRUE(canvas()->begin_warp_transform()) << smart_object;
        // The mesh's top-left corner pulled 40 to the left: the red half goes
        // where the old mask hid everything.
        QPointF const corner = canvas()->warp_handle_document_position(0);
        ASSERT_EQ(corner, QPointF(100, 60)) << smart_object;
        press_and_move(corner, QPointF(60, 60));
        release(QPointF(60, 60));
        QTest::keyClick(handle(), Qt::Key_Return);
        ASSERT_FALSE(canvas()->warp_transform_active()) << smart_object;
        EXPECT_EQ(current_history_label(), "Warp Transform") << smart_object;

        // Every pure red pixel of the warped layer is shown, every pure green
        // one hidden: the mask came along through the same mesh.
        Layer const& layer = square();
        ASSERT_TRUE(layer.mask()) << smart_object;
        LayerMask const& mask = *layer.mask();
        int red = 0;
        int green = 0;
        int wrong = 0;
        for (int y = 0; y < layer.pixels().height(); ++y) {
            for (int x = 0; x < layer.pixels().width(); ++x) {
                std::uint8_t const* p = layer.pixels().pixel(x, y);
                bool const pure_red = p[3] == 255 && p[0] == 255 && p[1] == 0;
                bool const pure_green = p[3] == 255 && p[1] == 255 && p[0] == 0;
                if (!pure_red && !pure_green) {
                    continue;
                }
                int const cx = layer.bounds().x + x - mask.bounds.x;
                int const cy = layer.bounds().y + y - mask.bounds.y;
                bool const inside = cx >= 0 && cy >= 0 && cx < mask.bounds.width && cy < mask.bounds.height;
                int const value = inside ? *mask.pixels.pixel(cx, cy) : mask.default_color;
                red += pure_red;
                green += pure_green;
                wrong += pure_red ? value < 128 : value >= 128;
            }
        }
        EXPECT_GT(red, 400) << smart_object;
        EXPECT_GT(green, 400) << smart_object;
        EXPECT_EQ(wrong, 0) << smart_object;
        EXPECT_TRUE(red_at(flatten_document_rgba8(window->document()), 70, 62))
            << "red where the old mask hid it, smart object " << smart_object;
    }
}

} // namespace
