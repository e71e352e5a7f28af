// Layer > New Adjustment Layer: the adjustment's dialog while a temporary
// adjustment layer on top shows its effect, then the layer itself as one
// undo step "<name> adjustment layer".

#include "ui/main_window/filters/adjustment_layer_preview.h"

#include "core/adjust/adjustment_layer.h"
#include "core/adjust/apply_adjustment.h"
#include "render/flatten/compositor.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"
#include "ui/dialogs/adjustments/curves_dialog.h"
#include "ui/dialogs/adjustments/levels_dialog.h"
#include "ui/dialogs/filters/filter_preview_pixels.h"
#include "ui/main_window/filters/adjustment_command_support.h"
#include "ui/shell/helpers/selection_mask.h"

namespace velmor::ui {

namespace {

bool ids_from_layer_up(std::vector<Layer> const& layers, unsigned long long id, std::vector<unsigned long long>& ids)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        bool const here = layers[index].id() == id;
        if (here || ids_from_layer_up(layers[index].children(), id, ids)) {
            for (std::size_t above = here ? index : index + 1; above < layers.size(); ++above) {
                ids.push_back(layers[above].id());
            }
            return true;
        }
    }
    return false;
}

} // namespace

Layer build_adjustment_layer(Document& document, CanvasWidget const* canvas, QString const& name,
    AdjustmentSettings const& settings)
{
    Layer layer(document.allocate_layer_id(), name.toStdString(), LayerKind::adjustment);
    layer.set_bounds(Rect::from_size(document.width(), document.height()));
    configure_adjustment_layer(layer, settings);
    if (canvas == nullptr) {
        return layer;
    }
    QRegion const& selected = canvas->selected_document_region();
    QRect const clipped = selected.boundingRect().intersected(QRect(0, 0, document.width(), document.height()));
    if (!selected.isEmpty() && !clipped.isEmpty()) {
        std::function<std::uint8_t(int, int)> partial;
        if (canvas->selection_has_partial_alpha()) {
            partial = [canvas](int x, int y) {
                return static_cast<std::uint8_t>(canvas->selection_alpha_at(QPoint(x, y)));
            };
        }
        LayerMask mask;
        mask.bounds = Rect{clipped.x(), clipped.y(), clipped.width(), clipped.height()};
        mask.pixels = selection_mask_pixels(selected, partial, clipped);
        mask.default_color = 0;
        layer.set_mask(std::move(mask));
    }
    return layer;
}

std::vector<unsigned long long> layer_ids_from(std::vector<Layer> const& layers, unsigned long long id)
{
    std::vector<unsigned long long> ids;
    ids_from_layer_up(layers, id, ids);
    return ids;
}

QColor sample_document_below_layer(Document const& document, unsigned long long layer_id, QPoint point)
{
    if (point.x() < 0 || point.y() < 0 || point.x() >= document.width() || point.y() >= document.height()) {
        return {};
    }
    QImage const image = qimage_from_document_rect_with_hidden_layers(
        document, QRect(point, point), true, layer_ids_from(document.layers(), layer_id));
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

std::shared_ptr<AdjustmentLayerPreview> layer_preview(AdjustmentCommandTarget const& target)
{
    auto preview = std::make_shared<AdjustmentLayerPreview>();
    preview->target = target;
    if (target.layer_id != 0) {
        preview->reactivate = target.layer_id;
    }
    return preview;
}

CurvesHistograms document_curves_histograms(Document const& document)
{
    std::vector<unsigned char> coverage;
    PixelBuffer const flat = Compositor().flatten_rgb8(document, &coverage);
    return curves_histograms_from_pixels(&flat, coverage);
}

void AdjustmentLayerPreview::update(QString const& name, AdjustmentSettings const& settings, bool enabled)
{
    Document* document = target.document();
    CanvasWidget* canvas = target.canvas();
    if (!enabled || document == nullptr || canvas == nullptr || !adjustment_has_effect(settings)) {
        remove();
        return;
    }
    if (preview_id) {
        if (Layer* layer = document->find_layer(*preview_id)) {
            layer->set_name(name.toStdString());
            layer->set_bounds(Rect::from_size(document->width(), document->height()));
            configure_adjustment_layer(*layer, settings);
            canvas->document_changed();
            return;
        }
        preview_id.reset();
    }
    preview_id = document->add_layer(build_adjustment_layer(*document, canvas, name, settings)).id();
    if (reactivate && document->find_layer(*reactivate) != nullptr) {
        document->set_active_layer(*reactivate);
    }
    canvas->document_changed();
}

void AdjustmentLayerPreview::remove()
{
    if (!preview_id) {
        return;
    }
    Document* document = target.document();
    bool const removed = document != nullptr && document->remove_layer(*preview_id);
    preview_id.reset();
    if (document != nullptr && reactivate && document->find_layer(*reactivate) != nullptr) {
        document->set_active_layer(*reactivate);
    }
    if (removed) {
        target.refresh_whole_document();
    }
}

void AdjustmentWorkbench::create_adjustment_layer(QString const& name, AdjustmentSettings const& settings)
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    add_adjustment_layer(target, name, settings);
}

void AdjustmentWorkbench::add_adjustment_layer(
    AdjustmentCommandTarget const& target, QString const& name, AdjustmentSettings const& settings)
{
    if (target.canvas() == nullptr || target.document() == nullptr) {
        return;
    }
    if (services_.push_undo_snapshot) {
        services_.push_undo_snapshot(target.session_id, adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "%1 adjustment layer")).arg(name));
    }
    Document* document = target.document();
    if (document == nullptr) {
        return;
    }
    document->add_layer(build_adjustment_layer(*document, target.canvas(), name, settings));
    if (services_.refresh_layer_panels) {
        services_.refresh_layer_panels();
    }
    target.refresh_whole_document();
    target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Added %1 adjustment layer")).arg(name));
}

void AdjustmentWorkbench::add_adjustment_layer_if(
    AdjustmentCommandTarget const& target, AdjustmentSettings const& settings, bool force)
{
    if (force || adjustment_has_effect(settings)) {
        add_adjustment_layer(target, adjustment_command_name(settings.kind), settings);
    }
}

template <class Settings>
void AdjustmentWorkbench::new_adjustment_layer(AdjustmentKind kind,
    std::function<std::optional<Settings>(std::function<void(bool, Settings const&)>)> const& run_dialog,
    AdjustmentSettings (*to_settings)(Settings const&), AdjustmentLayerPreview& preview, bool force)
{
    AdjustmentCommandTarget const target = preview.target;
    if (target.document() == nullptr) {
        return;
    }
    if (services_.edits_locked && services_.edits_locked()) {
        services_.show_edit_lock_message();
        return;
    }
    QString const name = adjustment_command_name(kind);
    std::optional<Settings> chosen;
    {
        std::shared_ptr<void> const lock = services_.lock_edits ? services_.lock_edits() : nullptr;
        chosen = run_dialog([&preview, &name, to_settings](bool enabled, Settings const& settings) {
            preview.update(name, to_settings(settings), enabled);
        });
        preview.remove();
    }
    if (!chosen) {
        target.show_status(adjustment_command_text(QT_TRANSLATE_NOOP("QMainWindow", "Cancelled %1")).arg(name));
        return;
    }
    add_adjustment_layer_if(target, to_settings(*chosen), force);
}

void AdjustmentWorkbench::new_levels_adjustment_layer()
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    Layer const* layer = target.layer();
    PixelBuffer const* source = editable_rgb8_layer(layer) ? &layer->pixels() : nullptr;
    std::optional<PixelBuffer> histogram_source;
    if (source != nullptr) {
        histogram_source = *source; // the layer may change while the dialog is open
    }
    new_adjustment_layer<LevelsAdjustment>(
        AdjustmentKind::levels,
        [this, &histogram_source](std::function<void(bool, LevelsAdjustment const&)> preview) {
            return request_levels_settings(
                &window_, std::move(preview), LevelsAdjustment{}, histogram_source ? &*histogram_source : nullptr);
        },
        &levels_adjustment_settings, *layer_preview(target), true);
}

void AdjustmentWorkbench::new_curves_adjustment_layer()
{
    AdjustmentCommandTarget const target = active_adjustment_target(services_);
    if (target.document() == nullptr) {
        return;
    }
    CurvesHistograms const histograms = document_curves_histograms(*target.document());
    std::shared_ptr<AdjustmentLayerPreview> const preview = layer_preview(target);
    // The eyedroppers sample what reaches the adjustment from below: the
    // document without the preview layer and anything above it.
    auto sampler = [preview](QPoint point) -> QColor {
        Document const* document = preview->target.document();
        if (document == nullptr) {
            return {};
        }
        if (preview->preview_id) {
            return sample_document_below_layer(*document, *preview->preview_id, point);
        }
        QImage const image = qimage_from_document_rect(*document, QRect(point, point), true);
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    };
    CurvesDialogHooks const hooks = curves_canvas_hooks(target.canvas(), sampler);
    new_adjustment_layer<CurvesAdjustment>(
        AdjustmentKind::curves,
        [this, &histograms, &hooks](std::function<void(bool, CurvesAdjustment const&)> preview) {
            return request_curves_settings(&window_, std::move(preview), CurvesAdjustment{}, histograms, hooks);
        },
        &curves_adjustment_settings, *preview, true);
}

void AdjustmentWorkbench::new_hue_saturation_adjustment_layer()
{
    new_adjustment_layer<HueSaturationSettings>(
        AdjustmentKind::hue_saturation,
        [this](std::function<void(bool, HueSaturationSettings const&)> preview) {
            return request_hue_saturation_settings(&window_, std::move(preview), HueSaturationSettings{});
        },
        &hue_saturation_adjustment_settings, *layer_preview(active_adjustment_target(services_)), true);
}

void AdjustmentWorkbench::new_color_balance_adjustment_layer()
{
    new_adjustment_layer<ColorBalanceSettings>(
        AdjustmentKind::color_balance,
        [this](std::function<void(bool, ColorBalanceSettings const&)> preview) {
            return request_color_balance_settings(&window_, std::move(preview), ColorBalanceSettings{});
        },
        &color_balance_adjustment_settings, *layer_preview(active_adjustment_target(services_)), true);
}

} // namespace velmor::ui

namespace velmor::ui {

// Image > Hue/Saturation and Color Balance share the new-layer road.
template void AdjustmentWorkbench::new_adjustment_layer<HueSaturationSettings>(AdjustmentKind,
    std::function<std::optional<HueSaturationSettings>(std::function<void(bool, HueSaturationSettings const&)>)> const&,
    AdjustmentSettings (*)(HueSaturationSettings const&), AdjustmentLayerPreview&, bool);
template void AdjustmentWorkbench::new_adjustment_layer<ColorBalanceSettings>(AdjustmentKind,
    std::function<std::optional<ColorBalanceSettings>(std::function<void(bool, ColorBalanceSettings const&)>)> const&,
    AdjustmentSettings (*)(ColorBalanceSettings const&), AdjustmentLayerPreview&, bool);

} // namespace velmor::ui
