#include "ui/panels/info/properties_panel.h"

#include "core/model/layer_tree.h"
#include "ui/panels/info/info_formatting.h"
#include "ui/shell/localization/japanese_word_joins.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <utility>

namespace velmor::ui {

namespace {

constexpr std::array<char const*, 7> properties_label_names{
    "documentInfoLabel",
    "activeLayerInfoLabel",
    "activeLayerGeometryLabel",
    "activeLayerMaskLabel",
    "activeLayerAdjustmentLabel",
    "activeLayerTextLabel",
    "activeToolInfoLabel",
};

QLabel* make_info_label(QWidget* parent, char const* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

QWidget* create_properties_panel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("propertiesPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    for (char const* name : properties_label_names) {
        QLabel* label = make_info_label(panel, name);
        label->hide();
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return panel;
}

QLabel* create_canvas_info_label(QWidget* parent)
{
    QLabel* label = make_info_label(parent, "canvasInfoLabel");
    label->setText(empty_canvas_info_text());
    label->setMargin(8);
    return label;
}

DocumentInfoTexts build_document_info_texts(Document const* document, DocumentInfoContext const& context)
{
    DocumentInfoTexts texts;
    if (document == nullptr) {
        texts.document = QCoreApplication::translate("velmor::ui::MainWindow", "No document");
        texts.layer = no_active_layer_line();
        return texts;
    }
    texts.document = document_info_line(*document, context.ruler_unit, context.zoom, context.modified);
    Layer const* layer = nullptr;
    if (document->active_layer_id()) {
        layer = find_layer_in_tree(document->layers(), *document->active_layer_id());
    }
    if (layer == nullptr) {
        texts.layer = no_active_layer_line();
    } else {
        texts.layer = layer_info_line(*document, *layer);
        texts.geometry = layer_geometry_line(*layer);
        texts.mask = layer_mask_line(*layer, context.mask_is_edit_target);
        texts.adjustment = layer_adjustment_line(*layer);
        texts.text = text_layer_summary(*layer, *document);
    }
    if (context.tool) {
        texts.tool = tool_info_line(*context.tool);
    }
    return texts;
}

void apply_document_info_texts(QWidget* root, DocumentInfoTexts const& texts)
{
    if (root == nullptr) {
        return;
    }
    std::array<QString const*, 7> const values{
        &texts.document, &texts.layer, &texts.geometry, &texts.mask, &texts.adjustment, &texts.text, &texts.tool};
    for (std::size_t index = 0; index < values.size(); ++index) {
        QLabel* label = root->findChild<QLabel*>(QLatin1String(properties_label_names[index]));
        if (label == nullptr && root->objectName() == QLatin1String(properties_label_names[index])) {
            label = qobject_cast<QLabel*>(root);
        }
        // The section's narrow column wraps these lines; Japanese breaks
        // between words there.
        set_info_label_text(label, with_japanese_words_joined(*values[index]));
    }
}

} // namespace velmor::ui
