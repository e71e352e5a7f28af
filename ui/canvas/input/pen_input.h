#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

class QTabletEvent;

namespace velmor::ui {

// What a pen barrel button does; the host stores the token.
enum class PenButtonAction : std::int32_t {
    None = 0,
    Pan = 1,
    Zoom = 2,
    PickColor = 3,
    SetCloneSource = 4,
    SwapColors = 5,
    Undo = 6,
    Redo = 7,
    ToggleEraser = 8,
    IncreaseBrushSize = 9,
    DecreaseBrushSize = 10,
};

QString pen_button_action_token(PenButtonAction action);
// Any unknown token is None.
PenButtonAction pen_button_action_from_token(QString const& token);

struct PenInputSettings {
    bool enabled = true;
    bool pressure_size = true;
    int pressure_size_min_percent = 20;
    bool pressure_opacity = true;
    int pressure_opacity_min_percent = 15;
    bool use_eraser_tip = true;
    PenButtonAction primary_button = PenButtonAction::Pan;
    PenButtonAction secondary_button = PenButtonAction::PickColor;
    bool tilt_shape = false;
    int tilt_min_roundness_percent = 35;
};

// One tablet event as the canvas keeps it.
struct PenInputSample {
    QPointF widget_position;
    QPointF document_position;
    float pressure = 1.0f;
    bool has_pressure = false;
    float tilt_x = 0.0f;
    float tilt_y = 0.0f;
    bool has_tilt = false;
    float tangential_pressure = 0.0f;
    bool has_tangential_pressure = false;
    double rotation = 0.0;
    bool has_rotation = false;
    float z = 0.0f;
    bool has_z = false;
    int pointer_kind = 0; // 1 pen tip, 2 eraser end, 3 puck, 0 other
    std::int64_t device_id = -1;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// The sample of a tablet event; the document position is left to the caller.
PenInputSample pen_input_sample_from_tablet_event(QTabletEvent const& event);

// The canvas's pen state between tablet events.
struct PenState {
    PenInputSettings settings;
    std::optional<PenInputSample> current;
    std::optional<PenInputSample> last;
    QElapsedTimer clock;
    std::int64_t last_tablet_event_ms = -1;
    Qt::MouseButton drag_button = Qt::NoButton; // a pen-button pan or zoom drag
    bool gesture = false;                       // a barrel-button gesture owns the pen
    bool delivering = false;                    // a synthesized mouse event is running
};

} // namespace velmor::ui
