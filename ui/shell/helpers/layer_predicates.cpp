#include "ui/shell/helpers/layer_predicates.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"

#include <QCoreApplication>

#include <algorithm>

namespace velmor::ui {

bool layer_tree_contains_smart_filters(Layer const& layer)
{
    return layer.smart_filter_stack() != nullptr
        || std::any_of(layer.children().begin(), layer.children().end(),
            [](Layer const& child) { return layer_tree_contains_smart_filters(child); });
}

bool layer_tree_contains_smart_object(Layer const& layer)
{
    return layer_is_smart_object(layer)
        || std::any_of(layer.children().begin(), layer.children().end(),
            [](Layer const& child) { return layer_tree_contains_smart_object(child); });
}

bool document_contains_smart_objects(Document const& document)
{
    return std::any_of(document.layers().begin(), document.layers().end(),
        [](Layer const& layer) { return layer_tree_contains_smart_object(layer); });
}

bool layer_has_rasterizable_content(Layer const& layer)
{
    return layer.kind() == LayerKind::pixel || layer.kind() == LayerKind::text || layer_is_text(layer);
}

bool layer_can_rasterize(Layer const& layer)
{
    return layer.kind() == LayerKind::text || layer_is_text(layer) || layer_is_smart_object(layer);
}

bool layer_can_rasterize_layer_style(Layer const& layer)
{
    return layer_has_rasterizable_content(layer) && !layer.layer_style().empty();
}

bool smart_filter_mask_document_editing_supported(int width, int height)
{
    return width > 0 && height > 0 && static_cast<std::int64_t>(width) * height <= (std::int64_t(1) << 26);
}

bool smart_filter_mask_present(Document const& document, Layer const& layer)
{
    SmartFilterStack const* stack = layer.smart_filter_stack();
    return stack != nullptr && stack->unsupported == 0 && !stack->mask.pixels.empty()
        && smart_filter_mask_document_editing_supported(document.width(), document.height());
}

QString localized_adjustment_display_name(AdjustmentKind kind)
{
    switch (kind) {
    case AdjustmentKind::levels:
        return QCoreApplication::translate("QObject", "Levels");
    case AdjustmentKind::curves:
        return QCoreApplication::translate("QObject", "Curves");
    case AdjustmentKind::hue_saturation:
        return QCoreApplication::translate("QObject", "Hue/Saturation");
    case AdjustmentKind::color_balance:
        return QCoreApplication::translate("QObject", "Color Balance");
    }
    return QCoreApplication::translate("QObject", "Adjustment");
}

} // namespace velmor::ui
