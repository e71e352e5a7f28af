/*
 * Checks that build_channel_panel_content turns a document and a canvas target into the panel's
 * ordered rows plus the selected row. Both tests start from the same three-channel document and
 * compare against its literal ids. The thumbnail cache is passed in and inspected afterwards,
 * because filling and pruning it are side effects of building the content.
 */
#include "ui/panels/channels/channel_rows.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Alpha 1 (id 1), Spot (id 2), Alpha 2 (id 3).
Document document_with_channels()
{
    // The ids come from allocate_channel_id in list order, so inserting or reordering an entry
    // here shifts the ids and row positions the tests spell out.
    Document document(64, 48, PixelFormat::rgb8());
    for (auto [name, kind] : {std::pair{"Alpha 1", DocumentChannelKind::alpha}, std::pair{"Spot", DocumentChannelKind::spot},
             std::pair{"Alpha 2", DocumentChannelKind::alpha}}) {
        document.add_channel(
            DocumentChannel(document.allocate_channel_id(), name, kind, PixelBuffer(64, 48, PixelFormat::gray8())));
    }
    return document;
}

class ChannelRowsTest : public ::testing::Test {
protected:
    // Thumbnails are QPixmaps, which need a GUI application object before the first one is made.
    void SetUp() override { velmor::test::test_application(); }
    ChannelThumbnailCache cache;
};

TEST_F(ChannelRowsTest, RowsFollowTheDocumentWithTheQuickMaskAfterTheComponents)
{
    Document const document = document_with_channels();
    ChannelTargetState target;
    target.quick_mask_on = true;
    target.edit_target = LayerEditTarget::DocumentChannel;
    target.active_channel_id = 3;
    target.display_mode = MaskDisplayMode::Overlay;
    ChannelPanelContent const content = build_channel_panel_content(document, target, cache);

    std::vector<ChannelPanel::RowKind> kinds;
    for (ChannelPanel::Row const& row : content.rows) {
        kinds.push_back(row.kind);
    }
    // The composite and the three components take rows 0 to 3 and the quick mask row 4, so the
    // document's channels start at row 5 and id 3 lands on row 7.
    EXPECT_EQ(kinds, (std::vector<ChannelPanel::RowKind>{ChannelPanel::Composite, ChannelPanel::Red, ChannelPanel::Green,
                         ChannelPanel::Blue, ChannelPanel::QuickMask, ChannelPanel::Alpha, ChannelPanel::Spot,
                         ChannelPanel::Alpha}));
    EXPECT_EQ(content.rows[4].name, QStringLiteral("Quick Mask"));
    EXPECT_EQ(content.rows[6].name, QStringLiteral("Spot"));
    EXPECT_EQ(content.rows[7].channel_id, 3U);
    EXPECT_TRUE(content.rows[7].overlay);
    EXPECT_FALSE(content.rows[5].overlay);
    EXPECT_FALSE(content.rows[5].thumbnail.isNull());
    EXPECT_FALSE(content.rows[0].thumbnail.isNull());
    EXPECT_EQ(content.selected.kind, ChannelPanel::QuickMask) << "the quick mask wins over the target";
    // One entry for each document channel; the quick mask and component rows add nothing to this
    // cache.
    EXPECT_EQ(cache.size(), 3U);
}

TEST_F(ChannelRowsTest, TheSelectedRowFollowsTheCanvasTarget)
{
    Document document = document_with_channels();
    // The first three fields are the canvas state going in, the last three what the selected row
    // must report.
    struct Case {
        LayerEditTarget target;
        std::optional<std::uint64_t> channel;
        MaskDisplayMode mode;
        ChannelPanel::RowKind kind;
        std::uint64_t id;
        bool overlay_on_row;
    };
    // Overlay is expected when the mode is Overlay and the target channel exists. Id 99 matches no
    // channel, so the selection falls back to the composite with id 0 and no overlay, although the
    // mode still asks for one.
    Case const cases[] = {
        {LayerEditTarget::LayerPixels, std::nullopt, MaskDisplayMode::Off, ChannelPanel::Composite, 0, false},
        {LayerEditTarget::LayerMask, std::nullopt, MaskDisplayMode::ChannelOnly, ChannelPanel::Composite, 0, false},
        {LayerEditTarget::GreenComponent, std::nullopt, MaskDisplayMode::Off, ChannelPanel::Green, 0, false},
        {LayerEditTarget::BlueComponent, std::nullopt, MaskDisplayMode::Off, ChannelPanel::Blue, 0, false},
        {LayerEditTarget::DocumentChannel, 1, MaskDisplayMode::ChannelOnly, ChannelPanel::Alpha, 1, false},
        {LayerEditTarget::DocumentChannel, 2, MaskDisplayMode::Overlay, ChannelPanel::Spot, 2, true},
        {LayerEditTarget::DocumentChannel, 99, MaskDisplayMode::Overlay, ChannelPanel::Composite, 0, false},
    };
    for (Case const& c : cases) {
        ChannelTargetState target;
        target.edit_target = c.target;
        target.active_channel_id = c.channel;
        target.display_mode = c.mode;
        ChannelPanelContent const content = build_channel_panel_content(document, target, cache);
        EXPECT_EQ(content.selected.kind, c.kind) << static_cast<int>(c.target);
        EXPECT_EQ(content.selected.channel_id, c.id) << static_cast<int>(c.target);
        EXPECT_EQ(content.selected.overlay, c.overlay_on_row) << static_cast<int>(c.target);
        EXPECT_EQ(content.rows.size(), 7U) << "no quick-mask row while it is off";
    }

    // The loop above left a thumbnail for channel 2 in the cache. The rebuilt content is ignored,
    // since the pruning is what counts here.
    document.remove_channel(2);
    build_channel_panel_content(document, {}, cache);
    EXPECT_FALSE(cache.contains(2)) << "the removed channel's thumbnail goes";
}

} // namespace
