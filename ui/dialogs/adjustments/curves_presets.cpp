#include "ui/dialogs/adjustments/curves_presets.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace velmor::ui {
namespace {

CurvePoints const identity{{0, 0}, {255, 255}};

CurvesAdjustment preset_curves(CurvePoints rgb, CurvePoints red = identity, CurvePoints green = identity,
    CurvePoints blue = identity)
{
    return CurvesAdjustment{std::move(rgb), std::move(red), std::move(green), std::move(blue)};
}

std::vector<CurvesPreset> make_builtin_presets()
{
    CurvePoints const gentle_s{{0, 0}, {64, 58}, {128, 132}, {192, 205}, {255, 255}};
    return {
        {"curves.default", "Default", preset_curves(identity)},
        {"curves.medium_contrast", "Medium Contrast",
            preset_curves({{0, 0}, {64, 52}, {128, 128}, {192, 204}, {255, 255}})},
        {"curves.strong_contrast", "Strong Contrast",
            preset_curves({{0, 0}, {56, 32}, {128, 128}, {200, 226}, {255, 255}})},
        {"curves.lift_shadows", "Lift Shadows", preset_curves({{0, 18}, {54, 76}, {128, 143}, {255, 255}})},
        {"curves.recover_highlights", "Recover Highlights",
            preset_curves({{0, 0}, {128, 122}, {205, 190}, {255, 238}})},
        {"curves.matte", "Matte", preset_curves({{0, 22}, {48, 47}, {128, 130}, {215, 207}, {255, 238}})},
        {"curves.warm", "Warm",
            preset_curves(gentle_s, {{0, 5}, {128, 140}, {255, 255}}, identity, {{0, 0}, {128, 116}, {255, 246}})},
        {"curves.cool", "Cool",
            preset_curves(gentle_s, {{0, 0}, {128, 117}, {255, 246}}, identity, {{0, 6}, {128, 140}, {255, 255}})},
    };
}

std::uint8_t clamp_to_byte(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

} // namespace

std::span<CurvesPreset const> builtin_curves_presets()
{
    static std::vector<CurvesPreset> const presets = make_builtin_presets();
    return presets;
}

CurvesPreset const* find_curves_preset(QString const& id)
{
    for (CurvesPreset const& preset : builtin_curves_presets()) {
        if (preset.id == id) {
            return &preset;
        }
    }
    return nullptr;
}

CurvesPreset const* find_curves_preset(CurvesAdjustment const& adjustment)
{
    for (CurvesPreset const& preset : builtin_curves_presets()) {
        if (preset.adjustment == adjustment) {
            return &preset;
        }
    }
    return nullptr;
}

QString curves_preset_display_name(CurvesPreset const& preset)
{
    static char const* const names[][2] = {
        {"curves.default", QT_TRANSLATE_NOOP("QObject", "Default")},
        {"curves.medium_contrast", QT_TRANSLATE_NOOP("QObject", "Medium Contrast")},
        {"curves.strong_contrast", QT_TRANSLATE_NOOP("QObject", "Strong Contrast")},
        {"curves.lift_shadows", QT_TRANSLATE_NOOP("QObject", "Lift Shadows")},
        {"curves.recover_highlights", QT_TRANSLATE_NOOP("QObject", "Recover Highlights")},
        {"curves.matte", QT_TRANSLATE_NOOP("QObject", "Matte")},
        {"curves.warm", QT_TRANSLATE_NOOP("QObject", "Warm")},
        {"curves.cool", QT_TRANSLATE_NOOP("QObject", "Cool")},
    };
    for (auto const& entry : names) {
        if (preset.id == QLatin1String(entry[0])) {
            return QCoreApplication::translate("QObject", entry[1]);
        }
    }
    return preset.name;
}

QImage curves_adjustment_thumbnail(CurvesAdjustment const& adjustment, QSize size)
{
    int const width = size.width();
    int const height = size.height();
    if (width < 3 || height < 3) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    CurvesLut const lut = build_curves_lut(adjustment);
    int const h = std::max(height, 3);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + std::size_t(x) * 3;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                pixel[0] = 31;
                pixel[1] = 35;
                pixel[2] = 42;
                continue;
            }
            int const t = width < 4 ? 128 : (x - 1) * 255 / (width - 3);
            int const band = std::clamp((y - 1) * 3 / (h - 2), 0, 2);
            int r = t;
            int g = t;
            int b = t;
            if (band == 0) {
                r = 18 + 3 * t / 4;
                g = 62 + 3 * t / 4;
                b = 118 + 2 * t / 4;
            } else if (band == 1) {
                r = 48 + 4 * t / 4;
                g = 22 + 3 * t / 4;
                b = 12 + 2 * t / 4;
            }
            int const k = ((x - 1) / 9 + (y - 1) / 8) % 2 == 1 ? 11 : -11;
            pixel[0] = lut[clamp_to_byte(r + k)];
            pixel[1] = lut[256 + clamp_to_byte(g + k)];
            pixel[2] = lut[512 + clamp_to_byte(b + k)];
        }
    }
    return image;
}

LevelsAdjustment clamp_levels_settings(LevelsAdjustment adjustment)
{
    set_levels_master_record(adjustment, levels_master_record(adjustment));
    adjustment.red = clamp_levels_record(adjustment.red);
    adjustment.green = clamp_levels_record(adjustment.green);
    adjustment.blue = clamp_levels_record(adjustment.blue);
    return adjustment;
}

} // namespace velmor::ui
