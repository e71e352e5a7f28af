#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/panels/info/document_info_text.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace velmor::ui {

// The Properties dock's content, "propertiesPanel": seven read-only labels,
// top to bottom "documentInfoLabel", "activeLayerInfoLabel",
// "activeLayerGeometryLabel", "activeLayerMaskLabel",
// "activeLayerAdjustmentLabel", "activeLayerTextLabel" and
// "activeToolInfoLabel". Every label shows plain text only.
QWidget* create_properties_panel(QWidget* parent);
// The Info dock's content, "canvasInfoLabel", plain text, reading
// "X: -\nY: -\nRGB: -\nRect: -".
QLabel* create_canvas_info_label(QWidget* parent);

// What the window knows besides the document.
struct DocumentInfoContext {
    MeasurementUnit ruler_unit = MeasurementUnit::Pixels;
    std::optional<double> zoom; // absent without a canvas
    bool modified = false;
    bool mask_is_edit_target = false;
    std::optional<ToolInfoState> tool; // absent without a canvas
};

// The seven Properties texts, an empty one for a label that hides.
struct DocumentInfoTexts {
    QString document;
    QString layer;
    QString geometry;
    QString mask;
    QString adjustment;
    QString text;
    QString tool;
};

// Without a document: "No document" and "Layer: No active layer" alone.
DocumentInfoTexts build_document_info_texts(Document const* document, DocumentInfoContext const& context);

// Writes the texts into the labels found under `root` by name (absent labels
// are skipped), each shown exactly when its text is not blank.
void apply_document_info_texts(QWidget* root, DocumentInfoTexts const& texts);

} // namespace velmor::ui
