#include "ui/panels/info/document_info_text.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/text_layer_keys.h"
#include "ui/panels/info/info_formatting.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/helpers/text_size_units.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace velmor::ui {

namespace {

QString window_text(char const* text)
{
    return QCoreApplication::translate("velmor::ui::MainWindow", text);
}

long long rounded(double value)
{
    return std::isfinite(value) ? std::llround(value) : 0;
}

QString layer_kind_text(Layer const& layer)
{
    if (layer_is_text(layer)) {
        return window_text("Text Layer");
    }
    switch (layer.kind()) {
    case LayerKind::pixel:
        return window_text("Pixel Layer");
    case LayerKind::group:
        return window_text("Folder");
    case LayerKind::adjustment:
        return window_text("Adjustment Layer");
    case LayerKind::text:
        return window_text("Text Layer");
    case LayerKind::vector:
        return window_text("Vector Layer");
    case LayerKind::smart_object:
        return window_text("Smart Object");
    }
    return window_text("Layer");
}

QString effects_text(LayerStyle const& style)
{
    QStringList names;
    auto add = [&names](bool present, char const* name) {
        if (present) {
            names << window_text(name);
        }
    };
    add(!style.drop_shadows.empty(), "Drop Shadow");
    add(!style.inner_shadows.empty(), "Inner Shadow");
    add(!style.outer_glows.empty(), "Outer Glow");
    add(!style.inner_glows.empty(), "Inner Glow");
    add(!style.satins.empty(), "Satin");
    add(!style.color_overlays.empty(), "Color Overlay");
    add(!style.gradient_overlays.empty(), "Gradient Fill");
    add(!style.pattern_overlays.empty(), "Pattern Overlay");
    add(!style.strokes.empty(), "Stroke");
    add(!style.bevels.empty(), "Bevel");
    return names.isEmpty() ? window_text("none") : names.join(QStringLiteral(", "));
}

QString text_size_points_text(LayerMetadata const& metadata, Document const& document)
{
    auto const found = metadata.find(text_size_key);
    if (found == metadata.end()) {
        return QStringLiteral("?");
    }
    bool whole = false;
    int const pixels = QString::fromStdString(found->second).trimmed().toInt(&whole);
    if (!whole) {
        return QStringLiteral("?");
    }
    return trimmed_decimal_text(text_pixels_to_points(pixels, document));
}

QString selection_part(ToolInfoState const& state)
{
    return window_text("Selection: feather %1 px, %2")
        .arg(state.selection_feather)
        .arg(state.selection_antialias ? window_text("anti-aliased") : window_text("hard edge"));
}

QString two_hex_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

QString document_info_line(Document const& document, MeasurementUnit ruler_unit, std::optional<double> zoom,
    bool modified)
{
    MeasurementUnit const unit = measurement_unit_is_physical(ruler_unit) ? ruler_unit : MeasurementUnit::Inches;
    DocumentPrintSettings const& print = document.print_settings();
    double const horizontal_ppi = sanitized_document_ppi(print.horizontal_resolution);
    double const vertical_ppi = sanitized_document_ppi(print.vertical_resolution);
    double const physical_width = pixels_to_measurement_unit(document.width(), unit, horizontal_ppi, document.width());
    double const physical_height =
        pixels_to_measurement_unit(document.height(), unit, vertical_ppi, document.height());
    long long const zoom_percent = zoom ? rounded(*zoom * 100.0) : 100;
    // One multi-argument call: a name or number inserted early is never
    // scanned for markers again.
    return window_text("Document: %1 x %2 px | %3 x %4 %5 | %6 ppi | %7 | %8 layers | Zoom %9% | %10")
        .arg(QString::number(document.width()), QString::number(document.height()),
            QString::number(physical_width, 'f', 2), QString::number(physical_height, 'f', 2),
            measurement_unit_suffix(unit), QString::number(rounded(horizontal_ppi)),
            pixel_format_description(document.format()), QString::number(layer_tree_count(document.layers())),
            QString::number(zoom_percent), modified ? window_text("Unsaved changes") : window_text("Saved"));
}

QString no_active_layer_line()
{
    return window_text("Layer: No active layer");
}

QString layer_info_line(Document const& document, Layer const& layer)
{
    unsigned int const locks = layer_effective_lock_flags(document.layers(), layer.id());
    QStringList lock_names;
    if (locks & 1U) {
        lock_names << window_text("transparent");
    }
    if (locks & 2U) {
        lock_names << window_text("image pixels");
    }
    if (locks & 4U) {
        lock_names << window_text("position");
    }
    QString const locks_part =
        lock_names.isEmpty() ? QString() : window_text(" | Locks: %1").arg(lock_names.join(QStringLiteral(", ")));
    return window_text("Layer: %1 | %2 | Mode: %3 | Opacity: %4% | %5%6")
        .arg(QString::fromStdString(layer.name()), layer_kind_text(layer), blend_mode_name(layer.blend_mode()),
            QString::number(rounded(layer.opacity() * 100.0)),
            layer.visible() ? window_text("Visible") : window_text("Hidden"), locks_part);
}

QString layer_geometry_line(Layer const& layer)
{
    QString line = window_text("Geometry: Bounds: %1").arg(rect_description(layer.bounds()));
    if (layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::text) {
        line += window_text(" | Pixels: %1").arg(pixel_format_description(layer.pixels().format()));
    } else if (layer.kind() == LayerKind::group) {
        line += window_text(" | Contents: %1 layers").arg(static_cast<qulonglong>(layer_descendant_count(layer)));
    }
    line += window_text(" | Effects: %1").arg(effects_text(layer.layer_style()));
    return line;
}

QString layer_mask_line(Layer const& layer, bool mask_is_edit_target)
{
    if (!layer.mask()) {
        return {};
    }
    LayerMask const& mask = *layer.mask();
    return window_text("Mask: %1 | %2 | %3 | Bounds %4 | Default %5")
        .arg(mask.disabled ? window_text("Disabled") : window_text("Enabled"),
            layer_mask_linked(layer) ? window_text("Linked") : window_text("Unlinked"),
            mask_is_edit_target ? window_text("Target: Mask") : window_text("Target: Pixels"),
            rect_description(mask.bounds), QString::number(mask.default_color));
}

QString layer_adjustment_line(Layer const& layer)
{
    if (layer.kind() != LayerKind::adjustment) {
        return {};
    }
    std::optional<AdjustmentSettings> const settings = adjustment_settings_from_layer(layer);
    QString detail;
    if (!settings) {
        detail = window_text("No editable adjustment settings");
    } else {
        switch (settings->kind) {
        case AdjustmentKind::levels: {
            LevelsRecord const& master = settings->levels.master;
            detail = window_text("Levels: black %1, white %2, gamma %3%, output %4-%5")
                         .arg(master.black_input)
                         .arg(master.white_input)
                         .arg(master.gamma_percent)
                         .arg(master.black_output)
                         .arg(master.white_output);
            break;
        }
        case AdjustmentKind::curves: {
            CurvesAdjustment const& curves = settings->curves;
            detail = window_text("Curves: RGB %1, Red %2, Green %3, Blue %4 points")
                         .arg(static_cast<qulonglong>(curves.rgb.size()))
                         .arg(static_cast<qulonglong>(curves.red.size()))
                         .arg(static_cast<qulonglong>(curves.green.size()))
                         .arg(static_cast<qulonglong>(curves.blue.size()));
            break;
        }
        case AdjustmentKind::hue_saturation: {
            HueSaturationAdjustment const& hue = settings->hue_saturation;
            detail = hue.colorize ? window_text("Colorize: hue %1, saturation %2, lightness %3")
                                        .arg(hue.colorize_hue)
                                        .arg(hue.colorize_saturation)
                                        .arg(hue.colorize_lightness)
                                  : window_text("Hue/Saturation: hue %1, saturation %2, lightness %3")
                                        .arg(hue.hue_shift)
                                        .arg(hue.saturation_delta)
                                        .arg(hue.lightness_delta);
            break;
        }
        case AdjustmentKind::color_balance:
            detail = window_text("Color Balance: C/R %1, M/G %2, Y/B %3")
                         .arg(settings->cyan_red)
                         .arg(settings->magenta_green)
                         .arg(settings->yellow_blue);
            break;
        default:
            detail = window_text("Adjustment");
            break;
        }
    }
    return window_text("Adjustment: %1").arg(detail);
}

QString text_layer_summary(Layer const& layer, Document const& document)
{
    if (!layer_is_text(layer)) {
        return {};
    }
    LayerMetadata const& metadata = layer.metadata();
    QString const text = truncated_at_character_boundary(layer_metadata_text(metadata, "velmor.text", window_text("Text")), 80);
    QStringList styles;
    if (layer_metadata_text(metadata, text_bold_key, {}) == QLatin1String("true")) {
        styles << window_text("bold");
    }
    if (layer_metadata_text(metadata, text_italic_key, {}) == QLatin1String("true")) {
        styles << window_text("italic");
    }
    QString const style_part = styles.isEmpty() ? QString() : QStringLiteral(", %1").arg(styles.join(QStringLiteral(", ")));
    bool const box = layer_metadata_text(metadata, text_flow_key, QStringLiteral("point"))
                         .compare(QLatin1String("box"), Qt::CaseInsensitive)
        == 0;
    QString const source_block = layer_metadata_text(metadata, text_source_block_key, {});
    QString source = source_block.isEmpty() ? window_text("Source: Velmor text") : window_text("Source: PSD %1").arg(source_block);
    QString const raster = layer_metadata_text(metadata, text_raster_status_key, QLatin1String(text_raster_velmor));
    if (raster == QLatin1String(text_raster_psd_preview)) {
        source += window_text(" raster preview");
    } else if (raster == QLatin1String(text_raster_placeholder)) {
        source += window_text(" placeholder preview");
    }
    // Every part goes in as a literal argument, so a "%1" typed into the
    // text stays as typed.
    QString const details = window_text("%1\nFont: %2, %3 pt%4\nColor: %5\nFlow: %6\n%7")
                                .arg(text, layer_metadata_text(metadata, text_font_key, window_text("Default")),
                                    text_size_points_text(metadata, document), style_part,
                                    layer_metadata_text(metadata, text_color_key, QStringLiteral("#000000")),
                                    box ? window_text("Box") : window_text("Point"), source);
    return window_text("Text: %1").arg(details);
}

QString tool_info_line(ToolInfoState const& state)
{
    QStringList parts{window_text("Tool: %1").arg(tool_name(state.tool))};
    switch (state.tool) {
    case CanvasTool::Marquee:
    case CanvasTool::EllipticalMarquee:
    case CanvasTool::Lasso:
        parts << selection_part(state);
        break;
    case CanvasTool::MagneticLasso:
        parts << window_text("Width: %1 px | Contrast: %2% | Frequency: %3")
                     .arg(state.magnetic_width)
                     .arg(state.magnetic_contrast)
                     .arg(state.magnetic_frequency)
              << selection_part(state);
        break;
    case CanvasTool::MagicWand:
        parts << window_text("Tolerance: %1 | %2 | %3")
                     .arg(state.wand_tolerance)
                     .arg(state.wand_contiguous ? window_text("contiguous") : window_text("non-contiguous"),
                         state.wand_sample_all_layers ? window_text("sample all layers") : window_text("active layer"));
        break;
    case CanvasTool::QuickSelect:
        parts << window_text("Size: %1 px | %2 | %3")
                     .arg(state.quick_select_size)
                     .arg(state.quick_select_sample_all_layers ? window_text("sample all layers")
                                                               : window_text("active layer"),
                         state.quick_select_enhance_edge ? window_text("enhance edge") : window_text("raw edge"));
        break;
    case CanvasTool::Brush:
    case CanvasTool::CloneStamp:
    case CanvasTool::Smudge:
    case CanvasTool::Eraser:
    case CanvasTool::Line:
    case CanvasTool::Rectangle:
    case CanvasTool::Ellipse:
        parts << window_text("Size: %1 px").arg(state.brush_size) << window_text("Opacity: %1%").arg(state.brush_opacity)
              << window_text("Softness: %1%").arg(state.brush_softness);
        break;
    case CanvasTool::Type:
        if (state.text_size_points) {
            parts << window_text("Text size: %1 pt").arg(trimmed_decimal_text(*state.text_size_points));
        }
        break;
    default:
        break;
    }
    return parts.join(QStringLiteral(" | "));
}

QString empty_canvas_info_text()
{
    return QStringLiteral("X: -\nY: -\nRGB: -\nRect: -");
}

QString canvas_info_text(CanvasInfoState const& state)
{
    QString const x = state.inside_document ? QString::number(state.document_point.x()) : QStringLiteral("-");
    QString const y = state.inside_document ? QString::number(state.document_point.y()) : QStringLiteral("-");
    QString color_line = window_text("RGB: -");
    if (state.inside_document) {
        QColor const& color = state.color;
        color_line = window_text("RGB: %1, %2, %3  #%4%5%6")
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue())
                         .arg(two_hex_digits(color.red()), two_hex_digits(color.green()), two_hex_digits(color.blue()))
                         .toUpper();
    }
    QString rect_line = window_text("Rect: -");
    if (state.rect && state.rect->right() >= state.rect->left() && state.rect->bottom() >= state.rect->top()) {
        QRect const rect = state.rect->normalized();
        QString const label = state.rect_label.isEmpty() ? window_text("Rect") : state.rect_label;
        rect_line = window_text("%1: %2 x %3  at %4, %5")
                        .arg(label, QString::number(rect.width()), QString::number(rect.height()),
                            QString::number(rect.x()), QString::number(rect.y()));
    }
    return window_text("X: %1\nY: %2\n%3\n%4").arg(x, y, color_line, rect_line);
}

} // namespace velmor::ui
