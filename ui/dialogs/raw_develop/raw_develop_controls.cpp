/*
 * Builds the raw develop controls and converts between their widget values and a
 * raw::DevelopParams record. build_raw_develop_controls creates the widgets,
 * load_raw_develop_controls shows a record in them and read_raw_develop_controls writes their
 * state back into one. Sliders hold integers, so fractional values are scaled and rounded on the
 * way in and divided on the way out; combo boxes carry a token as item data that stands for the
 * enum value. No signals are connected here, and the value labels change only when
 * refresh_raw_develop_value_labels runs.
 */
#include "ui/dialogs/raw_develop/raw_develop_controls.h"

#include "ui/dialogs/raw_develop/raw_develop_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct RawControlsText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// The position in this table becomes the number in the combo token, so the Tungsten row is chosen
// by "preset:3" and reordering rows changes what a token means. Names are stored untranslated and
// go through tr when the combo is filled.
constexpr std::array<RawWhiteBalancePreset, 6> preset_table{{
    {QT_TRANSLATE_NOOP("QObject", "Daylight"), 5500.0, 10.0},
    {QT_TRANSLATE_NOOP("QObject", "Cloudy"), 6500.0, 10.0},
    {QT_TRANSLATE_NOOP("QObject", "Shade"), 7500.0, 10.0},
    {QT_TRANSLATE_NOOP("QObject", "Tungsten"), 2850.0, 0.0},
    {QT_TRANSLATE_NOOP("QObject", "Fluorescent"), 3800.0, 21.0},
    {QT_TRANSLATE_NOOP("QObject", "Flash"), 5500.0, 0.0},
}};

constexpr double log_temperature_span = 2.5257286443082556; // ln(25000 / 2000)

// Rounds halves away from zero. A plain cast would truncate: an exposure of 0.29 times 100 is just
// under 29 in binary floating point and would land on 28.
int nearest(double value)
{
    return static_cast<int>(std::lround(value));
}

// Builds a slider and its value label in one row. value_label finds the label by name alone, the
// slider's object name plus "Value", among the children of the slider's parent. The widgets start
// without a parent; adding the row to a form already installed on its group box makes that box the
// parent and owner of both.
QSlider* add_slider_row(QFormLayout& form, char const* label, char const* name, int minimum, int maximum)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setMinimumWidth(170);
    auto* value = new QLabel;
    value->setObjectName(QLatin1String(name) + QStringLiteral("Value"));
    value->setMinimumWidth(58);
    row->addWidget(slider, 1);
    row->addWidget(value, 0);
    form.addRow(RawControlsText::tr(label), row);
    return slider;
}

struct ComboItem {
    char const* text;
    char const* token;
};

QComboBox* add_combo_row(QFormLayout& form, char const* label, char const* name, std::span<ComboItem const> items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    for (ComboItem const& item : items) {
        combo->addItem(RawControlsText::tr(item.text), QString::fromLatin1(item.token));
    }
    form.addRow(RawControlsText::tr(label), combo);
    return combo;
}

QCheckBox* add_check_row(QFormLayout& form, char const* text, char const* name)
{
    auto* check = new QCheckBox(RawControlsText::tr(text));
    check->setObjectName(QLatin1String(name));
    form.addRow(check);
    return check;
}

// The form is installed on the group at once, so rows added later get the group as parent. Listing
// the group in controls.groups lets a caller enable or disable whole groups.
QFormLayout* add_group(QVBoxLayout& page, RawDevelopControls& controls, char const* title)
{
    auto* group = new QGroupBox(RawControlsText::tr(title));
    auto* form = new QFormLayout(group);
    page.addWidget(group);
    controls.groups << group;
    return form;
}

QLabel* value_label(QSlider const* slider)
{
    return slider->parentWidget()->findChild<QLabel*>(slider->objectName() + QStringLiteral("Value"));
}

QString combo_token(QComboBox const* combo)
{
    return combo->currentData().toString();
}

void select_token(QComboBox* combo, QString const& token)
{
    combo->setCurrentIndex(raw_combo_index_for_token(*combo, token));
}

} // namespace

std::span<RawWhiteBalancePreset const> raw_white_balance_presets()
{
    return preset_table;
}

// The slider position sets the exponent: 0 gives 2000 K, 500 gives 2000 times the square root of
// 12.5, about 7071 K, and 1000 gives 25000 K. The clamp holds positions outside the slider's range
// at those ends.
double raw_temperature_for_slider(int value)
{
    return 2000.0 * std::pow(12.5, std::clamp(value, 0, 1000) / 1000.0);
}

int raw_slider_for_temperature(double kelvin)
{
    // The negated comparison also catches NaN, for which every ordered comparison is false, so NaN
    // returns 0 like anything below the range.
    if (!(kelvin >= 2000.0)) {
        return 0;
    }
    // 5500 K gives ln(2.75) / ln(12.5) * 1000, about 400.5, and so position 401, which converts
    // back to about 5507 K. One step is roughly 0.25 percent, so a round trip can shift a
    // temperature slightly.
    return nearest(std::log(std::min(kelvin, 25000.0) / 2000.0) / log_temperature_span * 1000.0);
}

// load_raw_develop_controls mutes exactly these widgets, so a new control has to be listed here or
// it will signal while a record is being loaded.
QList<QWidget*> RawDevelopControls::inputs() const
{
    return {white_balance, temperature, tint, exposure, contrast, tone_highlights, shadows, highlights, auto_brighten,
        brightness, saturation, vibrance, demosaic, denoise, fbdd, half_size};
}

RawDevelopControls build_raw_develop_controls(QWidget& page)
{
    RawDevelopControls c;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 6, 0);

    QFormLayout* white = add_group(*layout, c, QT_TRANSLATE_NOOP("QObject", "White Balance"));
    c.white_balance = new QComboBox;
    c.white_balance->setObjectName(QStringLiteral("rawWhiteBalanceCombo"));
    // An unknown token selects index 0, so keeping this item first makes As Shot the fallback.
    c.white_balance->addItem(RawControlsText::tr("As Shot"), QStringLiteral("asShot"));
    c.white_balance->addItem(RawControlsText::tr("Auto"), QStringLiteral("auto"));
    for (std::size_t i = 0; i < preset_table.size(); ++i) {
        c.white_balance->addItem(RawControlsText::tr(preset_table[i].name), QStringLiteral("preset:%1").arg(i));
    }
    c.white_balance->addItem(RawControlsText::tr("Custom"), QStringLiteral("custom"));
    white->addRow(RawControlsText::tr("Preset:"), c.white_balance);
    c.temperature = add_slider_row(*white, QT_TRANSLATE_NOOP("QObject", "Temperature:"), "rawTemperatureSlider", 0, 1000);
    c.tint = add_slider_row(*white, QT_TRANSLATE_NOOP("QObject", "Tint:"), "rawTintSlider", -150, 150);

    QFormLayout* tone = add_group(*layout, c, QT_TRANSLATE_NOOP("QObject", "Tone"));
    c.exposure = add_slider_row(*tone, QT_TRANSLATE_NOOP("QObject", "Exposure:"), "rawExposureSlider", -200, 300);
    c.contrast = add_slider_row(*tone, QT_TRANSLATE_NOOP("QObject", "Contrast:"), "rawContrastSlider", -100, 100);
    c.tone_highlights =
        add_slider_row(*tone, QT_TRANSLATE_NOOP("QObject", "Highlights:"), "rawToneHighlightsSlider", -100, 100);
    c.shadows = add_slider_row(*tone, QT_TRANSLATE_NOOP("QObject", "Shadows:"), "rawShadowsSlider", -100, 100);
    static constexpr ComboItem highlight_items[] = {
        {QT_TRANSLATE_NOOP("QObject", "Clip to white"), "clip"},
        {QT_TRANSLATE_NOOP("QObject", "Unclipped"), "unclip"},
        {QT_TRANSLATE_NOOP("QObject", "Blend"), "blend"},
        {QT_TRANSLATE_NOOP("QObject", "Rebuild detail"), "rebuild"},
    };
    c.highlights = add_combo_row(
        *tone, QT_TRANSLATE_NOOP("QObject", "Highlight recovery:"), "rawHighlightsCombo", highlight_items);
    c.auto_brighten = add_check_row(*tone, QT_TRANSLATE_NOOP("QObject", "Auto brighten"), "rawAutoBrightenCheck");
    // 25..400 stands for 0.25..4.00, as load and read scale by 100. Raising the minimum above the
    // slider's initial 0 moves its value to 25, which reaches no handler because nothing is
    // connected yet.
    c.brightness = add_slider_row(*tone, QT_TRANSLATE_NOOP("QObject", "Brightness:"), "rawBrightnessSlider", 25, 400);

    QFormLayout* color = add_group(*layout, c, QT_TRANSLATE_NOOP("QObject", "Color"));
    c.saturation = add_slider_row(*color, QT_TRANSLATE_NOOP("QObject", "Saturation:"), "rawSaturationSlider", -100, 100);
    c.vibrance = add_slider_row(*color, QT_TRANSLATE_NOOP("QObject", "Vibrance:"), "rawVibranceSlider", -100, 100);

    QFormLayout* detail = add_group(*layout, c, QT_TRANSLATE_NOOP("QObject", "Detail"));
    static constexpr ComboItem demosaic_items[] = {
        {QT_TRANSLATE_NOOP("QObject", "AHD (default)"), "ahd"},
        {QT_TRANSLATE_NOOP("QObject", "DHT (good for high ISO)"), "dht"},
        {QT_TRANSLATE_NOOP("QObject", "Modified AHD"), "aahd"},
        {QT_TRANSLATE_NOOP("QObject", "DCB"), "dcb"},
        {QT_TRANSLATE_NOOP("QObject", "PPG"), "ppg"},
        {QT_TRANSLATE_NOOP("QObject", "VNG"), "vng"},
        {QT_TRANSLATE_NOOP("QObject", "Bilinear (fastest)"), "linear"},
    };
    c.demosaic = add_combo_row(*detail, QT_TRANSLATE_NOOP("QObject", "Demosaic:"), "rawDemosaicCombo", demosaic_items);
    c.denoise = add_slider_row(*detail, QT_TRANSLATE_NOOP("QObject", "Denoise:"), "rawDenoiseSlider", 0, 1000);
    static constexpr ComboItem fbdd_items[] = {
        {QT_TRANSLATE_NOOP("QObject", "Off"), "off"},
        {QT_TRANSLATE_NOOP("QObject", "Light"), "light"},
        {QT_TRANSLATE_NOOP("QObject", "Full"), "full"},
    };
    c.fbdd = add_combo_row(*detail, QT_TRANSLATE_NOOP("QObject", "FBDD noise reduction:"), "rawFbddCombo", fbdd_items);
    c.half_size = add_check_row(*detail, QT_TRANSLATE_NOOP("QObject", "Open at half size (faster)"), "rawHalfSizeCheck");

    c.info = new QLabel(RawControlsText::tr("Reading raw file..."));
    c.info->setObjectName(QStringLiteral("rawInfoLabel"));
    c.info->setWordWrap(true);
    layout->addWidget(c.info);
    layout->addStretch(1);
    return c;
}

int raw_combo_index_for_token(QComboBox const& combo, QString const& token)
{
    // findData returns -1 for an unknown token; passed on to setCurrentIndex, that would clear the
    // selection and leave the combo without a current token.
    int const index = combo.findData(token);
    return index >= 0 ? index : 0;
}

void load_raw_develop_controls(RawDevelopControls const& c, raw::DevelopParams const& params,
    std::optional<raw::WhiteBalance> const& as_shot)
{
    // The blockers live until the function returns, so no setValue, setChecked or setCurrentIndex
    // below reaches a handler. Handlers that update the value labels are muted too, which is why
    // the labels are refreshed at the end.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* input : c.inputs()) {
        blockers.push_back(std::make_unique<QSignalBlocker>(input));
    }
    select_token(c.white_balance,
        raw_token_for_value(raw_white_balance_tokens(), static_cast<int>(params.white_balance_mode), 0));
    // Only the display switches to the camera's values; params is not changed. In as-shot mode
    // with no camera value known, the record's own temperature and tint are shown.
    raw::WhiteBalance const shown =
        params.white_balance_mode == raw::WhiteBalanceMode::as_shot && as_shot ? *as_shot : params.white_balance;
    c.temperature->setValue(raw_slider_for_temperature(shown.temperature));
    // Clamping comes before rounding, so a tint of 212.4 is shown as 150 and a huge one never has
    // to fit in an integer.
    c.tint->setValue(nearest(std::clamp(shown.tint, -150.0, 150.0)));
    c.exposure->setValue(nearest(params.exposure_ev * 100.0));
    c.contrast->setValue(nearest(params.tone.contrast));
    c.tone_highlights->setValue(nearest(params.tone.highlights));
    c.shadows->setValue(nearest(params.tone.shadows));
    select_token(c.highlights, raw_token_for_value(raw_highlight_tokens(), static_cast<int>(params.highlights), 0));
    c.auto_brighten->setChecked(params.auto_brighten);
    c.brightness->setValue(nearest(params.brightness * 100.0));
    c.saturation->setValue(nearest(params.saturation));
    c.vibrance->setValue(nearest(params.vibrance));
    select_token(c.demosaic, raw_token_for_value(raw_demosaic_tokens(), static_cast<int>(params.demosaic), 3));
    c.denoise->setValue(params.denoise);
    select_token(c.fbdd, raw_token_for_value(raw_fbdd_tokens(), static_cast<int>(params.fbdd), 0));
    c.half_size->setChecked(params.half_size);
    refresh_raw_develop_value_labels(c);
}

void read_raw_develop_controls(RawDevelopControls const& c, raw::DevelopParams& params)
{
    // Presets reach the last branch, because their tokens match neither literal: a preset is
    // stored as custom with the sliders' values, and its name is not kept. The other two modes
    // leave params.white_balance alone, since the sliders may then show the camera's values, which
    // would overwrite the record's own.
    QString const white = combo_token(c.white_balance);
    if (white == QLatin1String("auto")) {
        params.white_balance_mode = raw::WhiteBalanceMode::automatic;
    } else if (white == QLatin1String("asShot")) {
        params.white_balance_mode = raw::WhiteBalanceMode::as_shot;
    } else {
        params.white_balance_mode = raw::WhiteBalanceMode::custom;
        params.white_balance.temperature = raw_temperature_for_slider(c.temperature->value());
        params.white_balance.tint = c.tint->value();
    }
    params.exposure_ev = c.exposure->value() / 100.0;
    params.tone.contrast = c.contrast->value();
    params.tone.highlights = c.tone_highlights->value();
    params.tone.shadows = c.shadows->value();
    params.highlights = static_cast<raw::HighlightMode>(
        raw_value_for_token(raw_highlight_tokens(), combo_token(c.highlights), 0));
    params.auto_brighten = c.auto_brighten->isChecked();
    params.brightness = c.brightness->value() / 100.0;
    params.saturation = c.saturation->value();
    params.vibrance = c.vibrance->value();
    params.demosaic = static_cast<raw::DemosaicMethod>(demosaic_from_token(combo_token(c.demosaic)));
    params.denoise = c.denoise->value();
    params.fbdd = static_cast<raw::FbddMode>(raw_value_for_token(raw_fbdd_tokens(), combo_token(c.fbdd), 0));
    params.half_size = c.half_size->isChecked();
}

void refresh_raw_develop_value_labels(RawDevelopControls const& c)
{
    // The label shows the temperature of the slider position, not the one that was loaded: a
    // record with 5500 K reads 5507 K here.
    value_label(c.temperature)
        ->setText(QStringLiteral("%1 K").arg(nearest(raw_temperature_for_slider(c.temperature->value()))));
    for (QSlider* plain : {c.tint, c.contrast, c.tone_highlights, c.shadows, c.saturation, c.vibrance}) {
        value_label(plain)->setText(QString::number(plain->value()));
    }
    value_label(c.exposure)->setText(QStringLiteral("%1 EV").arg(c.exposure->value() / 100.0, 0, 'f', 2));
    value_label(c.brightness)->setText(QString::number(c.brightness->value() / 100.0, 'f', 2));
    value_label(c.denoise)->setText(
        c.denoise->value() == 0 ? RawControlsText::tr("Off") : QString::number(c.denoise->value()));
}

} // namespace velmor::ui
