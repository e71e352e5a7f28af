/*
 * Checks the text shown in the info and properties panels, from small number and format helpers up
 * to complete lines for the document, layer, mask, adjustment, type, canvas and tool. Most tests
 * build a document, layer or state struct in memory and compare the finished string, so
 * separators, order and fallback words are all fixed here. The last test carries the texts through
 * to real labels: build_document_info_texts produces them and apply_document_info_texts writes
 * them into a panel, hiding the labels whose text is blank.
 */
#include "ui/panels/info/document_info_text.h"
#include "ui/panels/info/info_formatting.h"
#include "ui/panels/info/properties_panel.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document start_document()
{
    Document document(1024, 768, PixelFormat::rgb8());
    PixelBuffer white(1024, 768, PixelFormat::rgba8());
    white.clear(255);
    document.add_pixel_layer("Background", white);
    return document;
}

// An empty size leaves the key out altogether, so a test can tell a missing size from one that
// does not parse.
Layer text_layer(std::string text, std::string size)
{
    Layer layer(40, "Title", LayerKind::text);
    layer.metadata()["velmor.text"] = std::move(text);
    if (!size.empty()) {
        layer.metadata()["velmor.text.size"] = std::move(size);
    }
    return layer;
}

class DocumentInfoTextTest : public ::testing::Test {
protected:
    void SetUp() override { velmor::test::test_application(); }
};

TEST_F(DocumentInfoTextTest, SmallFormattersReadAsTheDocksShowThem)
{
    struct FormatCase {
        PixelFormat format;
        char const* expected;
    };
    // The casts reach values by number: color model 3 has a name, while 9 and the bit depth 7 have
    // none. Unnamed parts turn into empty strings and the separators stay, which gives the
    // odd-looking last text.
    FormatCase const formats[] = {
        {PixelFormat::rgb8(), "8-bit RGB, 3 channels"},
        {{ColorModel::grayscale, BitDepth::bits_16, 1}, "16-bit Grayscale, 1 channels"},
        {{ColorModel::cmyk, BitDepth::bits_32_float, 5}, "32-bit float CMYK, 5 channels"},
        {{static_cast<ColorModel>(3), BitDepth::bits_8, 3}, "8-bit Lab, 3 channels"},
        {{static_cast<ColorModel>(9), static_cast<BitDepth>(7), 2}, " , 2 channels"},
    };
    for (FormatCase const& c : formats) {
        EXPECT_EQ(pixel_format_description(c.format), QString::fromUtf8(c.expected));
    }
    // A default rectangle has no area and gets a word in place of a size and position.
    EXPECT_EQ(rect_description(Rect{}), QStringLiteral("empty"));
    EXPECT_EQ(rect_description(Rect{-3, 4, 10, 20}), QStringLiteral("10 x 20 at -3, 4"));

    // Values are shown to two decimals, then trailing zeros and a bare point are dropped: 0.001
    // becomes 0.00 and then 0, and 100.10 becomes 100.1.
    std::pair<double, char const*> const decimals[] = {
        {12.5, "12.5"}, {12.0, "12"}, {17.28, "17.28"}, {36.0, "36"}, {0.001, "0"}, {-1.5, "-1.5"}, {100.10, "100.1"}};
    for (auto const& [value, expected] : decimals) {
        EXPECT_EQ(trimmed_decimal_text(value), QString::fromUtf8(expected)) << value;
    }

    // The two escaped bytes are the UTF-8 form of the accented letter, so reading the value as
    // Latin-1 would show two characters. A missing key returns the fallback.
    LayerMetadata const metadata{{"key", "caf\xc3\xa9"}};
    EXPECT_EQ(layer_metadata_text(metadata, "key", {}), QStringLiteral("café"));
    EXPECT_EQ(layer_metadata_text(metadata, "other", QStringLiteral("fallback")), QStringLiteral("fallback"));
}

TEST_F(DocumentInfoTextTest, DocumentLineGivesThePhysicalSizeInTheRulerUnitOrInches)
{
    Document const document = start_document();
    // At 300 ppi, 1024 / 300 is 3.41 and 768 / 300 is 2.56. Pixels are no physical unit, so the
    // size is given in inches.
    EXPECT_EQ(document_info_line(document, MeasurementUnit::Pixels, 1.0, false),
        QStringLiteral("Document: 1024 x 768 px | 3.41 x 2.56 in | 300 ppi | 8-bit RGB, 3 channels | 1 layers | "
                       "Zoom 100% | Saved"));
    QString const centimetres = document_info_line(document, MeasurementUnit::Centimeters, 0.125, true);
    // 1024 / 300 * 2.54 is 8.67 and 768 / 300 * 2.54 is 6.50. The trailing zero stays, unlike in
    // trimmed_decimal_text. The zoom of 0.125 is 12.5%, shown as 13%.
    EXPECT_TRUE(centimetres.contains(QStringLiteral("| 8.67 x 6.50 cm |"))) << centimetres.toStdString();
    EXPECT_TRUE(centimetres.contains(QStringLiteral("Zoom 13%"))) << "halves round away from zero";
    EXPECT_TRUE(centimetres.endsWith(QStringLiteral("| Unsaved changes")));
    // Percent has no physical length either and falls back to inches, and a missing zoom reads as
    // 100%.
    EXPECT_TRUE(document_info_line(document, MeasurementUnit::Percent, std::nullopt, false)
                    .contains(QStringLiteral("3.41 x 2.56 in | 300 ppi | 8-bit RGB, 3 channels | 1 layers | Zoom 100%")));
}

TEST_F(DocumentInfoTextTest, LayerLinesNameKindLocksContentsAndEffects)
{
    Document document(100, 100, PixelFormat::rgb8());
    Layer group(1, "Folder <b>%2</b>", LayerKind::group);
    // Flag 4 is the position lock. It is set on the folder alone, so the lock shown for the child
    // further down has to come from its parent.
    group.set_lock_flags(4);
    Layer inner(2, "Inner", LayerKind::group);
    for (unsigned long long id : {3ULL, 4ULL, 5ULL}) {
        inner.add_child(Layer(id, "Leaf", PixelBuffer(2, 2, PixelFormat::rgba8())));
    }
    Layer shadowed(6, "Shadowed", PixelBuffer(10, 10, PixelFormat::rgba8()));
    shadowed.set_opacity(0.5f);
    shadowed.set_visible(false);
    // Two shadows of one kind, to show that the effects list names a kind once however many
    // entries it has.
    shadowed.layer_style().drop_shadows.resize(2);
    shadowed.layer_style().strokes.resize(1);
    group.add_child(shadowed);
    group.add_child(inner);
    document.add_layer(group);

    // From here on the layers are read out of the document, so the child is examined in its place
    // inside the folder.
    Layer const& tree_group = document.layers().front();
    // QString::arg replaces the lowest-numbered marker left in the string. If the name were
    // inserted first and further arguments followed, its %2 could be taken for a placeholder and
    // swallow one of them.
    EXPECT_EQ(layer_info_line(document, tree_group),
        QStringLiteral("Layer: Folder <b>%2</b> | Folder | Mode: Normal | Opacity: 100% | Visible | Locks: position"))
        << "the name is taken as typed, markers and all";
    // The count goes down the whole tree without the folder itself: Shadowed, Inner and the three
    // leaves make 5.
    EXPECT_EQ(layer_geometry_line(tree_group), QStringLiteral("Geometry: Bounds: empty | Contents: 5 layers | Effects: none"));

    Layer every(20, "Every", PixelBuffer(1, 1, PixelFormat::rgba8()));
    LayerStyle& style = every.layer_style();
    // Filled in reverse so that the order shown is the fixed one, not this.
    style.bevels.resize(1);
    style.strokes.resize(1);
    style.pattern_overlays.resize(1);
    style.gradient_overlays.resize(1);
    style.color_overlays.resize(1);
    style.satins.resize(1);
    style.inner_glows.resize(1);
    style.outer_glows.resize(1);
    style.inner_shadows.resize(1);
    style.drop_shadows.resize(1);
    style.show_effects = false;
    EXPECT_TRUE(layer_geometry_line(every).endsWith(QStringLiteral(
        "Effects: Drop Shadow, Inner Shadow, Outer Glow, Inner Glow, Satin, Color Overlay, Gradient Fill, "
        "Pattern Overlay, Stroke, Bevel")))
        << "hidden effects are listed too";

    Layer const& child = tree_group.children().front();
    EXPECT_EQ(layer_info_line(document, child),
        QStringLiteral("Layer: Shadowed | Pixel Layer | Mode: Normal | Opacity: 50% | Hidden | Locks: position"))
        << "the folder's lock applies inside it";
    EXPECT_EQ(layer_geometry_line(child), QStringLiteral("Geometry: Bounds: 10 x 10 at 0, 0 | Pixels: 8-bit RGB, 4 channels | "
                                                         "Effects: Drop Shadow, Stroke"));
    // Lines that do not apply to a layer are empty strings, which is what lets the properties
    // panel hide their labels.
    EXPECT_TRUE(layer_mask_line(child, false).isEmpty());
    EXPECT_TRUE(layer_adjustment_line(child).isEmpty());
    EXPECT_TRUE(text_layer_summary(child, document).isEmpty());

    // A placed file is a pixel layer carrying its source's key, as every
    // reader and the Place command store it.
    Layer placed(30, "Placed", PixelBuffer(4, 4, PixelFormat::rgba8()));
    placed.metadata()[smart_object_key] = "source-uuid";
    // The metadata key decides the kind shown here, ahead of the pixel content. With no lock set,
    // the Locks part is left out entirely.
    EXPECT_EQ(layer_info_line(document, placed),
        QStringLiteral("Layer: Placed | Smart Object | Mode: Normal | Opacity: 100% | Visible"));
}

TEST_F(DocumentInfoTextTest, MaskAndAdjustmentLines)
{
    Layer layer(9, "Levels", LayerKind::adjustment);
    AdjustmentSettings settings;
    // The kind is not assigned before the first check, so that check also relies on levels being
    // the default kind. The output range 0-255 is a default as well.
    settings.levels.master.black_input = 10;
    settings.levels.master.white_input = 240;
    settings.levels.master.gamma_percent = 120;
    configure_adjustment_layer(layer, settings);
    // The 4 x 5 buffer matches the size of the bounds. The 0 is the default value shown at the end
    // of the line, and the final true marks the mask as disabled.
    layer.set_mask(LayerMask{Rect{2, 3, 4, 5}, PixelBuffer(4, 5, PixelFormat::gray8()), 0, true});
    EXPECT_EQ(layer_mask_line(layer, true),
        QStringLiteral("Mask: Disabled | Linked | Target: Mask | Bounds 4 x 5 at 2, 3 | Default 0"));
    EXPECT_EQ(layer_adjustment_line(layer), QStringLiteral("Adjustment: Levels: black 10, white 240, gamma 120%, output 0-255"));

    // The kind selects which group of settings is described. The levels values set above are still
    // in the struct but no longer appear, and the saturation of 25 is a default.
    settings.kind = AdjustmentKind::hue_saturation;
    settings.hue_saturation.colorize = true;
    settings.hue_saturation.colorize_hue = 200;
    configure_adjustment_layer(layer, settings);
    EXPECT_EQ(layer_adjustment_line(layer), QStringLiteral("Adjustment: Colorize: hue 200, saturation 25, lightness 0"));

    // An adjustment layer that never went through configure_adjustment_layer has no settings to
    // describe and gets a fixed sentence.
    Layer bare(10, "Bare", LayerKind::adjustment);
    EXPECT_EQ(layer_adjustment_line(bare), QStringLiteral("Adjustment: No editable adjustment settings"));
}

TEST_F(DocumentInfoTextTest, TextSummaryConvertsTheSizeAndCutsAtACharacterBoundary)
{
    Document document(100, 100, PixelFormat::rgb8());
    struct SizeCase {
        double ppi;
        std::string size;
        char const* points;
    };
    // The stored size is in pixels and is shown as size * 72 / ppi points: 72 * 72 / 144 is 36 and
    // 72 * 72 / 300 is 17.28. A fraction, a missing size or a word gives a question mark.
    SizeCase const sizes[] = {{144, "72", "36"}, {300, "72", "17.28"}, {300, "72.5", "?"}, {300, "", "?"}, {300, "big", "?"}};
    for (SizeCase const& c : sizes) {
        document.print_settings().horizontal_resolution = c.ppi;
        QString const summary = text_layer_summary(text_layer("Hello", c.size), document);
        EXPECT_EQ(summary.section(QLatin1Char('\n'), 1, 1), QStringLiteral("Font: Default, %1 pt").arg(QLatin1String(c.points)))
            << c.size;
    }

    // The text holds a marker for the same reason as the folder name earlier: it must come through
    // formatting unchanged.
    Layer styled = text_layer("Hi %1", "72");
    styled.metadata()["velmor.text.bold"] = "true";
    styled.metadata()["velmor.text.italic"] = "true";
    styled.metadata()["velmor.text.flow"] = "BOX";
    styled.metadata()["velmor.text.font"] = "Inter";
    styled.metadata()["velmor.text.source_block"] = "TySh";
    styled.metadata()["velmor.text.raster_status"] = "psd_raster_preview";
    // The loop above left the resolution at 300; 144 brings the 72 pixel size back to 36 points.
    document.print_settings().horizontal_resolution = 144;
    EXPECT_EQ(text_layer_summary(styled, document),
        QStringLiteral("Text: Hi %1\nFont: Inter, 36 pt, bold, italic\nColor: #000000\nFlow: Box\nSource: PSD TySh raster preview"));

    // 79 letters and then an emoji (a surrogate pair) across the 80th unit.
    std::string const long_text = std::string(79, 'a') + "\xF0\x9F\x98\x80" + "tail";
    // The emoji takes units 80 and 81. Cutting at 80 would keep half of the pair, so the cut moves
    // back to 79 and drops the emoji whole.
    QString const first_line = text_layer_summary(text_layer(long_text, "12"), document).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(first_line, QStringLiteral("Text: ") + QString(79, QLatin1Char('a')));
    std::string const plain = std::string(100, 'b');
    EXPECT_EQ(text_layer_summary(text_layer(plain, "12"), document).section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("Text: ") + QString(80, QLatin1Char('b')))
        << "cut to 80 characters without an ellipsis";
    // Text within the limit comes back unchanged.
    EXPECT_EQ(truncated_at_character_boundary(QStringLiteral("short"), 80), QStringLiteral("short"));
}

TEST_F(DocumentInfoTextTest, CanvasInfoShowsPositionColourAndRectangle)
{
    EXPECT_EQ(canvas_info_text({}), QStringLiteral("X: -\nY: -\nRGB: -\nRect: -"));
    CanvasInfoState state;
    state.inside_document = true;
    // The negative coordinate is shown as it is: the inside_document flag, not the sign of the
    // point, decides between numbers and dashes.
    state.document_point = QPoint(12, -3);
    state.color = QColor(255, 128, 0);
    state.rect = QRect(5, 6, 30, 40);
    state.rect_label = QStringLiteral("Selection");
    EXPECT_EQ(canvas_info_text(state), QStringLiteral("X: 12\nY: -3\nRGB: 255, 128, 0  #FF8000\nSelection: 30 x 40  at 5, 6"));
    // Position and colour turn into dashes although their values are still in the state. The
    // cleared label falls back to Rect.
    state.inside_document = false;
    state.rect_label.clear();
    EXPECT_EQ(canvas_info_text(state), QStringLiteral("X: -\nY: -\nRGB: -\nRect: 30 x 40  at 5, 6"))
        << "the rectangle stays when the pointer leaves";
    // The right edge lies left of the left edge, so the width is 5 - 10 + 1 = -4. Qt calls such a
    // rectangle invalid, and it is shown as a dash, not as a negative size.
    state.rect = QRect(QPoint(10, 10), QPoint(5, 12));
    EXPECT_TRUE(canvas_info_text(state).endsWith(QStringLiteral("Rect: -")));
}

TEST_F(DocumentInfoTextTest, ToolLineListsTheSettingsOfTheCurrentTool)
{
    // One state serves all the tools below. Values set for an earlier tool stay in it, so the
    // checks also show that the current tool picks its own settings; the tolerance of 32 is a
    // default.
    ToolInfoState state;
    state.tool = CanvasTool::Brush;
    state.brush_size = 35;
    state.brush_opacity = 80;
    state.brush_softness = 25;
    EXPECT_EQ(tool_info_line(state), QStringLiteral("Tool: Brush | Size: 35 px | Opacity: 80% | Softness: 25%"));
    state.tool = CanvasTool::MagicWand;
    state.wand_contiguous = false;
    EXPECT_TRUE(tool_info_line(state).endsWith(QStringLiteral("Tolerance: 32 | non-contiguous | active layer")));
    state.tool = CanvasTool::Lasso;
    state.selection_feather = 4;
    state.selection_antialias = false;
    EXPECT_TRUE(tool_info_line(state).endsWith(QStringLiteral("| Selection: feather 4 px, hard edge")));
    state.tool = CanvasTool::Type;
    // The text size is still unset here, and the line must then end after the tool name without a
    // stray separator.
    EXPECT_EQ(tool_info_line(state).count(QLatin1Char('|')), 0) << "no text-size control, nothing more";
    state.text_size_points = 12.5;
    EXPECT_TRUE(tool_info_line(state).endsWith(QStringLiteral("| Text size: 12.5 pt")));
}

TEST_F(DocumentInfoTextTest, PropertiesLabelsShowPlainTextAndHideWhenBlank)
{
    // The panel has no parent, so the unique_ptr is its sole owner and deletes its labels with it.
    std::unique_ptr<QWidget> panel(create_properties_panel(nullptr));
    // Widgets inside a window that was never shown report isVisible() as false, so without this
    // call the visible checks would fail and the hidden ones would prove nothing.
    panel->show();
    ASSERT_EQ(panel->objectName(), QStringLiteral("propertiesPanel"));
    // Labels are found by object name, and findChild returns null for an unknown one. Renaming a
    // label in the panel therefore means changing it here.
    auto label = [&panel](char const* name) { return panel->findChild<QLabel*>(QLatin1String(name)); };

    // Without a document, the document and layer labels keep a placeholder sentence, while the
    // other texts are blank and their labels hidden.
    apply_document_info_texts(panel.get(), build_document_info_texts(nullptr, {}));
    EXPECT_EQ(label("documentInfoLabel")->text(), QStringLiteral("No document"));
    EXPECT_EQ(label("activeLayerInfoLabel")->text(), QStringLiteral("Layer: No active layer"));
    for (char const* hidden : {"activeLayerGeometryLabel", "activeLayerMaskLabel", "activeLayerAdjustmentLabel",
             "activeLayerTextLabel", "activeToolInfoLabel"}) {
        ASSERT_NE(label(hidden), nullptr) << hidden;
        EXPECT_FALSE(label(hidden)->isVisible()) << hidden;
    }

    Document document = start_document();
    // Both the name and the text look like markup. A QLabel left on automatic format detection
    // could render them as rich text and lose the tags the user typed.
    Layer layer(77, "<b>x</b>", LayerKind::text);
    layer.metadata()["velmor.text"] = "<i>typed</i>";
    document.add_layer(layer);
    // The id must already belong to a layer in the document, so this follows add_layer.
    document.set_active_layer(77);
    DocumentInfoContext context;
    context.zoom = 1.0;
    // Supplying a tool state is what fills the tool label; the first call passed none and the
    // label stayed hidden. The default tool is Move.
    context.tool = ToolInfoState{};
    // The same panel is updated a second time, so labels hidden by the first call must become
    // visible again once they have text.
    apply_document_info_texts(panel.get(), build_document_info_texts(&document, context));
    QLabel* layer_label = label("activeLayerInfoLabel");
    EXPECT_EQ(layer_label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(layer_label->text().startsWith(QStringLiteral("Layer: <b>x</b> | Text Layer")));
    EXPECT_TRUE(label("activeLayerTextLabel")->isVisible());
    EXPECT_TRUE(label("activeLayerTextLabel")->text().startsWith(QStringLiteral("Text: <i>typed</i>\n")));
    EXPECT_FALSE(label("activeLayerMaskLabel")->isVisible());
    EXPECT_EQ(label("activeToolInfoLabel")->text(), QStringLiteral("Tool: Move"));
    // The white background and the text layer make two.
    EXPECT_TRUE(label("documentInfoLabel")->text().contains(QStringLiteral("| 2 layers |")));

    // The label carries the text of a default state as soon as it is created, before any pointer
    // movement updates it.
    std::unique_ptr<QLabel> info(create_canvas_info_label(nullptr));
    EXPECT_EQ(info->objectName(), QStringLiteral("canvasInfoLabel"));
    EXPECT_EQ(info->textFormat(), Qt::PlainText);
    EXPECT_EQ(info->text(), QStringLiteral("X: -\nY: -\nRGB: -\nRect: -"));
}

} // namespace
