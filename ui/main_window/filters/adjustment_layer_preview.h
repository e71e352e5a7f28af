#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/model/document.h"
#include "ui/dialogs/adjustments/curves_histograms.h"
#include "ui/main_window/filters/adjustment_command_support.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace velmor::ui {

struct AdjustmentLayerPreview;

// A preview over the target's document, keeping its active layer active.
std::shared_ptr<AdjustmentLayerPreview> layer_preview(AdjustmentCommandTarget const& target);

// A document-sized adjustment layer of the settings, not yet added; the
// canvas's selection, clipped to the document, becomes its mask.
Layer build_adjustment_layer(
    Document& document, CanvasWidget const* canvas, QString const& name, AdjustmentSettings const& settings);

// The layer with the id and every layer above it in its list, and at each
// enclosing level the layers above the enclosing group: what hides the
// layer and everything drawn over it. Empty when the id is not in the tree.
std::vector<unsigned long long> layer_ids_from(std::vector<Layer> const& layers, unsigned long long id);

// The colour that reaches the layer from below at a document point; invalid
// outside the document.
QColor sample_document_below_layer(Document const& document, unsigned long long layer_id, QPoint point);

// The composite's histograms, transparent areas left out.
CurvesHistograms document_curves_histograms(Document const& document);

// The temporary adjustment layer a settings dialog shows its effect with:
// on top of the document while the preview is on and the settings change
// something, with the layer active at the start kept active.
struct AdjustmentLayerPreview {
    AdjustmentCommandTarget target;
    std::optional<unsigned long long> preview_id;
    std::optional<unsigned long long> reactivate;

    void update(QString const& name, AdjustmentSettings const& settings, bool enabled);
    void remove();
};

} // namespace velmor::ui
