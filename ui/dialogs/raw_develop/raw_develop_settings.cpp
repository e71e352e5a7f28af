/*
 * Carries the raw develop choices from one use to the next: loading builds a raw::DevelopParams
 * from the application settings, saving writes one back under the same keys. Choices are stored as
 * words rather than numbers, and both directions translate them through the token tables and the
 * two lookup functions. Loading starts from a default-constructed record and replaces its fields
 * in turn, so the record's own values double as fallbacks. Stored data is checked on the way in,
 * not on the way out.
 */
#include "ui/dialogs/raw_develop/raw_develop_settings.h"

#include "ui/shell/settings/app_settings.h"

#include <algorithm>
#include <array>

namespace velmor::ui {

namespace {

// In all four tables the numbers are cast straight to and from the enums of raw::DevelopParams, so
// each must equal its enumerator. Lookups compare contents, so row order does not matter to them.
// The words end up in stored settings: once one is reworded, the old word no longer matches and
// loading falls back.
constexpr std::array<RawDevelopToken, 3> white_balance_table{{{0, "asShot"}, {1, "auto"}, {2, "custom"}}};
constexpr std::array<RawDevelopToken, 4> highlight_table{{{0, "clip"}, {1, "unclip"}, {2, "blend"}, {3, "rebuild"}}};
constexpr std::array<RawDevelopToken, 7> demosaic_table{
    {{0, "linear"}, {1, "vng"}, {2, "ppg"}, {3, "ahd"}, {4, "dcb"}, {5, "dht"}, {6, "aahd"}}};
constexpr std::array<RawDevelopToken, 3> fbdd_table{{{0, "off"}, {1, "light"}, {2, "full"}}};

// Loading and saving share these constants. Renaming a key leaves the value stored under the old
// name unread, and the default comes back instead.
QString const white_balance_key = QStringLiteral("imports/rawDevelopWhiteBalance");
QString const temperature_key = QStringLiteral("imports/rawDevelopTemperature");
QString const tint_key = QStringLiteral("imports/rawDevelopTint");
QString const exposure_key = QStringLiteral("imports/rawDevelopExposure");
QString const highlights_key = QStringLiteral("imports/rawDevelopHighlights");
QString const auto_brighten_key = QStringLiteral("imports/rawDevelopAutoBrighten");
QString const brightness_key = QStringLiteral("imports/rawDevelopBrightness");
QString const contrast_key = QStringLiteral("imports/rawDevelopContrast");
QString const tone_highlights_key = QStringLiteral("imports/rawDevelopToneHighlights");
QString const tone_shadows_key = QStringLiteral("imports/rawDevelopToneShadows");
QString const saturation_key = QStringLiteral("imports/rawDevelopSaturation");
QString const vibrance_key = QStringLiteral("imports/rawDevelopVibrance");
QString const demosaic_key = QStringLiteral("imports/rawDevelopDemosaic");
QString const denoise_key = QStringLiteral("imports/rawDevelopDenoise");
QString const fbdd_key = QStringLiteral("imports/rawDevelopFbdd");
QString const half_size_key = QStringLiteral("imports/rawDevelopHalfSize");

double read_clamped(QSettings const& settings, QString const& key, double fallback, double low, double high)
{
    return std::clamp(settings.value(key, fallback).toDouble(), low, high);
}

} // namespace

// The span views a table with static storage, so a caller may keep it for as long as it likes; the
// same holds for the three below.
std::span<RawDevelopToken const> raw_white_balance_tokens()
{
    return white_balance_table;
}

std::span<RawDevelopToken const> raw_highlight_tokens()
{
    return highlight_table;
}

std::span<RawDevelopToken const> raw_demosaic_tokens()
{
    return demosaic_table;
}

std::span<RawDevelopToken const> raw_fbdd_tokens()
{
    return fbdd_table;
}

QString raw_token_for_value(std::span<RawDevelopToken const> table, int value, int fallback)
{
    char const* fallback_token = "";
    for (RawDevelopToken const& row : table) {
        if (row.value == value) {
            return QString::fromLatin1(row.token);
        }
        // Only remembered, not returned, because the row for `value` may still follow. In the
        // demosaic table, value 9 with fallback 3 passes all seven rows and gives "ahd".
        if (row.value == fallback) {
            fallback_token = row.token;
        }
    }
    return QString::fromLatin1(fallback_token);
}

int raw_value_for_token(std::span<RawDevelopToken const> table, QString const& token, int fallback)
{
    for (RawDevelopToken const& row : table) {
        if (token == QLatin1String(row.token)) {
            return row.value;
        }
    }
    // Handed back unchecked, so `fallback` need not have a row in the table.
    return fallback;
}

int demosaic_from_token(QString const& token)
{
    return raw_value_for_token(raw_demosaic_tokens(), token, static_cast<int>(raw::DemosaicMethod::ahd));
}

raw::DevelopParams saved_raw_develop_params()
{
    raw::DevelopParams params;
    QSettings const settings = app_settings();
    // `value`, the record's default, serves twice: a missing key reads as the default's own token
    // and maps back to it, and an unknown word yields it directly. A stored "blend" makes the
    // highlights 2, while "Blend" leaves the default.
    auto const read_token = [&](QString const& key, std::span<RawDevelopToken const> table, int value) {
        QString const stored = settings.value(key, raw_token_for_value(table, value, value)).toString();
        return raw_value_for_token(table, stored, value);
    };
    params.white_balance_mode = static_cast<raw::WhiteBalanceMode>(
        read_token(white_balance_key, raw_white_balance_tokens(), static_cast<int>(params.white_balance_mode)));
    params.white_balance.temperature =
        read_clamped(settings, temperature_key, params.white_balance.temperature, 2000.0, 25000.0);
    params.white_balance.tint = read_clamped(settings, tint_key, params.white_balance.tint, -150.0, 150.0);
    params.exposure_ev = read_clamped(settings, exposure_key, params.exposure_ev, -2.0, 3.0);
    params.highlights = static_cast<raw::HighlightMode>(
        read_token(highlights_key, raw_highlight_tokens(), static_cast<int>(params.highlights)));
    params.auto_brighten = settings.value(auto_brighten_key, params.auto_brighten).toBool();
    params.brightness = read_clamped(settings, brightness_key, params.brightness, 0.25, 4.0);
    params.tone.contrast = read_clamped(settings, contrast_key, params.tone.contrast, -100.0, 100.0);
    params.tone.highlights = read_clamped(settings, tone_highlights_key, params.tone.highlights, -100.0, 100.0);
    params.tone.shadows = read_clamped(settings, tone_shadows_key, params.tone.shadows, -100.0, 100.0);
    params.saturation = read_clamped(settings, saturation_key, params.saturation, -100.0, 100.0);
    params.vibrance = read_clamped(settings, vibrance_key, params.vibrance, -100.0, 100.0);
    // Here a missing key and an unknown word take different routes: the first gives the record's
    // default, the second gives ahd whatever that default is.
    params.demosaic = static_cast<raw::DemosaicMethod>(demosaic_from_token(
        settings.value(demosaic_key, raw_token_for_value(raw_demosaic_tokens(), static_cast<int>(params.demosaic), 3))
            .toString()));
    // Clamped as an integer: 1500 becomes 1000 and -5 becomes 0.
    params.denoise = std::clamp(settings.value(denoise_key, params.denoise).toInt(), 0, 1000);
    params.fbdd = static_cast<raw::FbddMode>(read_token(fbdd_key, raw_fbdd_tokens(), static_cast<int>(params.fbdd)));
    params.half_size = settings.value(half_size_key, params.half_size).toBool();
    return params;
}

// The last argument of each token lookup decides what is written for an enum value without a row:
// 0 gives "asShot", "clip" or "off", 3 gives "ahd".
void save_raw_develop_params(raw::DevelopParams const& params)
{
    QSettings settings = app_settings();
    settings.setValue(white_balance_key,
        raw_token_for_value(raw_white_balance_tokens(), static_cast<int>(params.white_balance_mode), 0));
    settings.setValue(temperature_key, params.white_balance.temperature);
    settings.setValue(tint_key, params.white_balance.tint);
    settings.setValue(exposure_key, params.exposure_ev);
    settings.setValue(highlights_key, raw_token_for_value(raw_highlight_tokens(), static_cast<int>(params.highlights), 0));
    settings.setValue(auto_brighten_key, params.auto_brighten);
    settings.setValue(brightness_key, params.brightness);
    settings.setValue(contrast_key, params.tone.contrast);
    settings.setValue(tone_highlights_key, params.tone.highlights);
    settings.setValue(tone_shadows_key, params.tone.shadows);
    settings.setValue(saturation_key, params.saturation);
    settings.setValue(vibrance_key, params.vibrance);
    settings.setValue(demosaic_key, raw_token_for_value(raw_demosaic_tokens(), static_cast<int>(params.demosaic), 3));
    settings.setValue(denoise_key, params.denoise);
    settings.setValue(fbdd_key, raw_token_for_value(raw_fbdd_tokens(), static_cast<int>(params.fbdd), 0));
    settings.setValue(half_size_key, params.half_size);
}

} // namespace velmor::ui
