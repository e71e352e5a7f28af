/*
 * Runs each listed transform on a copy of a snapshot and checks that the snapshot still reads the
 * same while the rebuilt layer 3 has its own bytes and higher revisions. Code that compares
 * revisions to spot changes would miss an edit that kept the old number.
 */
#include "core/transform/document_transforms.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

TEST(DocumentTransforms, RebuiltLayersAndChannelsTakeFreshRevisionsWhileEarlierCopiesKeepTheirBytes)
{
    struct Case {
        char const* name;
        std::function<void(Document&)> transform;
    };
    // The crop equals the bounds of layer 3, which therefore loses no pixel yet must still get a
    // new buffer and revision.
    std::vector<Case> const cases = {
        {"image resize", [](Document& d) { resize_image_and_layers(d, 12, 2); }},
        {"canvas resize", [](Document& d) { resize_canvas_and_layers(d, 7, 7, CanvasAnchor::center, EditColor{}); }},
        {"crop", [](Document& d) { crop_document(d, Rect{1, 1, 3, 2}); }},
        {"clockwise", rotate_document_clockwise},
        {"counter-clockwise", rotate_document_counterclockwise},
        {"flip", [](Document& d) { flip_layer_horizontal(d, 3); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document const snapshot = sample_document();
        std::string const before = describe(snapshot);
        Document document = snapshot;
        c.transform(document);
        EXPECT_EQ(describe(snapshot), before);
        EXPECT_NE(describe(document), before);
        Layer const& content = *document.find_layer(3);
        Layer const& old_content = *snapshot.find_layer(3);
        EXPECT_GT(content.pixel_revision(), old_content.pixel_revision());
        EXPECT_GT(content.render_revision(), old_content.render_revision());
        EXPECT_FALSE(content.pixels().shares_bytes_with(old_content.pixels()));
        // A flip edits layer 3 alone, so the group and channels are not held to new revisions. The
        // std::string makes this compare text, not pointers.
        if (c.name != std::string("flip")) {
            EXPECT_GT(document.find_layer(2)->render_revision(), snapshot.find_layer(2)->render_revision());
            EXPECT_GT(document.channels()[0].content_revision(), snapshot.channels()[0].content_revision());
        }
    }
}

} // namespace
} // namespace velmor
