#include "ui/panels/info/document_info_text.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/text_layer_keys.h"
#include "ui/panels/info/info_formatting.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace velmor::ui {

namespace {

long long rounded(double value)
{
    return std::isfinite(value) ? std::llround(value) : 0;
}

QString layer_kind_text(Layer const& layer)
{
    if (layer_is_text(layer)) {
        return WindowTexts::tr("Text Layer");
    }
    // A placed file is stored as a pixel layer that carries its source's key.
    if (layer_is_smart_object(layer)) {
        return WindowTexts::tr("Smart Object");
    }
    switch (layer.kind()) {
    case LayerKind::pixel:
        return WindowTexts::tr("Pixel Layer");
    case LayerKind::group:
        return WindowTexts::tr("Folder");
    case LayerKind::adjustment:
        return WindowTexts::tr("Adjustment Layer");
    case LayerKind::text:
        return WindowTexts::tr("Text Layer");
    case LayerKind::vector:
        return WindowTexts::tr("Vector Layer");
    case LayerKind::smart_object:
        return WindowTexts::tr("Smart Object");
    }
    return WindowTexts::tr("Layer");
}

QString effects_text(LayerStyle const& style)
{
    QStringList names;
    auto add = [&names](bool present, char const* name) {
        if (present) {
            names << WindowTexts::tr(name);
        }
    };
    add(!style.drop_shadows.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Drop Shadow"));
    add(!style.inner_shadows.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Inner Shadow"));
    add(!style.outer_glows.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Outer Glow"));
    add(!style.inner_glows.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Inner Glow"));
    add(!style.satins.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Satin"));
    add(!style.color_overlays.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Color Overlay"));
    add(!style.gradient_overlays.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Gradient Fill"));
    add(!style.pattern_overlays.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pattern Overlay"));
    add(!style.strokes.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Stroke"));
    add(!style.bevels.empty(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bevel"));
    return names.isEmpty() ? WindowTexts::tr("none") : names.join(QStringLiteral(", "));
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
    return WindowTexts::tr("Selection: feather %1 px, %2")
        .arg(state.selection_feather)
        .arg(state.selection_antialias ? WindowTexts::tr("anti-aliased") : WindowTexts::tr("hard edge"));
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
    return WindowTexts::tr("Document: %1 x %2 px | %3 x %4 %5 | %6 ppi | %7 | %8 layers | Zoom %9% | %10")
        .arg(QString::number(document.width()), QString::number(document.height()),
            QString::number(physical_width, 'f', 2), QString::number(physical_height, 'f', 2),
            measurement_unit_suffix(unit), QString::number(rounded(horizontal_ppi)),
            pixel_format_description(document.format()), QString::number(layer_tree_count(document.layers())),
            QString::number(zoom_percent), modified ? WindowTexts::tr("Unsaved changes") : WindowTexts::tr("Saved"));
}

QString no_active_layer_line() { return WindowTexts::tr("Layer: No active layer"); }

QString layer_info_line(Document const& document, Layer const& layer)
{
    unsigned int const locks = layer_effective_lock_flags(document.layers(), layer.id());
    QStringList lock_names;
    if (locks & 1U) {
        lock_names << WindowTexts::tr("transparent");
    }
    if (locks & 2U) {
        lock_names << WindowTexts::tr("image pixels");
    }
    if (locks & 4U) {
        lock_names << WindowTexts::tr("position");
    }
    QString const locks_part
        = lock_names.isEmpty() ? QString() : WindowTexts::tr(" | Locks: %1").arg(lock_names.join(QStringLiteral(", ")));
    return WindowTexts::tr("Layer: %1 | %2 | Mode: %3 | Opacity: %4% | %5%6")
        .arg(QString::fromStdString(layer.name()), layer_kind_text(layer), blend_mode_name(layer.blend_mode()),
            QString::number(rounded(layer.opacity() * 100.0)),
            layer.visible() ? WindowTexts::tr("Visible") : WindowTexts::tr("Hidden"), locks_part);
}

QString layer_geometry_line(Layer const& layer)
{
    QString line = WindowTexts::tr("Geometry: Bounds: %1").arg(rect_description(layer.bounds()));
    if (layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::text) {
        line += WindowTexts::tr(" | Pixels: %1").arg(pixel_format_description(layer.pixels().format()));
    } else if (layer.kind() == LayerKind::group) {
        line += WindowTexts::tr(" | Contents: %1 layers").arg(static_cast<qulonglong>(layer_descendant_count(layer)));
    }
    line += WindowTexts::tr(" | Effects: %1").arg(effects_text(layer.layer_style()));
    return line;
}

QString layer_mask_line(Layer const& layer, bool mask_is_edit_target)
{
    if (!layer.mask()) {
        return {};
    }
    LayerMask const& mask = *layer.mask();
    return WindowTexts::tr("Mask: %1 | %2 | %3 | Bounds %4 | Default %5")
        .arg(mask.disabled ? WindowTexts::tr("Disabled") : WindowTexts::tr("Enabled"),
            layer_mask_linked(layer) ? WindowTexts::tr("Linked") : WindowTexts::tr("Unlinked"),
            mask_is_edit_target ? WindowTexts::tr("Target: Mask") : WindowTexts::tr("Target: Pixels"),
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
        detail = WindowTexts::tr("No editable adjustment settings");
    } else {
        switch (settings->kind) {
        case AdjustmentKind::levels: {
            LevelsRecord const& master = settings->levels.master;
            detail = WindowTexts::tr("Levels: black %1, white %2, gamma %3%, output %4-%5")
                         .arg(master.black_input)
                         .arg(master.white_input)
                         .arg(master.gamma_percent)
                         .arg(master.black_output)
                         .arg(master.white_output);
            break;
        }
        case AdjustmentKind::curves: {
            CurvesAdjustment const& curves = settings->curves;
            detail = WindowTexts::tr("Curves: RGB %1, Red %2, Green %3, Blue %4 points")
                         .arg(static_cast<qulonglong>(curves.rgb.size()))
                         .arg(static_cast<qulonglong>(curves.red.size()))
                         .arg(static_cast<qulonglong>(curves.green.size()))
                         .arg(static_cast<qulonglong>(curves.blue.size()));
            break;
        }
        case AdjustmentKind::hue_saturation: {
            HueSaturationAdjustment const& hue = settings->hue_saturation;
            detail = hue.colorize ? WindowTexts::tr("Colorize: hue %1, saturation %2, lightness %3")
                                        .arg(hue.colorize_hue)
                                        .arg(hue.colorize_saturation)
                                        .arg(hue.colorize_lightness)
                                  : WindowTexts::tr("Hue/Saturation: hue %1, saturation %2, lightness %3")
                                        .arg(hue.hue_shift)
                                        .arg(hue.saturation_delta)
                                        .arg(hue.lightness_delta);
            break;
        }
        case AdjustmentKind::color_balance:
            detail = WindowTexts::tr("Color Balance: C/R %1, M/G %2, Y/B %3")
                         .arg(settings->cyan_red)
                         .arg(settings->magenta_green)
                         .arg(settings->yellow_blue);
            break;
        default:
            detail = WindowTexts::tr("Adjustment");
            break;
        }
    }
    return WindowTexts::tr("Adjustment: %1").arg(detail);
}

QString text_layer_summary(Layer const& layer, Document const& document)
{
    if (!layer_is_text(layer)) {
        return {};
    }
    LayerMetadata const& metadata = layer.metadata();
    QString const text
        = truncated_at_character_boundary(layer_metadata_text(metadata, "velmor.text", WindowTexts::tr("Text")), 80);
    QStringList styles;
    if (layer_metadata_text(metadata, text_bold_key, {}) == QLatin1String("true")) {
        styles << WindowTexts::tr("bold");
    }
    if (layer_metadata_text(metadata, text_italic_key, {}) == QLatin1String("true")) {
        styles << WindowTexts::tr("italic");
    }
    QString const style_part = styles.isEmpty() ? QString() : QStringLiteral(", %1").arg(styles.join(QStringLiteral(", ")));
    bool const box = layer_metadata_text(metadata, text_flow_key, QStringLiteral("point"))
                         .compare(QLatin1String("box"), Qt::CaseInsensitive)
        == 0;
    QString const source_block = layer_metadata_text(metadata, text_source_block_key, {});
    QString source = source_block.isEmpty() ? WindowTexts::tr("Source: Velmor text")
                                            : WindowTexts::tr("Source: PSD %1").arg(source_block);
    QString const raster = layer_metadata_text(metadata, text_raster_status_key, QLatin1String(text_raster_velmor));
    if (raster == QLatin1String(text_raster_psd_preview)) {
        source += WindowTexts::tr(" raster preview");
    } else if (raster == QLatin1String(text_raster_placeholder)) {
        source += WindowTexts::tr(" placeholder preview");
    }
    // Every part goes in as a literal argument, so a "%1" typed into the
    // text stays as typed.
    QString const details = WindowTexts::tr("%1\nFont: %2, %3 pt%4\nColor: %5\nFlow: %6\n%7")
                                .arg(text, layer_metadata_text(metadata, text_font_key, WindowTexts::tr("Default")),
                                    text_size_points_text(metadata, document), style_part,
                                    layer_metadata_text(metadata, text_color_key, QStringLiteral("#000000")),
                                    box ? WindowTexts::tr("Box") : WindowTexts::tr("Point"), source);
    return WindowTexts::tr("Text: %1").arg(details);
}

QString tool_info_line(ToolInfoState const& state)
{
    QStringList parts {WindowTexts::tr("Tool: %1").arg(tool_name(state.tool))};
    switch (state.tool) {
    case CanvasTool::Marquee:
    case CanvasTool::EllipticalMarquee:
    case CanvasTool::Lasso:
        parts << selection_part(state);
        break;
    case CanvasTool::MagneticLasso:
        parts << WindowTexts::tr("Width: %1 px | Contrast: %2% | Frequency: %3")
                     .arg(state.magnetic_width)
                     .arg(state.magnetic_contrast)
                     .arg(state.magnetic_frequency)
              << selection_part(state);
        break;
    case CanvasTool::MagicWand:
        parts << WindowTexts::tr("Tolerance: %1 | %2 | %3")
                     .arg(state.wand_tolerance)
                     .arg(state.wand_contiguous ? WindowTexts::tr("contiguous") : WindowTexts::tr("non-contiguous"),
                         state.wand_sample_all_layers ? WindowTexts::tr("sample all layers")
                                                      : WindowTexts::tr("active layer"));
        break;
    case CanvasTool::QuickSelect:
        parts << WindowTexts::tr("Size: %1 px | %2 | %3")
                     .arg(state.quick_select_size)
                     .arg(state.quick_select_sample_all_layers ? WindowTexts::tr("sample all layers")
                                                               : WindowTexts::tr("active layer"),
                         state.quick_select_enhance_edge ? WindowTexts::tr("enhance edge")
                                                         : WindowTexts::tr("raw edge"));
        break;
    case CanvasTool::Brush:
    case CanvasTool::CloneStamp:
    case CanvasTool::Smudge:
    case CanvasTool::Eraser:
    case CanvasTool::Line:
    case CanvasTool::Rectangle:
    case CanvasTool::Ellipse:
        parts << WindowTexts::tr("Size: %1 px").arg(state.brush_size)
              << WindowTexts::tr("Opacity: %1%").arg(state.brush_opacity)
              << WindowTexts::tr("Softness: %1%").arg(state.brush_softness);
        break;
    case CanvasTool::Type:
        if (state.text_size_points) {
            parts << WindowTexts::tr("Text size: %1 pt").arg(trimmed_decimal_text(*state.text_size_points));
        }
        break;
    default:
        break;
    }
    return parts.join(QStringLiteral(" | "));
}

QString empty_canvas_info_text()
{
    return canvas_info_text(CanvasInfoState{});
}

QString canvas_info_text(CanvasInfoState const& state)
{
    QString const x = state.inside_document ? QString::number(state.document_point.x()) : QStringLiteral("-");
    QString const y = state.inside_document ? QString::number(state.document_point.y()) : QStringLiteral("-");
    QString color_line = WindowTexts::tr("RGB: -");
    if (state.inside_document) {
        QColor const& color = state.color;
        color_line = WindowTexts::tr("RGB: %1, %2, %3  #%4%5%6")
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue())
                         .arg(two_hex_digits(color.red()), two_hex_digits(color.green()), two_hex_digits(color.blue()))
                         .toUpper();
    }
    QString rect_line = WindowTexts::tr("Rect: -");
    if (state.rect && state.rect->right() >= state.rect->left() && state.rect->bottom() >= state.rect->top()) {
        QRect const rect = state.rect->normalized();
        QString const label = state.rect_label.isEmpty() ? WindowTexts::tr("Rect") : state.rect_label;
        rect_line = WindowTexts::tr("%1: %2 x %3  at %4, %5")
                        .arg(label, QString::number(rect.width()), QString::number(rect.height()),
                            QString::number(rect.x()), QString::number(rect.y()));
    }
    return WindowTexts::tr("X: %1\nY: %2\n%3\n%4").arg(x, y, color_line, rect_line);
}

} // namespace velmor::ui
