// Rasterize and Rasterize Layer Style: what the program draws for a layer
// becomes the layer's own pixels.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/main_window/commands/layers/layer_text_data.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/text/text_warp_render.h"

#include <QCoreApplication>
#include <QStatusBar>

#include <optional>

namespace velmor::ui {

namespace {

// One finished render waiting to be written back. It names its layer by id instead of pointer,
// because the undo snapshot is taken between rendering and writing. The two flags record what the
// layer was before its pixels are replaced, and old_render_bounds the area it covered then, which
// has to be repainted as well.
struct RasterizedLayer {
    unsigned long long id = 0;
    PixelBuffer pixels;
    Rect rect;
    Rect old_render_bounds;
    bool text = false;
    bool smart_object = false;
};

struct RenderedPixels {
    PixelBuffer pixels;
    Rect rect;
};

// The layer drawn alone, at full opacity and Normal, without its mask and
// Blend If (those still apply to the new pixels), clipped to the document.
std::optional<RenderedPixels> rasterize_layer_pixels(Document const& document, Layer const& layer, bool include_style)
{
    if (!layer_has_rasterizable_content(layer)) {
        return std::nullopt;
    }
    // Every change below goes to this copy, so the document's own layer is not touched while
    // rendering.
    Layer copy = layer;
    copy.set_visible(true);
    copy.set_opacity(1.0f);
    // Without the style, the layer keeps its own fill opacity after the command, so it must not be
    // drawn into the pixels too. At 0.5 the content is rendered at 1.0 and the kept 0.5 applies
    // once, not twice to give 0.25. With the style, the fill opacity is drawn in here and the
    // caller sets it to 1 afterwards.
    if (!include_style) {
        copy.set_fill_opacity(1.0f);
        copy.layer_style() = LayerStyle{};
    }
    copy.set_blend_mode(BlendMode::normal);
    copy.clear_mask();
    copy.set_blend_if_payload({}, true);
    // The copy will be the sole layer of its document, so there is nothing beneath it to clip to.
    copy.set_clipped(false);
    if (copy.pixels().empty() && layer_is_text(copy)) {
        // Text without pixels is drawn from its metadata where its bounds
        // begin.
        if (auto rendered = render_text_layer_from_metadata(copy); rendered && !rendered->empty()) {
            set_layer_pixels_preserving_origin(copy, std::move(*rendered), copy.bounds());
        }
    }
    if (copy.pixels().empty()) {
        return std::nullopt;
    }
    // Effects can reach past the layer's pixels, so the styled render takes the larger render
    // bounds. The part outside the document is lost: bounds from x = -20 to 80 come back as 0 to
    // 80.
    Rect const own = include_style ? layer_render_bounds(copy) : layer_pixel_bounds(copy);
    Rect const rect = intersect_rect(own, Rect::from_size(document.width(), document.height()));
    if (rect.empty()) {
        return std::nullopt;
    }
    Document alone(document.width(), document.height(), document.format());
    // Styles name their patterns by id, so the temporary document needs the store in which those
    // ids are found.
    alone.metadata().patterns = document.metadata().patterns;
    alone.add_layer(std::move(copy));
    QImage const image = qimage_from_document_rect(alone, changed_qrect(rect), true);
    if (image.isNull()) {
        return std::nullopt;
    }
    return RenderedPixels{pixels_from_image_rgba(image), rect};
}

// Drops a leading "Text: " in English or in the interface language, so "Text: Hello" becomes
// "Hello". If nothing would be left after the prefix, the trimmed name is returned whole, so a
// layer does not lose its name here.
QString rasterized_text_layer_name(Layer const& layer)
{
    QString const name = QString::fromUtf8(layer.name()).trimmed();
    // Filling the translated pattern with an empty string leaves its fixed part, which serves as
    // the second prefix.
    QString const prefixes[] = {QStringLiteral("Text: "),
        QCoreApplication::translate("velmor::ui::MainWindow", "Text: %1").arg(QString())};
    for (QString const& prefix : prefixes) {
        if (prefix.isEmpty() || !name.startsWith(prefix, Qt::CaseInsensitive)) {
            continue;
        }
        QString const rest = name.mid(prefix.size()).trimmed();
        if (!rest.isEmpty()) {
            return rest;
        }
    }
    return name;
}

// Renders every listed layer that may be rasterized (its own pixels, or
// with its style when `with_style`); layers whose image pixels are locked,
// own or inherited, are skipped and reported through `any_locked`.
std::vector<RasterizedLayer> render_layers_to_rasterize(
    Document const& doc, std::vector<std::uint64_t> const& ids, bool with_style, bool& any_locked)
{
    std::vector<RasterizedLayer> results;
    any_locked = false;
    for (std::uint64_t id : ids) {
        Layer const* layer = doc.find_layer(id);
        if (layer == nullptr) {
            continue;
        }
        // The lock is tested before the kind of layer, so any_locked also becomes true for a
        // locked layer that could not have been rasterized anyway.
        if ((layer_effective_lock_flags(doc.layers(), id) & layer_lock_image_pixels) != 0) {
            any_locked = true;
            continue;
        }
        if (!(with_style ? layer_can_rasterize_layer_style(*layer) : layer_can_rasterize(*layer))) {
            continue;
        }
        // A layer with nothing to draw inside the document gives no result and so keeps its
        // present content.
        if (std::optional<RenderedPixels> rendered = rasterize_layer_pixels(doc, *layer, with_style)) {
            results.push_back({id, std::move(rendered->pixels), rendered->rect, layer_render_bounds(*layer),
                layer_is_text(*layer), !with_style && layer_is_smart_object(*layer)});
        }
    }
    return results;
}

} // namespace

void LayerCommands::rasterize_active_layers()
{
    rasterize_selected_layers(false);
}

void LayerCommands::rasterize_active_layer_styles()
{
    rasterize_selected_layers(true);
}

// Works in two passes: all layers are rendered from the unchanged document first, then the results
// are written. If nothing was rendered it leaves before the snapshot, so no empty undo step
// appears.
void LayerCommands::rasterize_selected_layers(bool with_style)
{
    if (!services_.has_active_document()) {
        return;
    }
    // Text still being edited has to reach its layer before the layer is rendered. The pending
    // events are then handled, with user input held back so that no new click or key press gets in
    // between.
    if (hooks_.commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Document const& doc = services_.document();
    std::vector<std::uint64_t> const ids = selected_or_active_layer_ids();
    if (ids.empty()) {
        return;
    }
    bool any_locked = false;
    std::vector<RasterizedLayer> results = render_layers_to_rasterize(doc, ids, with_style, any_locked);
    if (results.empty()) {
        services_.show_status(any_locked ? tr("Layer pixels are locked.")
                : with_style                ? tr("No layer styles to rasterize")
                                            : tr("No rasterizable layers selected"));
        return;
    }
    bool const one = results.size() == 1;
    services_.push_undo_snapshot(with_style ? (one ? tr("Rasterize layer style") : tr("Rasterize layer styles"))
                                  : (one ? tr("Rasterize layer") : tr("Rasterize layers")));
    Document& work = services_.document();
    Rect changed;
    for (RasterizedLayer& result : results) {
        Layer* layer = work.find_layer(result.id);
        if (layer == nullptr) {
            continue;
        }
        // The repaint area joins the bounds before and after the change. Otherwise remains of the
        // old drawing could stay where the new pixels no longer reach.
        changed = unite_rect(changed, result.old_render_bounds);
        layer->set_pixels(std::move(result.pixels));
        layer->set_bounds(result.rect);
        // The effects and the fill opacity are now part of the pixels. Left on the layer, they
        // would be applied a second time.
        if (with_style) {
            clear_layer_psd_style_source(*layer);
            layer->layer_style() = LayerStyle{};
            layer->set_fill_opacity(1.0f);
        }
        if (result.text) {
            layer->set_name(rasterized_text_layer_name(*layer).toStdString());
            strip_text_layer_data(*layer);
        }
        // A styled render replaces the pixels of a smart object too, so its data is stripped in
        // that case without asking the flag, which is set just for plain rasterizing.
        if (with_style || result.smart_object) {
            strip_layer_smart_object_data(work, *layer);
        }
        changed = unite_rect(changed, layer_render_bounds(*layer));
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed(changed_qrect(changed));
    }
    services_.show_status(with_style ? (one ? tr("Rasterized layer style") : tr("Rasterized layer styles"))
                                        : (one ? tr("Rasterized layer") : tr("Rasterized layers")));
}

} // namespace velmor::ui
