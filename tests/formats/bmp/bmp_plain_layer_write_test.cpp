/*
 * Checks that writing a document made of one plain layer gives the same file bytes as sending the
 * same picture through the compositor. One helper builds a 5 x 3 document, another adds a hidden
 * layer so that it no longer counts as plain, and both versions are then written and compared at
 * each encoding. The second test changes one property at a time and expects the document to stop
 * counting as plain.
 */
#include "formats/bmp/bmp_document_io.h"

#include "render/flatten/bmp_flatten.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmor::bmp {
namespace {

// A 5 x 3 picture whose alpha walks through opaque, transparent and
// in-between values, with colours that differ per channel so a swapped or
// rounded channel shows.
PixelBuffer plain_write_picture(bool opaque)
{
    // The fifteen pixels run through the seven alphas twice and start a third round, so each alpha
    // meets at least two different colours. The channel formulas stay within a byte: red ends at
    // 37 * 4 + 11 * 2 = 170, green falls no lower than 174 and blue ends at 123.
    PixelBuffer pixels(5, 3, PixelFormat::rgba8());
    std::uint8_t const alphas[] = {255, 0, 128, 1, 254, 77, 200};
    int n = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x, ++n) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = std::uint8_t(37 * x + 11 * y);
            p[1] = std::uint8_t(250 - 19 * x);
            p[2] = std::uint8_t(3 + 60 * y);
            p[3] = opaque ? 255 : alphas[n % 7];
        }
    }
    return pixels;
}

Document plain_write_document(bool opaque)
{
    Document document(5, 3, PixelFormat::rgba8());
    document.add_pixel_layer("Background", plain_write_picture(opaque));
    return document;
}

// The same document sent through the compositor: a hidden empty layer on
// top draws nothing but makes the document more than one plain layer.
Document through_compositor(Document document)
{
    // The document came in by value, so the caller's own stays plain and can still be compared
    // with this one.
    Layer& hidden = document.add_pixel_layer("Hidden", PixelBuffer(5, 3, PixelFormat::rgba8()));
    hidden.set_visible(false);
    return document;
}

std::vector<unsigned char> write_as(Document const& document, Encoding encoding)
{
    WriteOptions options;
    options.encoding = encoding;
    return DocumentIo::write(document, options);
}

TEST(BmpPlainLayerWrite, WritesTheCompositorsBytesForBothDepths)
{
    for (bool const opaque : {true, false}) {
        Document const document = plain_write_document(opaque);
        // This check and the one on the composited document prove that the pair differs in kind.
        // Without them, equal bytes could simply mean that both were written the same way.
        ASSERT_NE(plain_layer_rgba8(document), nullptr);
        Document const composited = through_compositor(document);
        ASSERT_EQ(plain_layer_rgba8(composited), nullptr);
        for (Encoding const encoding : {Encoding::rgba32, Encoding::rgb24}) {
            SCOPED_TRACE(std::string(opaque ? "opaque " : "translucent ") + (encoding == Encoding::rgba32 ? "32" : "24"));
            EXPECT_EQ(write_as(document, encoding), write_as(composited, encoding));
        }
    }
}

TEST(BmpPlainLayerWrite, OtherDocumentsKeepTheCompositor)
{
    struct Case {
        char const* name;
        std::function<void(Document&)> tweak;
    };
    std::vector<Case> const cases = {
        {"half opacity", [](Document& d) { d.layers()[0].set_opacity(0.5f); }},
        {"half fill", [](Document& d) { d.layers()[0].set_fill_opacity(0.5f); }},
        {"multiply", [](Document& d) { d.layers()[0].set_blend_mode(BlendMode::multiply); }},
        {"mask", [](Document& d) {
             PixelBuffer mask(5, 3, PixelFormat::gray8());
             // An even grey of 90 over the whole layer weakens every pixel without hiding any.
             mask.clear(90);
             d.layers()[0].set_mask(LayerMask{{0, 0, 5, 3}, mask, 0, false});
         }},
        {"hidden", [](Document& d) { d.layers()[0].set_visible(false); }},
        {"smaller layer", [](Document& d) {
             d.layers()[0].set_pixels(PixelBuffer(4, 2, PixelFormat::rgba8()));
         }},
        {"offset layer", [](Document& d) { d.layers()[0].set_bounds(Rect{1, 0, 5, 3}); }},
        {"rgb layer", [](Document& d) { d.layers()[0].set_pixels(PixelBuffer(5, 3, PixelFormat::rgb8())); }},
        {"two layers", [](Document& d) {
             PixelBuffer top(5, 3, PixelFormat::rgba8());
             top.pixel(2, 1)[3] = 255;
             d.add_pixel_layer("Top", top);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh document, so a null result comes from its one tweak and
        // not from an earlier one. The translucent picture keeps alpha in play.
        Document document = plain_write_document(false);
        c.tweak(document);
        EXPECT_EQ(plain_layer_rgba8(document), nullptr);
        // Its file is the compositor's picture, not the layer's bytes.
        Document const composited = through_compositor(document);
        for (Encoding const encoding : {Encoding::rgba32, Encoding::rgb24}) {
            EXPECT_EQ(write_as(document, encoding), write_as(composited, encoding));
        }
    }
}

} // namespace
} // namespace velmor::bmp
