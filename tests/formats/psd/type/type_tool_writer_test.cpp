/*
 * Checks the PSD text writers mostly by reading their output back: engine data is searched as raw
 * bytes or parsed into runs, and whole payloads go through the type tool readers. Layers start
 * from string metadata, and record_of wraps one where the gate between keeping an imported block
 * and generating a new one is asked. The payload tests follow a layer's rectangle and metadata to
 * the transform, bounds and closing 16 bytes. The last test hands generated payloads back as kept
 * blocks, so it relies on generator and readers agreeing.
 */
#include "formats/psd/type/engine_data_writer.h"
#include "formats/psd/type/engine_text_runs.h"
#include "formats/psd/type/stored_text_runs.h"
#include "formats/psd/type/type_tool_reader.h"
#include "formats/psd/type/type_tool_writer.h"

#include "core/warp/text_warp.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/primitives/unicode_text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velmor;
using namespace velmor::psd;

namespace {

std::string text_of(Bytes const& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

bool contains(Bytes const& bytes, std::string_view part)
{
    return text_of(bytes).find(part) != std::string::npos;
}

// The pixel buffer is 0 by 0, so the geometry in the payload tests can come only from the Rect
// argument and the metadata.
Layer text_layer(std::map<std::string, std::string> metadata)
{
    Layer layer(1, "Text", PixelBuffer(0, 0, PixelFormat::rgba8()));
    for (auto& [key, value] : metadata) {
        layer.metadata()[key] = value;
    }
    return layer;
}

// The record holds a pointer, so the layer has to outlive it. A temporary layer will do only
// within the expression that creates it.
EncodedLayer record_of(Layer const& layer)
{
    EncodedLayer record;
    record.layer = &layer;
    return record;
}

} // namespace

TEST(EngineDataWriter, TextStringsAndDefaults)
{
    // With no runs given, one default run covers the text and its closing carriage return: "Hi"
    // makes 3 units, hence the run length 3.
    const Bytes data = build_engine_data("Hi", {}, {}, 0, {}, 3);
    // The length 15 is needed because a plain literal would end at its first NUL; it covers
    // everything up to the carriage return.
    EXPECT_TRUE(contains(data, std::string("/Text (\xFE\xFF\0H\0i\0\r)", 15)));
    EXPECT_TRUE(contains(data, "/StyleSheetData << /Font 1 /FontSize 36.000000 /FauxBold false"));
    EXPECT_TRUE(contains(data, "/RunLengthArray [ 3 ] /IsJoinable 2"));
    EXPECT_TRUE(contains(data, "<< /Name (\xFE\xFF\0A\0d\0o\0b\0e\0I\0n\0v\0i\0s\0F\0o\0n\0t) /Script 0 /FontType 0"));
    EXPECT_TRUE(contains(data, generated_engine_data_marker));
    EXPECT_TRUE(contains(data, " /PointBase [ 0.0 0.0 ]"));
    // Escaping works on the bytes of the UTF-16 units: "(" is 00 28 and comes out as 00 5C 28, so
    // a reader doesn't take the 28 for a bracket of its own.
    EXPECT_EQ(engine_data_string("("), std::string("(\xFE\xFF\0\\(\x29", 6) + ")");
    // A unit whose high byte is a backslash gets the escape too.
    EXPECT_EQ(engine_data_string("\xE5\xB0\x80"), std::string("(\xFE\xFF\\\\\x00)", 7));
    // The last argument is clamped to 0 to 16 before it is written: 99 gives 16 and -1 gives 0.
    EXPECT_TRUE(contains(build_engine_data("a", {}, {}, 0, {}, 99), "/AntiAlias 16 "));
    EXPECT_TRUE(contains(build_engine_data("a", {}, {}, 0, {}, -1), "/AntiAlias 0 "));
    const Bytes box = build_engine_data("a", {}, {}, 1, PsdTextBoundsD{0, 0, 200, 100}, 3);
    EXPECT_TRUE(contains(box, "/BoxBounds [ 0.000000 0.000000 200.000000 100.000000 ]"));
}

TEST(EngineDataWriter, StyleSheetsAndParagraphs)
{
    // The size 0.5 is raised to 1. The horizontal scale 1.00005 is close enough to 1 to be left
    // out, while 1.5 is written. The colour's four values begin with a fixed-looking 1.0, followed
    // by red, green and blue divided by 255.
    PsdTextStyleRun red;
    red.font_size = 0.5;
    red.color = RgbColor{255, 0, 0};
    red.horizontal_scale = 1.00005;
    red.vertical_scale = 1.5;
    EXPECT_EQ(engine_style_sheet_data(red, 1),
              "<< /Font 1 /FontSize 1.000000 /FauxBold false /FauxItalic false /AutoLeading true /Leading 1.200000 "
              "/VerticalScale 1.500000 /AutoKerning true /Kerning 0 /FillColor << /Type 1 /Values [ 1.0 1.000000 "
              "0.000000 0.000000 ] >> >>");
    PsdTextStyleRun fixed;
    // An explicit leading switches automatic leading off.
    fixed.leading = 14;
    EXPECT_NE(engine_style_sheet_data(fixed, 2).find("/AutoLeading false /Leading 14.000000"), std::string::npos);
    PsdTextParagraphRun hanging;
    // A negative first line indent is what makes the paragraph hanging, and an automatic leading
    // of 0 falls back to 1.2.
    hanging.first_line_indent = -10;
    hanging.start_indent = 20;
    hanging.auto_leading = 0;
    const std::string properties = engine_paragraph_properties(hanging);
    EXPECT_NE(properties.find("/FirstLineIndent -10 /StartIndent 20"), std::string::npos);
    EXPECT_NE(properties.find("/AutoLeading 1.2 /LeadingType 0 /Hanging true"), std::string::npos);

    PsdTextStyleRun arial;
    arial.length = 1;
    PsdTextStyleRun times = arial;
    times.font_family = "Times";
    PsdTextParagraphRun short_run;
    short_run.length = 1;
    PsdTextParagraphRun empty_run;
    // The text is 4 units long with its closing return, but the style runs add up to 3, so the
    // last one grows from 1 to 2. Of the paragraph runs, the one without a length is dropped and
    // the other grows from 1 to 4.
    const Bytes data = build_engine_data("abc", std::vector{arial, times, arial}, std::vector{short_run, empty_run}, 0, {}, 3);
    // Runs reopen from what was written: lengths stretched to the text.
    const auto runs = extract_engine_text_runs(data, "abc\n", 36, {}, {});
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 3u);
    EXPECT_EQ(runs->at(1).font_family, "Times");
    EXPECT_EQ(runs->at(2).length, 2);
    const auto paragraphs = extract_engine_paragraph_runs(data, "abc\n");
    ASSERT_TRUE(paragraphs);
    ASSERT_EQ(paragraphs->size(), 1u);
    EXPECT_EQ(paragraphs->at(0).length, 4);
}

TEST(TypeToolWriter, GateKeepsUneditedImports)
{
    // The two transforms differ by 0.0000001, which the gate has to take as equal; otherwise
    // rounding in the stored numbers would pass for an edit.
    Layer layer = text_layer({{"velmor.text", "Hello"},
                              {"velmor.text.raster_status", "psd_raster_preview"},
                              {"velmor.text.transform", "1 0 0 1 5 6"},
                              {"velmor.psd.text.transform", "1 0 0 1 5 6.0000001"}});
    // Without a kept block to write back the text must be generated.
    EXPECT_TRUE(should_write_generated_text_block(record_of(layer)));
    // Two bytes are no readable payload, yet they are enough here: the gate goes by the block
    // being there, not by its content.
    layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"TySh", Bytes{1, 2}, false, -1});
    EXPECT_FALSE(should_write_generated_text_block(record_of(layer)));
    // Now the difference is about 0.00001, which counts as a move by the user, so the kept block
    // no longer fits.
    layer.metadata()["velmor.text.transform"] = "1 0 0 1 5 6.00001";
    EXPECT_TRUE(should_write_generated_text_block(record_of(layer)));
    layer.metadata()["velmor.text.raster_status"] = "velmor_raster";
    EXPECT_TRUE(should_write_generated_text_block(record_of(layer)));
    // Same layer, which as a plain layer was just due for a generated block: the group kind alone
    // turns the answer to false.
    EncodedLayer group = record_of(layer);
    group.kind = EncodedLayerKind::group;
    EXPECT_FALSE(should_write_generated_text_block(group));
    EXPECT_FALSE(should_write_generated_text_block(record_of(text_layer({}))));
}

TEST(TypeToolWriter, PointTextPayloadGeometry)
{
    EXPECT_EQ(photoshop_type_tool_payload_for_layer(text_layer({{"velmor.text", ""}}), Rect{0, 0, 1, 1}), std::nullopt);
    const Layer layer = text_layer({{"velmor.text", "Hello"}});
    // Point text has its origin at the bottom left of the rectangle, so y is 20 + 40 = 60 and the
    // bounds reach up from 0 to -40. Adding the origin to the bounds gives the tail 10, 20, 110,
    // 60.
    const auto payload = photoshop_type_tool_payload_for_layer(layer, Rect{10, 20, 100, 40});
    ASSERT_TRUE(payload);
    const auto geometry = extract_type_tool_geometry(*payload);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->transform, (std::array<double, 6>{1, 0, 0, 1, 10, 60}));
    EXPECT_EQ(geometry->bounds, (PsdTextBoundsD{0, -40, 100, 0}));
    EXPECT_EQ(geometry->bounding_box, geometry->bounds);
    EXPECT_EQ(geometry->tail_bounds, (std::array<std::int32_t, 4>{10, 20, 110, 60}));
    EXPECT_EQ(geometry->text_index, 0);
    EXPECT_FALSE(geometry->warp);
    EXPECT_EQ(extract_engine_data_text(*payload), "Hello");
    EXPECT_EQ(extract_type_tool_text_box(*payload), std::nullopt);
    EXPECT_TRUE(contains(*payload, "warpNone"));

    // Box text has its origin at the top left instead, so y stays 20. The box width 200 replaces
    // the rectangle's 100, the height 0 is raised to 1, and the negative index becomes 0.
    const Layer box = text_layer({{"velmor.text", "Hello"},
                                  {"velmor.text.flow", "box"},
                                  {"velmor.text.box_width", "200"},
                                  {"velmor.text.box_height", "0"},
                                  {"velmor.psd.text.index", "-5"}});
    const auto box_payload = photoshop_type_tool_payload_for_layer(box, Rect{10, 20, 100, 40});
    ASSERT_TRUE(box_payload);
    const auto box_geometry = extract_type_tool_geometry(*box_payload);
    ASSERT_TRUE(box_geometry);
    EXPECT_EQ(box_geometry->bounds, (PsdTextBoundsD{0, 0, 200, 1}));
    EXPECT_EQ(box_geometry->box_bounds, (PsdTextBoundsD{0, 0, 200, 1}));
    EXPECT_EQ(box_geometry->transform[5], 20);
    EXPECT_EQ(box_geometry->tail_bounds, (std::array<std::int32_t, 4>{10, 20, 210, 21}));
    EXPECT_EQ(box_geometry->text_index, 0);
    EXPECT_EQ(extract_type_tool_text_box(*box_payload), (Rect{0, 0, 200, 1}));
}

TEST(TypeToolWriter, DefaultsFromLayerMetadata)
{
    struct Case {
        const char* size;
        double expected;
    };
    // Sizes are clamped to 1 to 8192, text that is no number gives 36, and a fraction is cut off,
    // not rounded: 12.9 becomes 12.
    for (Case c : {Case{"0", 1}, Case{"99999", 8192}, Case{"abc", 36}, Case{"12.9", 12}}) {
        const Layer layer = text_layer({{"velmor.text", "ab"}, {"velmor.text.size", c.size}, {"velmor.text.font", "psd TEXT"}});
        const auto payload = photoshop_type_tool_payload_for_layer(layer, Rect{0, 0, 10, 10});
        ASSERT_TRUE(payload);
        const auto runs = extract_engine_text_runs(*payload, "ab", 36, {}, {});
        ASSERT_TRUE(runs);
        EXPECT_EQ(runs->at(0).font_size, c.expected) << c.size;
        EXPECT_EQ(runs->at(0).font_family, "Arial");
    }
    // Five numbers are no transform: the record's position stands.
    const Layer five = text_layer({{"velmor.text", "ab"},
                                   {"velmor.text.transform", "1 0 0 1 5"},
                                   {"velmor.psd.text.transform", "2 0 0 2 7 8"},
                                   {"velmor.text.flow", "box"}});
    // The second transform, though complete, isn't used in place of the broken one. The box flow
    // keeps y at 4; as point text it would be 4 + 10 = 14.
    const auto geometry = extract_type_tool_geometry(*photoshop_type_tool_payload_for_layer(five, Rect{3, 4, 10, 10}));
    EXPECT_EQ(geometry->transform, (std::array<double, 6>{1, 0, 0, 1, 3, 4}));
}

TEST(TypeToolWriter, WarpedTextClosesWithFloatsThatReadBack)
{
    TextWarp warp;
    warp.style = "warpArc";
    warp.orientation = "Vrtc";
    warp.bend = 50;
    warp.left = 0;
    warp.top = -30;
    warp.right = 120;
    warp.bottom = 6;
    const Layer layer = text_layer({{"velmor.text", "Arc"}, {"velmor.text.warp", serialize_text_warp(warp)}});
    const auto payload = photoshop_type_tool_payload_for_layer(layer, Rect{0, 0, 120, 36});
    ASSERT_TRUE(payload);
    // The last 16 bytes are four big-endian 32-bit values. Taken as an integer, the float -30
    // would read as -1041235968, so the reader has to tell the two forms apart.
    BigEndianReader tail(ByteSpan(*payload).subspan(payload->size() - 16));
    EXPECT_EQ(read_f32(tail), 0.0f);
    EXPECT_EQ(read_f32(tail), -30.0f);
    const auto geometry = extract_type_tool_geometry(*payload);
    ASSERT_TRUE(geometry);
    ASSERT_TRUE(geometry->warp);
    EXPECT_EQ(geometry->warp->style, "warpArc");
    EXPECT_EQ(geometry->warp->orientation, "Vrtc");
    EXPECT_EQ(geometry->warp->bend, 50);
    // These are the warp's own bounds, not the layer's rectangle, which would end at 36.
    EXPECT_EQ(geometry->tail_bounds, (std::array<std::int32_t, 4>{0, -30, 120, 6}));
}

TEST(TypeToolWriter, PatchesTheKeptBlockInPlaceIncludingEscapedEngineText)
{
    // A kept block as a program other than this one wrote it: its own text
    // item and its engine data, with escapes inside the engine string.
    const Layer source = text_layer({{"velmor.text", "Hello"}});
    // Used only by the length case at the end; each pass of the loop makes its own block from the
    // old text.
    const Bytes generated = *photoshop_type_tool_payload_for_layer(source, Rect{0, 0, 50, 20});

    struct Case {
        const char* old_text;
        const char* new_text;
    };
    // Each pair has equal length in UTF-16 units, though not in bytes once escaped. The third new
    // text starts with U+4E28, whose low byte is the code of "(", and the emoji takes two units,
    // so with "abc" it makes 5 like "Hello".
    for (Case c : {Case{"Hello", "Hallo"}, Case{"Hello", "(a\\b)"}, Case{"(x)", "\xE4\xB8\xA8yz"},
                   Case{"Hello", "\xF0\x9F\x98\x80" "abc"}}) {
        Layer imported = text_layer({{"velmor.text", c.old_text}});
        Bytes kept = *photoshop_type_tool_payload_for_layer(imported, Rect{0, 0, 50, 20});
        // The text may change only after the kept block was made, or the block would already hold
        // the new text.
        imported.metadata()["velmor.text"] = c.new_text;
        imported.metadata()["velmor.text.source_block"] = "TySh";
        imported.unknown_psd_blocks().push_back(UnknownPsdBlock{"TySh", kept, false, -1});
        const auto patched = photoshop_type_tool_payload_for_layer(imported, Rect{0, 0, 50, 20});
        ASSERT_TRUE(patched) << c.new_text;
        EXPECT_EQ(extract_engine_data_text(*patched), c.new_text);
        // The descriptor still reads and its text item holds the new text.
        BigEndianReader reader(*patched);
        // Skips the 56 bytes before the text descriptor: version fields around a transform of six
        // 8-byte doubles.
        reader.skip(2 + 48 + 2 + 4);
        const DescriptorObject text = read_descriptor(reader);
        // The descriptor's text keeps the closing carriage return, which extract_engine_data_text
        // leaves off.
        EXPECT_EQ(descriptor_value(text, "Txt ")->text, std::string(c.new_text) + "\r");
        EXPECT_EQ(extract_type_tool_geometry(*patched), extract_type_tool_geometry(kept));
    }

    // A different length in UTF-16 units means a generated payload.
    Layer longer = text_layer({{"velmor.text", "Hello!"}, {"velmor.text.source_block", "TySh"}});
    longer.unknown_psd_blocks().push_back(UnknownPsdBlock{"TySh", generated, false, -1});
    const auto regenerated = photoshop_type_tool_payload_for_layer(longer, Rect{0, 0, 50, 20});
    ASSERT_TRUE(regenerated);
    EXPECT_EQ(extract_engine_data_text(*regenerated), "Hello!");
}
