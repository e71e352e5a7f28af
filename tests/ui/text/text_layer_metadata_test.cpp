/*
 * Checks how text layer settings are read from and written to a layer's string metadata. Reading
 * turns strings into typed values with defaults and limits, and gives no data when the text is
 * blank. Writing stores the values as strings again, removes the keys that belong to an imported
 * block and leaves certain others in place. The remaining tests cover the transform's fallback
 * key, the HTML built from character runs, and the integer parser that the numeric settings rely
 * on.
 */
#include "ui/text/text_layer_metadata.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_metadata_values.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The text is set after the entries because a layer without text yields no data, so a
// "velmor.text" entry passed in would be overwritten. A failed read is reported with EXPECT, since
// ASSERT needs a function returning void, and value_or() then avoids dereferencing an empty
// optional.
TextLayerData read_text_layer(std::initializer_list<std::pair<char const*, std::string>> entries, Rect bounds = {})
{
    Layer layer = text_test::text_layer_with(entries, bounds);
    layer.metadata()["velmor.text"] = "Hello";
    auto const data = text_layer_data_from_layer(layer);
    EXPECT_TRUE(data);
    return data.value_or(TextLayerData{});
}

TEST(TextLayerMetadata, BlankTextIsNoTextData)
{
    auto const text_font = text_test::use_text_test_application();
    EXPECT_FALSE(text_layer_data_from_layer(text_test::text_layer_with({{"velmor.text", "  \n \n"}})));
    EXPECT_FALSE(text_layer_data_from_layer(text_test::text_layer_with({{"velmor.text.size", "12"}})));
    // Blankness is judged on the whole text, but nothing is trimmed from text that is kept.
    auto const kept = text_layer_data_from_layer(text_test::text_layer_with({{"velmor.text", " a\n"}}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, QStringLiteral(" a\n"));
}

TEST(TextLayerMetadata, ValuesTakeTheirDefaultsAndRanges)
{
    auto const text_font = text_test::use_text_test_application();
    struct SizeCase {
        char const* stored; // nullptr: absent
        int size;
    };
    // The leading integer is used, then limited to 1 to 16384. The default of 36 applies only to
    // an absent key: "x" reads as 0 and is raised to 1.
    SizeCase const sizes[] = {{nullptr, 36}, {"24.7", 24}, {"x", 1}, {"0", 1}, {"-5", 1}, {" 18px", 18},
        {"99999999999999999999", 16384}};
    for (SizeCase const& c : sizes) {
        TextLayerData const data = c.stored ? read_text_layer({{"velmor.text.size", c.stored}}) : read_text_layer({});
        EXPECT_EQ(data.size, c.size) << (c.stored ? c.stored : "absent");
    }
    struct AliasCase {
        char const* stored;
        int mode;
    };
    // Same pattern with a range of 0 to 16 and a default of 3: unreadable text gives 0, not the
    // default.
    AliasCase const modes[] = {{nullptr, 3}, {"99", 16}, {"-1", 0}, {"5", 5}, {"junk", 0}};
    for (AliasCase const& c : modes) {
        TextLayerData const data = c.stored ? read_text_layer({{"velmor.text.anti_alias", c.stored}}) : read_text_layer({});
        EXPECT_EQ(data.anti_alias, c.mode) << (c.stored ? c.stored : "absent");
    }
    // The flow value ignores case but not a trailing space. The flags and the layout below must
    // match exactly.
    EXPECT_TRUE(read_text_layer({{"velmor.text.flow", "BOX"}}).box_flow);
    EXPECT_FALSE(read_text_layer({{"velmor.text.flow", "box "}}).box_flow);
    EXPECT_FALSE(read_text_layer({}).box_flow);
    EXPECT_TRUE(read_text_layer({{"velmor.text.bold", "true"}}).bold);
    EXPECT_FALSE(read_text_layer({{"velmor.text.bold", "True"}}).bold);
    EXPECT_FALSE(read_text_layer({{"velmor.text.italic", "1"}}).italic);
    EXPECT_TRUE(read_text_layer({{"velmor.text.layout", "photoshop"}}).photoshop_layout);
    EXPECT_FALSE(read_text_layer({{"velmor.text.layout", "Photoshop"}}).photoshop_layout);
    // This stored name is treated like a missing font and gives the same family as an absent key.
    EXPECT_EQ(read_text_layer({{"velmor.text.font", "psd text"}}).font_family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read_text_layer({}).font_family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read_text_layer({{"velmor.text.font", "Noto Serif"}}).font_family, QStringLiteral("Noto Serif"));
    EXPECT_EQ(read_text_layer({{"velmor.text.color", "#336699"}}).color, QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(read_text_layer({{"velmor.text.color", "nonsense"}}).color, QColor(Qt::black));
    EXPECT_EQ(read_text_layer({}).color, QColor(Qt::black));
}

TEST(TextLayerMetadata, BoxAndLayoutWidthFollowTheBounds)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData const empty = read_text_layer({});
    // With empty bounds the layout width falls back to 320 and both box sides to their minimum of
    // 16.
    EXPECT_EQ(empty.layout_width, 320);
    EXPECT_EQ(empty.box_width, 16);
    EXPECT_EQ(empty.box_height, 16);
    // The stored width 5 is raised to 16, the missing height comes from the bounds, and the layout
    // width follows the bounds' 200, not the box.
    TextLayerData const sized = read_text_layer({{"velmor.text.box_width", "5"}}, Rect{3, 4, 200, 90});
    EXPECT_EQ(sized.box_width, 16);
    EXPECT_EQ(sized.box_height, 90);
    EXPECT_EQ(sized.layout_width, 200);
    EXPECT_EQ(read_text_layer({{"velmor.text.box_height", "250abc"}}).box_height, 250);
}

TEST(TextLayerMetadata, WritingSetsEveryKeyAndDropsTheImportedBlock)
{
    auto const text_font = text_test::use_text_test_application();
    // The seeded keys fall into three groups: the old text to be replaced, the source block and
    // imported geometry to be dropped, and four keys that must survive unchanged.
    Layer layer = text_test::text_layer_with({{"velmor.text", "old"}, {"velmor.text.source_block", "TySh"},
        {"velmor.psd.text.transform", "1 0 0 1 0 0"}, {"velmor.psd.text.bounds", "0 0 1 1"},
        {"velmor.psd.text.bounding_box", "0 0 1 1"}, {"velmor.psd.text.box_bounds", "0 0 1 1"},
        {"velmor.psd.text.tail_bounds", "0 0 1 1"}, {"velmor.psd.text.index", "2"},
        {"velmor.text.layout", "photoshop"}, {"velmor.text.transform", "2 0 0 2 5 5"},
        {"velmor.text.warp", "warpArc Hrzn 50 0 0 0 0 0 0 0"}, {"velmor.text.line_aware_box_preview", "true"}});
    TextLayerData data;
    data.text = QStringLiteral("Größe\nzwei");
    data.html = QStringLiteral("<p>x</p>");
    data.font_family = QStringLiteral("DejaVu Serif");
    data.size = 0;
    data.bold = true;
    data.anti_alias = 40;
    data.box_flow = true;
    // The box size 0 by -3 is stored as 1 by 1, the anti-alias value 40 as 16, and the colour's
    // alpha of 100 is not stored.
    write_text_layer_metadata(layer, data, QColor(0xAB, 0xCD, 0xEF, 100), QStringLiteral("v1"),
        QStringLiteral("v1\n0\t0\tleft"), 0, -3);
    LayerMetadata const& m = layer.metadata();
    EXPECT_EQ(m.at("velmor.text"), "Größe\nzwei");
    EXPECT_EQ(m.at("velmor.text.html"), "<p>x</p>");
    EXPECT_EQ(m.at("velmor.text.runs"), "v1");
    EXPECT_EQ(m.at("velmor.text.paragraph_runs"), "v1\n0\t0\tleft");
    EXPECT_EQ(m.at("velmor.text.flow"), "box");
    EXPECT_EQ(m.at("velmor.text.box_width"), "1");
    EXPECT_EQ(m.at("velmor.text.box_height"), "1");
    EXPECT_EQ(m.at("velmor.text.font"), "DejaVu Serif");
    // The size is written as given, without a lower limit. Reading it back is what raises 0 to 1.
    EXPECT_EQ(m.at("velmor.text.size"), "0");
    EXPECT_EQ(m.at("velmor.text.color"), "#abcdef");
    EXPECT_EQ(m.at("velmor.text.bold"), "true");
    EXPECT_EQ(m.at("velmor.text.italic"), "false");
    EXPECT_EQ(m.at("velmor.text.anti_alias"), "16");
    EXPECT_EQ(m.at("velmor.text.raster_status"), "velmor_raster");
    for (char const* gone : {"velmor.text.source_block", "velmor.psd.text.transform", "velmor.psd.text.bounds",
             "velmor.psd.text.bounding_box", "velmor.psd.text.box_bounds", "velmor.psd.text.tail_bounds",
             "velmor.psd.text.index"}) {
        EXPECT_FALSE(m.contains(gone)) << gone;
    }
    EXPECT_EQ(m.at("velmor.text.layout"), "photoshop");
    EXPECT_EQ(m.at("velmor.text.transform"), "2 0 0 2 5 5");
    EXPECT_EQ(m.at("velmor.text.warp"), "warpArc Hrzn 50 0 0 0 0 0 0 0");
    EXPECT_EQ(m.at("velmor.text.line_aware_box_preview"), "true");

    // A named colour is stored in hex form too, so readers meet a single notation.
    write_text_layer_metadata(layer, data, QColor("red"), {}, {}, 30, 40);
    EXPECT_EQ(layer.metadata().at("velmor.text.color"), "#ff0000");
}

TEST(TextLayerMetadata, TheTransformFallsBackOnlyWhenItsKeyIsAbsent)
{
    auto const text_font = text_test::use_text_test_application();
    Layer imported = text_test::text_layer_with({{"velmor.psd.text.transform", "1 0.5 -0.5 1 10 20"}});
    auto const fallback = text_layer_transform(imported);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, (std::array<double, 6>{1, 0.5, -0.5, 1, 10, 20}));
    auto const q = text_layer_qtransform(imported);
    ASSERT_TRUE(q);
    // Fixes the order of the six numbers: x is 1*2 - 0.5*4 + 10 = 10 and y is 0.5*2 + 1*4 + 20 =
    // 25.
    EXPECT_EQ(q->map(QPointF(2, 4)), QPointF(2 - 2 + 10, 1 + 4 + 20));
    // A present but broken key ends the search: the valid imported transform is not used in its
    // place.
    imported.metadata()["velmor.text.transform"] = "1 0 0 oops";
    EXPECT_FALSE(text_layer_transform(imported));
    EXPECT_FALSE(text_layer_transform(text_test::text_layer_with({})));

    EXPECT_FALSE(transform_changes_shape(QTransform::fromTranslate(300, -20)));
    // Tiny rounding differences are tolerated: 0.0000005 off is still no change, while 0.00001
    // below is.
    EXPECT_FALSE(transform_changes_shape(QTransform(1.0000005, 0, 0, 1, 0, 0)));
    EXPECT_TRUE(transform_changes_shape(QTransform::fromScale(1.00001, 1)));
    // The third argument is a perspective term, which changes the shape although scale and
    // rotation are untouched.
    EXPECT_TRUE(transform_changes_shape(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1)));
}

TEST(TextLayerMetadata, TheSnapshotCarriesTheRunsCharacterFormatting)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData data;
    data.text = QStringLiteral("Red and blue");
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = 20;
    // Each line after the version holds start, length, size, bold, italic, colour and a
    // percent-encoded family. The runs cover 0 to 3 and 3 to 12, the whole text.
    QString const runs = QStringLiteral(
        "v1\n0\t3\t20\t1\t0\t#ff0000\tDejaVu%20Sans\n3\t9\t30\t0\t1\t#0000ff\tDejaVu%20Serif");
    QString const html = text_layer_html(data.text, runs, data, Qt::black);
    QTextDocument document;
    document.setHtml(html);
    EXPECT_EQ(document.toPlainText(), data.text);
    QTextCursor cursor(&document);
    // The cursor reports the character before it, so positions 1 and 8 fall well inside the first
    // and second run.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(8);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue));
    EXPECT_TRUE(cursor.charFormat().fontItalic());
    // The 30 comes from the run and must win over the layer's own size of 20.
    EXPECT_EQ(cursor.charFormat().font().pixelSize(), 30);
}

TEST(TextLayerMetadata, LeadingIntegersNeverOverflow)
{
    struct Case {
        char const* text;
        int value;
    };
    // Digits are read up to the first other character, and a value too large stops at the int
    // limits. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    Case const cases[] = {{"", 0}, {"  42abc", 42}, {"+7", 7}, {"-12", -12}, {"abc", 0}, {"3.9", 3},
        {"99999999999999999999999", 2147483647}, {"-99999999999999999999999", -2147483647 - 1}};
    for (Case const& c : cases) {
        EXPECT_EQ(leading_decimal_integer(c.text), c.value) << c.text;
    }
    LayerMetadata const metadata{{"a", "-3"}, {"b", "12"}};
    // A stored value below 1 is raised to 1; the fallback of 50 is for a missing key and is not
    // used here.
    EXPECT_EQ(metadata_int_or(metadata, "a", 50), 1);
    EXPECT_EQ(metadata_int_or(metadata, "b", 50), 12);
    EXPECT_EQ(metadata_int_or(metadata, "c", 50), 50);
    // A missing key can be read two ways: as an empty string, or as an empty result that tells
    // "absent" from "empty".
    EXPECT_EQ(metadata_text_or_empty(metadata, "c"), QString());
    EXPECT_FALSE(find_metadata_text(metadata, "c"));
}

} // namespace
