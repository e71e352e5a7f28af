#pragma once

#include <QList>

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;

namespace velmor::ui {

class LayerListWidget;

// The widgets of the Layers panel, built once into the Layers dock: the
// controls grid (blend mode, opacity, fill, locks), the list, and the action
// row under it. The window connects them; nothing here acts on a document.
struct LayersPanelWidgets {
    QWidget* panel = nullptr; // "layersPanel"
    QComboBox* blend_combo = nullptr;
    QSlider* opacity_slider = nullptr;
    QSpinBox* opacity_spin = nullptr;
    QSlider* fill_slider = nullptr;
    QSpinBox* fill_spin = nullptr;
    QToolButton* lock_transparent = nullptr;
    QToolButton* lock_pixels = nullptr;
    QToolButton* lock_position = nullptr;
    QToolButton* lock_all = nullptr;
    LayerListWidget* list = nullptr;
    QPushButton* new_layer = nullptr;
    QPushButton* new_folder = nullptr;
    QToolButton* new_adjustment = nullptr;
    QPushButton* duplicate = nullptr;
    QPushButton* rename = nullptr;
    QPushButton* delete_layer = nullptr;

    // The four buttons that take layers dropped on them ("layerDropAction").
    QList<QAbstractButton*> drop_buttons() const;
    QList<QToolButton*> lock_buttons() const;
};

// Builds "layersPanel" inside `container` (added to its layout when it has
// one). Opacity and fill sliders and spin boxes follow each other both ways.
LayersPanelWidgets create_layers_panel(QWidget* container);

} // namespace velmor::ui
