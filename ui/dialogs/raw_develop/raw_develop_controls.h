#pragma once

#include "formats/raw/develop_session.h"

#include <QList>

#include <optional>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QWidget;

namespace velmor::ui {

// A white-balance preset of the develop dialog.
struct RawWhiteBalancePreset {
    char const* name; // translated in the context "QObject"
    double temperature;
    double tint;
};
// Daylight, Cloudy, Shade, Tungsten, Fluorescent, Flash.
std::span<RawWhiteBalancePreset const> raw_white_balance_presets();

// The temperature slider is logarithmic: 0..1000 spans 2000..25000 K, so each
// step is the same fraction of the temperature.
double raw_temperature_for_slider(int value);
int raw_slider_for_temperature(double kelvin);

// The sixteen controls of the develop record, their value labels, the four
// groups that hold them and the camera info label.
struct RawDevelopControls {
    QComboBox* white_balance = nullptr;
    QSlider* temperature = nullptr;
    QSlider* tint = nullptr;
    QSlider* exposure = nullptr; // hundredths of EV
    QSlider* contrast = nullptr;
    QSlider* tone_highlights = nullptr;
    QSlider* shadows = nullptr;
    QComboBox* highlights = nullptr;
    QCheckBox* auto_brighten = nullptr;
    QSlider* brightness = nullptr; // hundredths
    QSlider* saturation = nullptr;
    QSlider* vibrance = nullptr;
    QComboBox* demosaic = nullptr;
    QSlider* denoise = nullptr;
    QComboBox* fbdd = nullptr;
    QCheckBox* half_size = nullptr;
    QList<QGroupBox*> groups;
    QLabel* info = nullptr;

    QList<QWidget*> inputs() const;
};

// Fills the page (which gets a vertical layout) with the four groups, the
// info label and a stretch.
RawDevelopControls build_raw_develop_controls(QWidget& page);

// Shows the record in the controls without any of them signalling. In as-shot
// mode the temperature and tint show the camera's white balance when known.
void load_raw_develop_controls(RawDevelopControls const& controls, raw::DevelopParams const& params,
    std::optional<raw::WhiteBalance> const& as_shot);

// The record the controls show. As shot and auto keep the record's own
// temperature and tint; a preset or custom choice is a custom white balance
// at the sliders' resolution.
void read_raw_develop_controls(RawDevelopControls const& controls, raw::DevelopParams& params);

void refresh_raw_develop_value_labels(RawDevelopControls const& controls);

// The index of the item whose data is `token`, or 0.
int raw_combo_index_for_token(QComboBox const& combo, QString const& token);

} // namespace velmor::ui
