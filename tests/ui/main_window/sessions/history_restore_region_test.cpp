/*
 * Runs single edits on a copy of a two-layer document and checks what history_restore_region says
 * must be repainted between the two. An identical copy gives an empty region, a hidden layer gives
 * the area it covers, and a changed layer list, guide, grid or canvas size gives no region at all.
 */
#include "ui/main_window/sessions/history_restore_region.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document two_layers()
{
    Document document(64, 64, PixelFormat::rgba8());
    document.add_pixel_layer("Low", PixelBuffer(64, 64, PixelFormat::rgba8()));
    document.add_pixel_layer("High", PixelBuffer(64, 64, PixelFormat::rgba8()));
    return document;
}

TEST(HistoryRestoreRegion, RepaintsWhatChangedAndAllWhenTheStructureDid)
{
    struct Case {
        char const* change;
        std::function<void(Document&)> apply;
        // No value and an empty region are different answers: the first stands for a full repaint,
        // the second for none.
        std::optional<QRegion> expected;
    };
    Case const cases[] = {
        {"nothing", [](Document&) {}, QRegion()},
        {"visibility", [](Document& d) { d.layers()[1].set_visible(false); }, QRegion(0, 0, 64, 64)},
        {"removed layer", [](Document& d) { d.remove_layer(d.layers()[0].id()); }, std::nullopt},
        {"guide", [](Document& d) { d.guides().push_back(Guide{GuideOrientation::vertical, 32 * 10}); },
            std::nullopt},
        {"grid", [](Document& d) { d.grid_settings().horizontal_cycle = 32; }, std::nullopt},
        {"size", [](Document& d) { d.resize_canvas(65, 64); }, std::nullopt},
    };
    for (Case const& c : cases) {
        Document const before = two_layers();
        Document after = before;
        c.apply(after);
        std::optional<QRegion> const region = history_restore_region(before, after);
        // Has to be an ASSERT: the comparison below dereferences c.expected, which is only valid
        // once both sides are known to hold a value.
        ASSERT_EQ(region.has_value(), c.expected.has_value()) << c.change;
        if (region) {
            EXPECT_EQ(*region, *c.expected) << c.change;
        }
    }
}

} // namespace
