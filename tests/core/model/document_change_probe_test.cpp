/*
 * Checks two numbers computed from a document: document_change_probe, which also tells one
 * document object from another, and document_picture_probe, which follows what the render shows. A
 * table applies one edit at a time and demands that both numbers move, or both stay, according to
 * the case. Copies separate the two: a copy gets a different change probe but keeps the picture
 * probe until it is edited.
 */
#include "core/model/document_change_probe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;

// The cases rely on this order: layers()[0] is the pixel layer Bottom, and layers()[1] is the
// group whose only child is at children()[0].
Document probed_document()
{
    Document document(8, 6, PixelFormat::rgba8());
    document.add_pixel_layer("Bottom", PixelBuffer(8, 6, PixelFormat::rgba8()));
    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    group.add_child(Layer(document.allocate_layer_id(), "Child", PixelBuffer(8, 6, PixelFormat::rgba8())));
    document.add_layer(group);
    return document;
}

TEST(DocumentChangeProbe, ChangesWithWhatTheRenderShowsOnly)
{
    // 0 stands for no document; a live document is checked further down to give something else.
    EXPECT_EQ(document_change_probe(nullptr), 0u);
    struct Case {
        char const* name;
        std::function<void(Document&)> change;
        bool changes_probe;
    };
    Case const cases[] = {
        {"nothing", [](Document&) {}, false},
        {"hiding a layer", [](Document& d) { d.layers()[0].set_visible(false); }, true},
        {"painting on a layer", [](Document& d) { d.layers()[0].pixels().pixel(1, 1)[3] = 255; }, true},
        {"a child inside a group", [](Document& d) { d.layers()[1].children()[0].set_opacity(0.5f); }, true},
        {"a new layer", [](Document& d) { d.add_pixel_layer("Top", PixelBuffer(8, 6, PixelFormat::rgba8())); }, true},
        {"the canvas size", [](Document& d) { d.resize_canvas(9, 6); }, true},
        {"the palette's colours",
            [](Document& d) {
                d.palette_editing().emplace();
                d.palette_editing()->revision = 7;
            },
            true},
        {"a guide", [](Document& d) { d.guides().push_back(Guide{GuideOrientation::vertical, 32}); }, false},
        {"metadata", [](Document& d) { d.metadata().values["note"] = "x"; }, false},
    };
    for (Case const& c : cases) {
        // Each case starts from its own document, so an edit cannot carry over into the next
        // comparison.
        Document document = probed_document();
        std::uint64_t const before = document_change_probe(&document);
        std::uint64_t const picture_before = document_picture_probe(document);
        // Asking twice must give the same number, otherwise a difference after the edit would
        // prove nothing.
        EXPECT_EQ(document_change_probe(&document), before) << c.name;
        c.change(document);
        EXPECT_EQ(document_change_probe(&document) != before, c.changes_probe) << c.name;
        EXPECT_EQ(document_picture_probe(document) != picture_before, c.changes_probe) << c.name;
    }
}

TEST(DocumentChangeProbe, TellsTwoEqualDocumentsApart)
{
    Document const first = probed_document();
    Document const copy = first;
    EXPECT_NE(document_change_probe(&first), document_change_probe(&copy));
    EXPECT_NE(document_change_probe(&first), 0u);
}

// Undo keeps copies: a copy shows its original's picture until it changes,
// and two documents built alike are not taken for each other.
TEST(DocumentChangeProbe, PictureProbeFollowsACopyUntilItChanges)
{
    Document const first = probed_document();
    Document copy = first;
    EXPECT_EQ(document_picture_probe(copy), document_picture_probe(first));
    EXPECT_NE(document_picture_probe(probed_document()), document_picture_probe(first));
    copy.layers()[1].children()[0].set_blend_mode(BlendMode::multiply);
    EXPECT_NE(document_picture_probe(copy), document_picture_probe(first));
}

} // namespace
