/*
 * Checks the sentences Velmor composes about PSD content it converts, merely keeps or cannot edit,
 * and the dialog that lists them. Small builders make documents, layers, block payloads and
 * image-resource bytes in memory; the tests hand them to the report functions and compare exact
 * text, counts and order. The dialog tests arm a callback first and then call
 * show_compatibility_report, because the callback has to inspect the dialog and end it. The last
 * test runs the same report on PSD files from the fixtures directory, so its results depend on the
 * reader as well.
 */
#include "ui/main_window/report/compatibility_report.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/text_layer_keys.h"
#include "formats/psd/document_io.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using velmor::Document;
using velmor::Layer;
using velmor::LayerKind;
using velmor::PixelBuffer;
using velmor::PixelFormat;
using velmor::ui::compatibility_warnings_for_document;

// A starting document that yields no sentence by itself: the mode is the literal "RGB" and the one
// layer holds 8-bit RGB pixels. Tests add what they want reported, so an extra sentence can be
// traced to that addition.
Document rgb_document()
{
    Document document(4, 4, PixelFormat::rgb8());
    document.metadata().values["psd.color_mode"] = "RGB";
    document.add_pixel_layer("Background", PixelBuffer(4, 4, PixelFormat::rgb8()));
    return document;
}

// 8-bit RGBA pixels draw no pixel-format sentence, so a layer made here is reported just for the
// metadata or blocks a test adds to it.
Layer pixel_layer(unsigned long long id, std::string name)
{
    return Layer(id, std::move(name), PixelBuffer(4, 4, PixelFormat::rgba8()));
}

// The payload is all zeros because the tests vary only key and length. Length matters: an iOpa
// block passes at 4 bytes but is counted at 3 or 5.
velmor::UnknownPsdBlock block(std::string key, std::size_t size)
{
    velmor::UnknownPsdBlock result;
    result.key = std::move(key);
    result.data.assign(size, 0);
    return result;
}

// An image-resources section of "8BIM" blocks with empty names and the
// given payload sizes.
std::vector<std::uint8_t> resource_section(std::vector<std::pair<std::uint16_t, std::uint32_t>> const& blocks)
{
    // An entry is 12 header bytes plus the payload rounded up to an even size. {1028, 3} becomes 4
    // signature, 2 id, 2 name, 4 length and 4 payload bytes, 16 in all.
    std::vector<std::uint8_t> bytes;
    for (auto const& [id, size] : blocks) {
        for (char c : std::string("8BIM")) {
            bytes.push_back(std::uint8_t(c));
        }
        // High byte first, as PSD stores its numbers: 1028 is 0x0404 and gives 4, 4, while 1005 is
        // 0x03ED and gives 3, 237. The casts drop the higher bits.
        bytes.push_back(std::uint8_t(id >> 8));
        bytes.push_back(std::uint8_t(id));
        bytes.push_back(0); // empty name, padded to two bytes
        bytes.push_back(0);
        // Most significant byte first, and the unpadded size: a payload of 3 is announced as 0, 0,
        // 0, 3 although 4 bytes follow.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(std::uint8_t(size >> shift));
        }
        // An odd payload gets one pad byte that the length field does not count: 3 writes 4 bytes,
        // 16 writes 16. Without it the next "8BIM" would start at an odd offset and the entries
        // from there on would be misread.
        bytes.insert(bytes.end(), size + (size % 2), 0);
    }
    return bytes;
}

velmor::SmartObjectSource source_of(std::size_t bytes)
{
    velmor::SmartObjectSource source;
    // A size of zero leaves `data` unset instead of pointing at an empty buffer, so a test can
    // include a source that has no contents at all.
    if (bytes > 0) {
        source.data = std::make_shared<std::vector<std::uint8_t> const>(bytes, std::uint8_t(7));
    }
    return source;
}

TEST(CompatibilityReport, PlainRgbDocumentHasNothingToSayAndShowsNoDialog)
{
    // Qt widgets need an application object, so it has to exist before the call below that could
    // build a dialog.
    velmor::test::test_application();
    Document document = rgb_document();
    // Everything set here is content the report passes over in silence: three image resources, and
    // luni, 4-byte iOpa and SoLd blocks on the layer.
    document.metadata().raw_image_resources = resource_section({{1005, 16}, {1032, 16}, {1039, 8}});
    document.layers().front().unknown_psd_blocks() = {block("luni", 24), block("iOpa", 4), block("SoLd", 8)};
    EXPECT_TRUE(compatibility_warnings_for_document(document).isEmpty());

    bool dialog_seen = false;
    // Armed before the call under test. Should a dialog open after all, it is noted and rejected,
    // so the failure shows in dialog_seen and no dialog is left waiting for a person.
    auto const driver = velmor::test::when_dialog_shown("velmorCompatibilityReportDialog", [&](QDialog& dialog) {
        dialog_seen = true;
        dialog.reject();
    });
    velmor::ui::show_compatibility_report(nullptr, document, "plain.psd");
    EXPECT_FALSE(dialog_seen);
}

TEST(CompatibilityReport, UnknownLayerBlockCount)
{
    struct Case {
        std::vector<velmor::UnknownPsdBlock> blocks;
        int expected;
    };
    // The first three rows show iOpa accepted at 4 bytes but counted at 5 and at 3. The fourth
    // counts two of its five blocks; its PlLd and plLd differ only in case. The last has keys of
    // three, five and zero characters: a key that is not four characters long is counted, even
    // with an empty payload.
    Case const cases[] = {
        {{block("luni", 24), block("iOpa", 4)}, 0},
        {{block("luni", 24), block("iOpa", 5)}, 1},
        {{block("iOpa", 3)}, 1},
        {{block("lyid", 4), block("shmd", 72), block("lfx2", 100), block("PlLd", 8), block("plLd", 8)}, 2},
        {{block("abc", 2), block("abcde", 2), block("", 0)}, 3},
    };
    for (Case const& c : cases) {
        Layer layer = pixel_layer(1, "L");
        layer.unknown_psd_blocks() = c.blocks;
        EXPECT_EQ(velmor::ui::unknown_psd_layer_block_count(layer), c.expected) << c.blocks.size();
    }
}

TEST(CompatibilityReport, SentencesComeInCheckOrderWithGroupChildrenAfterTheGroup)
{
    velmor::test::test_application();
    Document document(4, 4, PixelFormat::rgb8());
    document.metadata().values["psd.color_mode"] = "CMYK";
    // Resolution and ICC profile are read; 1028 (IPTC) and 1060 (XMP) only kept.
    document.metadata().raw_image_resources = resource_section({{1005, 16}, {1028, 3}, {1039, 4}, {1060, 10}});
    velmor::SmartObjectLinkBlock link;
    // The sizes add up to 1572864 bytes, which is 1.5 times 1048576 and is reported as 1.5 MB. The
    // third source has no data; it adds nothing to the total but still counts, hence "3 smart
    // object source file(s)".
    link.sources = {source_of(1048576), source_of(524288), source_of(0)};
    document.metadata().smart_objects.blocks.push_back(link);

    // One group gathers five separate findings, which pins their order within a layer: effects,
    // satin contour, Blend If, boundary Blend If, then the block count.
    Layer group(10, "Folder", LayerKind::group);
    group.layer_style().drop_shadows.emplace_back();
    group.layer_style().satins.emplace_back();
    group.layer_style().satins.back().custom_contour_preserved = true;
    // The bytes themselves are kept data; the flag on the next line marks them as not usable as
    // RGB Blend If. The boundary ranges further down are a second, separate store with a sentence
    // of its own.
    group.raw_psd_blending_ranges() = std::vector<std::uint8_t>(7, 0);
    group.set_blend_if_rgb_compatible(false);
    group.raw_psd_group_boundary_blending_ranges() = std::vector<std::uint8_t>(7, 0);
    // Only one of these two blocks counts as unknown, so the sentence says 1 and not 2.
    group.unknown_psd_blocks() = {block("lsct", 12), block("lyid", 4)};
    Layer text = pixel_layer(11, "Title");
    text.metadata()["velmor.text"] = "Hello";
    // The TySh block has two effects: the text sentence names TySh as its origin, and the block is
    // also included in the layer's unknown count.
    text.unknown_psd_blocks() = {block("TySh", 64)};
    group.add_child(text);
    Layer placeholder = pixel_layer(12, "Caption");
    placeholder.metadata()["velmor.text"] = "Hi";
    // Caption has no TySh block and carries the placeholder status, so its sentence speaks of
    // "text data" and a generated preview, and no block count follows.
    placeholder.metadata()[velmor::text_raster_status_key] = velmor::text_raster_placeholder;
    group.add_child(placeholder);
    document.add_layer(group);

    // Builds a smart object locked for the given reason. The reason picks the sentence: "warp" and
    // "non_affine" share one wording, and a reason without a wording, such as "mystery", is quoted
    // in parentheses.
    auto smart = [](unsigned long long id, std::string name, std::string reason) {
        Layer layer = pixel_layer(id, std::move(name));
        layer.metadata()[velmor::smart_object_key] = "uuid";
        layer.metadata()[velmor::smart_object_lock_key] = std::move(reason);
        return layer;
    };
    document.add_layer(smart(20, "Filtered", "filters"));
    document.add_layer(smart(21, "Linked", "external"));
    document.add_layer(smart(22, "Warped", "warp"));
    document.add_layer(smart(23, "Bent", "non_affine"));
    document.add_layer(smart(24, "Odd", "mystery"));
    Layer curves(30, "Curves 1", LayerKind::adjustment);
    velmor::AdjustmentSettings curve_settings;
    curve_settings.kind = velmor::AdjustmentKind::curves;
    velmor::configure_adjustment_layer(curves, curve_settings);
    document.add_layer(curves);
    // Default settings on an adjustment layer give no sentence, so "Levels 1" is missing from the
    // expected list on purpose, in contrast to the curves layer before it.
    Layer levels(31, "Levels 1", LayerKind::adjustment);
    velmor::configure_adjustment_layer(levels, velmor::AdjustmentSettings{});
    document.add_layer(levels);
    // An adjustment layer that was never configured is reported with the same wording as the
    // curves layer.
    document.add_layer(Layer(32, "Unread", LayerKind::adjustment));
    document.add_layer(Layer(33, "Shape", LayerKind::vector));
    document.add_layer(Layer(34, "Deep", PixelBuffer(4, 4, PixelFormat::rgb16())));
    // Gray draws two sentences, the pixel format first and then the block count, since its iOpa
    // payload has 5 bytes.
    Layer gray(35, "Gray", PixelBuffer(4, 4, PixelFormat::gray8()));
    gray.unknown_psd_blocks() = {block("iOpa", 5)};
    document.add_layer(gray);

    // Document-wide sentences come first, then the layers in the order they were added. The
    // children Title and Caption follow all sentences of Folder and precede the next top-level
    // layer.
    QList<QString> const expected{
        "The source color mode is CMYK; Velmor converted the pixels to RGB/RGBA for editing and will export RGB PSD "
        "data from this document.",
        "The document preserves 2 unknown PSD image resource(s).",
        "The document embeds 3 smart object source file(s) (1.5 MB); they round-trip byte-for-byte.",
        "Folder is a group with layer effects. Velmor preserves them for PSD round-trip but does not render group "
        "layer effects yet.",
        "Folder contains Photoshop Satin contour settings that Velmor cannot render or edit (a custom curve or "
        "anti-aliasing). Velmor preserves them until layer styles are edited, then uses the non-anti-aliased Linear "
        "contour.",
        "Folder contains Photoshop Blend If data for an unsupported color mode or payload shape. Velmor preserves it "
        "for PSD round-trip but does not render or edit it.",
        "Folder contains Blend If data on a Photoshop group-boundary record. Velmor preserves that boundary data but "
        "does not render or edit it.",
        "Folder preserves 1 unknown PSD layer block(s).",
        "Title: extracted editable PSD text from TySh and preserved the original PSD text block; the current pixels "
        "use the PSD raster preview until the text is edited.",
        "Title preserves 1 unknown PSD layer block(s).",
        "Caption: extracted editable PSD text from text data, but Velmor generated a placeholder raster preview "
        "because the PSD text pixels were not visible.",
        "Filtered is a smart object with Smart Filters; Velmor preserves them and shows Photoshop's preview "
        "(rasterize the layer to edit it here).",
        "Linked is a smart object linked to an external file; Velmor preserves it and can update it from disk when "
        "the source file is available.",
        "Warped is a smart object with a warp or perspective transform; Velmor preserves it and shows Photoshop's "
        "preview (rasterize the layer to edit it here).",
        "Bent is a smart object with a warp or perspective transform; Velmor preserves it and shows Photoshop's "
        "preview (rasterize the layer to edit it here).",
        "Odd is a smart object Velmor can only preserve, not edit (mystery).",
        "Curves 1 is a Velmor-native adjustment layer; it round-trips in Velmor PSDs but may appear as an unsupported "
        "adjustment in other editors.",
        "Unread is a Velmor-native adjustment layer; it round-trips in Velmor PSDs but may appear as an unsupported "
        "adjustment in other editors.",
        "Shape uses an unsupported layer kind and may not export as editable PSD data.",
        "Deep uses a pixel format that can render but is not fully editable in this build.",
        "Gray uses a pixel format that can render but is not fully editable in this build.",
        "Gray preserves 1 unknown PSD layer block(s).",
    };
    QList<QString> const warnings = compatibility_warnings_for_document(document);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter. The joined text shows which sentence is missing or extra.
    ASSERT_EQ(warnings.size(), expected.size()) << warnings.join("\n").toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(warnings[i], expected[i]) << i;
    }
}

TEST(CompatibilityReport, RepeatedSentencesAppearOnceAndOtherModesAreNamed)
{
    Document document = rgb_document();
    document.metadata().values["psd.color_mode"] = "Lab";
    // Two different layers share the name Shape and so produce the same sentence. Four findings in
    // the document thus become three entries, with the repeated one kept at its first position.
    document.add_layer(Layer(2, "Shape", LayerKind::vector));
    document.add_layer(Layer(3, "Shape", LayerKind::vector));
    document.add_layer(Layer(4, "Other shape", LayerKind::vector));
    QList<QString> const warnings = compatibility_warnings_for_document(document);
    EXPECT_EQ(warnings,
        (QList<QString>{"The source color mode is Lab; Velmor currently edits through RGB/RGBA workflows.",
            "Shape uses an unsupported layer kind and may not export as editable PSD data.",
            "Other shape uses an unsupported layer kind and may not export as editable PSD data."}));
}

TEST(CompatibilityReport, DialogListsTheWarningsUnderAPlainTextHeader)
{
    velmor::test::test_application();
    Document document = rgb_document();
    document.add_layer(Layer(2, "Shape", LayerKind::vector));
    document.add_layer(Layer(3, "Deep", PixelBuffer(4, 4, PixelFormat::rgb16())));

    struct Case {
        QString name;
        QString header;
    };
    // The first name looks like markup and must appear literally; the second is empty, and the
    // header falls back to the word "document".
    Case const cases[] = {{"<b>bold</b>.psd", "Compatibility: <b>bold</b>.psd"}, {"", "Compatibility: document"}};
    for (Case const& c : cases) {
        bool seen = false;
        auto const driver = velmor::test::when_dialog_shown("velmorCompatibilityReportDialog", [&](QDialog& dialog) {
            seen = true;
            EXPECT_EQ(dialog.windowTitle(), c.header);
            auto* title = dialog.findChild<QLabel*>("dialogChromeTitleLabel");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), c.header);
            // QLabel's default format guesses whether a string is rich text and would show the
            // first name in bold. text() returns the same string either way, so the format needs
            // its own check.
            EXPECT_EQ(title->textFormat(), Qt::PlainText);
            auto* text = dialog.findChild<QPlainTextEdit*>("compatibilityReportText");
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_EQ(text->minimumSize(), QSize(520, 220));
            // Each sentence gets a "- " prefix and there is no newline after the last. The
            // Background layer adds no line.
            EXPECT_EQ(text->toPlainText(),
                "- Shape uses an unsupported layer kind and may not export as editable PSD data.\n"
                "- Deep uses a pixel format that can render but is not fully editable in this build.");
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // This click is how the callback ends the dialog. `seen` is read after
            // show_compatibility_report has returned.
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        velmor::ui::show_compatibility_report(nullptr, document, c.name);
        EXPECT_TRUE(seen) << c.name.toStdString();
    }
}

// Real files from another program, read by the PSD reader.
TEST(CompatibilityReport, FixtureFilesReportWhatTheyHold)
{
    velmor::test::test_application();
    // VELMOR_FIXTURES_DIR has to be defined by the build as a string; the name is appended below
    // its psd directory.
    auto warnings_of = [](char const* name) {
        return compatibility_warnings_for_document(
            velmor::psd::DocumentIo::read_file(std::string(VELMOR_FIXTURES_DIR) + "/psd/" + name, {}));
    };
    QList<QString> const cmyk = warnings_of("cmyk-spot.psd");
    // front() must not be called on an empty list, so this check has to end the test.
    ASSERT_FALSE(cmyk.isEmpty());
    EXPECT_TRUE(cmyk.front().startsWith("The source color mode is CMYK;"));

    QList<QString> const placed = warnings_of("placedLayer.psd");
    // The sources are so small that one decimal of a megabyte shows 0.0; the count is still given.
    EXPECT_TRUE(placed.contains("The document embeds 3 smart object source file(s) (0.0 MB); they round-trip "
                                "byte-for-byte."));
    EXPECT_TRUE(placed.contains("linked-png is a smart object linked to an external file; Velmor preserves it and "
                                "can update it from disk when the source file is available."));
    EXPECT_TRUE(placed.contains("linked-psd is a smart object linked to an external file; Velmor preserves it and "
                                "can update it from disk when the source file is available."));
    // An embedded smart object that carries no lock reason must stay unmentioned, unlike the two
    // linked ones above.
    for (QString const& warning : placed) {
        EXPECT_FALSE(warning.startsWith("embedded-png is a smart object")) << warning.toStdString();
    }

    QList<QString> const text = warnings_of("text.psd");
    EXPECT_TRUE(text.contains("Line 1 Line 2 Line 3 and text: extracted editable PSD text from TySh and preserved "
                              "the original PSD text block; the current pixels use the PSD raster preview until the "
                              "text is edited."));
    // A set drops repeats, so equal sizes prove that no sentence occurs twice in a list.
    for (QList<QString> const* list : {&cmyk, &placed, &text}) {
        EXPECT_EQ(QSet<QString>(list->begin(), list->end()).size(), list->size());
    }
}

} // namespace
