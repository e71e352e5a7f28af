#include "ui/canvas/input/pen_input.h"

#include <QPointingDevice>
#include <QTabletEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui {

namespace {

constexpr std::array<char const*, 11> tokens = {"none", "pan", "zoom", "pickColor", "setCloneSource", "swapColors",
    "undo", "redo", "toggleEraser", "increaseBrushSize", "decreaseBrushSize"};

float finite_or_zero(double value)
{
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

} // namespace

QString pen_button_action_token(PenButtonAction action)
{
    auto const index = static_cast<std::size_t>(action);
    return index < tokens.size() ? QString::fromLatin1(tokens[index]) : QStringLiteral("none");
}

PenButtonAction pen_button_action_from_token(QString const& token)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (token == QLatin1String(tokens[i])) {
            return static_cast<PenButtonAction>(i);
        }
    }
    return PenButtonAction::None;
}

PenInputSample pen_input_sample_from_tablet_event(QTabletEvent const& event)
{
    PenInputSample sample;
    sample.widget_position = event.position();
    sample.button = event.button();
    sample.buttons = event.buttons();
    sample.modifiers = event.modifiers();
    sample.tilt_x = finite_or_zero(event.xTilt());
    sample.tilt_y = finite_or_zero(event.yTilt());
    QPointingDevice const* device = event.pointingDevice();
    if (device == nullptr) {
        return sample;
    }
    sample.device_id = static_cast<std::int64_t>(device->uniqueId().numericId());
    switch (device->pointerType()) {
    case QPointingDevice::PointerType::Pen: sample.pointer_kind = 1; break;
    case QPointingDevice::PointerType::Eraser: sample.pointer_kind = 2; break;
    case QPointingDevice::PointerType::Cursor: sample.pointer_kind = 3; break;
    default: sample.pointer_kind = 0; break;
    }
    QInputDevice::Capabilities const capabilities = device->capabilities();
    sample.has_pressure = capabilities.testFlag(QInputDevice::Capability::Pressure);
    sample.has_tilt = capabilities.testFlag(QInputDevice::Capability::XTilt)
        || capabilities.testFlag(QInputDevice::Capability::YTilt);
    sample.has_tangential_pressure = capabilities.testFlag(QInputDevice::Capability::TangentialPressure);
    sample.has_rotation = capabilities.testFlag(QInputDevice::Capability::Rotation);
    sample.has_z = capabilities.testFlag(QInputDevice::Capability::ZPosition);
    double const pressure = event.pressure();
    sample.pressure = sample.has_pressure && std::isfinite(pressure) ? std::clamp(static_cast<float>(pressure), 0.0f, 1.0f) : 1.0f;
    if (sample.has_tangential_pressure) {
        sample.tangential_pressure = std::clamp(finite_or_zero(event.tangentialPressure()), -1.0f, 1.0f);
    }
    if (sample.has_rotation) {
        sample.rotation = finite_or_zero(event.rotation());
    }
    if (sample.has_z) {
        sample.z = finite_or_zero(event.z());
    }
    return sample;
}

} // namespace velmor::ui
