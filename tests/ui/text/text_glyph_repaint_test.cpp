/*
 * Checks that repainting text after an edit, reusing what was painted before, cannot be told from
 * painting it whole. The painter keeps state between calls, and forget_text_glyph_repaint() clears
 * it, so the order of renders and forgets decides which route a render takes. One test compares
 * bytes through the full layer renderer over many edit sequences. The other calls the painter
 * directly to see which rectangle it redrew.
 */
#include "ui/text/text_glyph_repaint.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_rasterizer.h"

#include <QImage>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One editing session in a single style. The order of the texts matters, since each is rendered on
// top of what the one before left remembered.
struct EditCase {
    char const* name;
    int size;
    bool italic;
    int anti_alias;
    std::vector<QString> texts; // typed one after another
};

TextLayerData typed_text(EditCase const& edit, QString const& text)
{
    TextLayerData data;
    data.text = text;
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = edit.size;
    data.italic = edit.italic;
    data.anti_alias = edit.anti_alias;
    data.color = QColor(20, 40, 200);
    return data;
}

// Colour, layout width and runs come from the data itself and the transform is the identity, so
// two calls with equal data can differ only through the remembered painting.
PixelBuffer render_typed(TextLayerData const& data)
{
    return render_text_layer_pixels(
        data, data.color, data.layout_width, data.paragraph_runs, data.runs, std::nullopt, 1.0, 1.0, QTransform())
        .pixels;
}

bool same_bytes(PixelBuffer const& a, PixelBuffer const& b)
{
    // These checks must come first: the loop walks a's rows and std::equal takes b's length on
    // trust, so a smaller b would be read past its end.
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (!std::equal(a.row(y).begin(), a.row(y).end(), b.row(y).begin())) {
            return false;
        }
    }
    return true;
}

// The sequences aim at edits that disturb more than the typed glyph: text that shifts everything
// after it, kerning pairs and ligatures that reshape a neighbour ("Tf" to "Tfi"), slanted glyphs
// that overhang the next one, and a first line that changes while the second stays.
std::vector<EditCase> const edit_cases = {
    {"Append", 72, false, 2,
        {"The quick brown fox jumps over lazy dog", "The quick brown fox jumps over lazy dogs",
            "The quick brown fox jumps over lazy dogsa", "The quick brown fox jumps over lazy dogsab"}},
    {"InsertInTheMiddle", 72, false, 2,
        {"The quick brown fox", "The quickk brown fox", "The quick kbrown fox", "Xhe quick kbrown fox"}},
    {"Delete", 72, false, 2, {"The quick brown fox", "The quick brown fo", "The quic brown fo", "he quic brown fo"}},
    {"KerningAndLigaturePairs", 72, false, 2,
        {"AVATAR To", "AVATAR ToW", "AVATAR ToWA", "AVATAR Tf", "AVATAR Tfi", "AVATAR Tffi", "AVATAR Tffl",
            "AV AV", "AVAV"}},
    {"ItalicOverhangs", 72, true, 2, {"fff jjj", "fff jjjf", "fff jjjff", "ffjff jjjff", "ffjff jjjf"}},
    {"HardEdges", 72, false, 0, {"Hard edge", "Hard edges", "Hard edgess", "Hard edgs"}},
    {"TwoLines", 48, false, 2, {"First line\nSecond", "First line\nSecond!", "First lines\nSecond!", "First lines\nSecond"}},
    {"FromEmpty", 72, false, 2, {"a", "ab", "a", "ab c"}},
};

// The repaint must leave every byte as a full render of the same text.
TEST(TextGlyphRepaint, EveryEditGivesTheBytesOfAFullRender)
{
    auto const font_guard = text_test::use_text_test_application();
    for (EditCase const& edit : edit_cases) {
        // Nothing may carry over from the previous case, so the first text of each case has no
        // earlier painting to build on.
        forget_text_glyph_repaint();
        for (QString const& text : edit.texts) {
            TextLayerData const data = typed_text(edit, text);
            PixelBuffer const repainted = render_typed(data);
            // Forgetting here forces the next render to be a full one. That full render then stays
            // remembered and is what the following text repaints from, so a wrong repaint cannot
            // leak into later steps.
            forget_text_glyph_repaint();
            PixelBuffer const full = render_typed(data);
            // Two empty buffers would compare equal, so an empty render has to fail by itself.
            EXPECT_FALSE(full.empty()) << edit.name;
            EXPECT_TRUE(same_bytes(repainted, full)) << edit.name << ": " << text.toStdString();
        }
    }
}

// What makes the repaint worth having: typing at the end of a long line
// draws the last glyphs again, not the line.
TEST(TextGlyphRepaint, TypingAtTheEndRedrawsOnlyTheLastGlyphs)
{
    auto const font_guard = text_test::use_text_test_application();
    forget_text_glyph_repaint();
    EditCase const edit{"Append", 72, false, 2, {}};
    QColor const color(20, 40, 200);
    // Goes below the layer renderer because paint_text_document() returns the redrawn rectangle,
    // or nothing when it painted the whole text.
    auto paint = [&](QString const& text) {
        TextLayoutDocument const layout =
            build_text_layout_document(typed_text(edit, text), color, 0, QString(), QString(), 1.0, 1.0, 1.0);
        QSizeF const size = layout.document->size();
        QRectF const bounds(0.0, 0.0, std::ceil(size.width()) + 2.0, std::ceil(size.height()) + 2.0);
        QImage image(bounds.size().toSize(), QImage::Format_RGBA8888_Premultiplied);
        // The image starts blank each time, so glyphs that are not redrawn cannot come from the
        // image passed in.
        image.fill(Qt::transparent);
        std::optional<QRect> const redrawn = paint_text_document(image, layout.document.get(), bounds, QPointF(), QPen(color), true);
        return std::make_pair(image, redrawn);
    };
    auto const [first, first_redrawn] = paint(QStringLiteral("The quick brown fox jumps over lazy dog"));
    EXPECT_FALSE(first_redrawn);
    auto const [typed, typed_redrawn] = paint(QStringLiteral("The quick brown fox jumps over lazy dogs"));
    ASSERT_TRUE(typed_redrawn);
    // The redrawn part must begin in the last quarter of the image: at a width of 1600, beyond x
    // 1200.
    EXPECT_GT(typed_redrawn->left(), typed.width() * 3 / 4);
    // A text with a frame border is more than glyphs: painted whole.
    TextLayoutDocument const framed =
        build_text_layout_document(typed_text(edit, "Framed"), color, 0, QString(), QString(), 1.0, 1.0, 1.0);
    QTextFrameFormat border = framed.document->rootFrame()->frameFormat();
    border.setBorder(1.0);
    framed.document->rootFrame()->setFrameFormat(border);
    QImage image(200, 120, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    EXPECT_FALSE(paint_text_document(image, framed.document.get(), QRectF(0, 0, 200, 120), QPointF(), QPen(color), true));
    // The same document and bounds again, the easiest case for a repaint, must still report a
    // whole painting.
    EXPECT_FALSE(paint_text_document(image, framed.document.get(), QRectF(0, 0, 200, 120), QPointF(), QPen(color), true));
}

} // namespace
