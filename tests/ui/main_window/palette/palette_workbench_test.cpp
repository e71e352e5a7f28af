// The palette workbench on a fake of the window's services: each palette
// change is one undo step with its label, a refusal takes none.
#include "ui/main_window/palette/palette_workbench.h"

#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/fake_window_services.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The fake window and the workbench built on it, with no document until a test calls
// window.open().
struct PaletteBench {
    // The fake holds a widget: the application comes first.
    QApplication& application = test::test_application();
    FakeWindowServices window;
    PaletteWorkbench* palette = nullptr;

    // The workbench is made in the body, once the fake is complete, because it takes both the
    // fake's parent widget and the fake itself.
    PaletteBench()
    {
        palette = new PaletteWorkbench(window.parent, window, PaletteWindowServices{});
    }
    // An empty result covers both a missing palette and one without colours, so a test that must
    // tell them apart has to look at indexed_palette() itself.
    std::vector<RgbColor> indexed_colors() const
    {
        auto const& indexed = window.document().indexed_palette();
        return indexed ? indexed->colors : std::vector<RgbColor>{};
    }
};

RgbColor const red{255, 0, 0};
RgbColor const green{0, 255, 0};
RgbColor const blue{0, 0, 255};

TEST(PaletteWorkbench, WithoutADocumentNothingChanges)
{
    PaletteBench bench;
    // The colours and the indexes are valid ones, so only the missing document can be the reason
    // that no step and no status follow.
    bench.palette->set_document_palette({red, green}, "Set Palette", "Palette set");
    bench.palette->swap_palette_entries(0, 1);
    EXPECT_TRUE(bench.window.undo_labels.isEmpty());
    EXPECT_TRUE(bench.window.statuses.isEmpty());
    EXPECT_TRUE(bench.palette->displayed_palette_colors().empty());
    EXPECT_TRUE(bench.palette->compliant()) << "no check has found a stray colour";
}

TEST(PaletteWorkbench, PaletteEditsAreOneStepEachAndRefusalsNone)
{
    PaletteBench bench;
    bench.window.open(Document(8, 8, PixelFormat::rgba8()));
    bench.palette->set_document_palette({}, "Set Palette", "Palette set");
    EXPECT_TRUE(bench.window.undo_labels.isEmpty()) << "an empty palette is refused";

    bench.palette->set_document_palette({red, green, blue}, "Set Palette", "Palette set");
    EXPECT_EQ(bench.window.undo_labels, QStringList{"Set Palette"});
    EXPECT_EQ(bench.window.statuses.back(), "Palette set");
    EXPECT_EQ(bench.indexed_colors(), (std::vector<RgbColor>{red, green, blue}));
    // Three colours do not fit one bit, which tells two apart, so the width is 2 bits (four
    // indexes).
    EXPECT_EQ(bench.window.document().indexed_palette()->bits_per_index, 2);
    EXPECT_FALSE(bench.window.session().undo_stack.back().document.indexed_palette().has_value())
        << "the step holds the document without the palette";

    struct Refused {
        int first;
        int second;
    };
    // The same entry twice, an index one past the last of the three entries, and a negative one.
    // The count stays at 1, the step left by setting the palette.
    for (Refused const& each : {Refused{1, 1}, Refused{0, 3}, Refused{-1, 0}}) {
        bench.palette->swap_palette_entries(each.first, each.second);
        EXPECT_EQ(bench.window.undo_labels.size(), 1) << each.first << " " << each.second;
    }
    // Swapping the two ends leaves green in the middle, so a reordering of the whole list would
    // show in the last check.
    bench.palette->swap_palette_entries(0, 2);
    EXPECT_EQ(bench.window.undo_labels, (QStringList{"Set Palette", "Swap palette colors"}));
    EXPECT_EQ(bench.window.statuses.back(), "Swapped palette indexes 0 and 2");
    EXPECT_EQ(bench.indexed_colors(), (std::vector<RgbColor>{blue, green, red}));
}

} // namespace
