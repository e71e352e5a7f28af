#include "ui/shell/dialogs/blend_mode_names.h"

#include <QComboBox>
#include <QCoreApplication>

namespace velmor::ui {

QString blend_mode_name(BlendMode mode)
{
    static char const* const names[blend_mode_count] = {
        QT_TRANSLATE_NOOP("QObject", "Pass Through"),
        QT_TRANSLATE_NOOP("QObject", "Normal"),
        QT_TRANSLATE_NOOP("QObject", "Multiply"),
        QT_TRANSLATE_NOOP("QObject", "Screen"),
        QT_TRANSLATE_NOOP("QObject", "Overlay"),
        QT_TRANSLATE_NOOP("QObject", "Darken"),
        QT_TRANSLATE_NOOP("QObject", "Lighten"),
        QT_TRANSLATE_NOOP("QObject", "Color Dodge"),
        QT_TRANSLATE_NOOP("QObject", "Color Burn"),
        QT_TRANSLATE_NOOP("QObject", "Hard Light"),
        QT_TRANSLATE_NOOP("QObject", "Soft Light"),
        QT_TRANSLATE_NOOP("QObject", "Difference"),
        QT_TRANSLATE_NOOP("QObject", "Linear Burn"),
        QT_TRANSLATE_NOOP("QObject", "Pin Light"),
        QT_TRANSLATE_NOOP("QObject", "Saturation"),
        QT_TRANSLATE_NOOP("QObject", "Luminosity"),
        QT_TRANSLATE_NOOP("QObject", "Exclusion"),
        QT_TRANSLATE_NOOP("QObject", "Hue"),
        QT_TRANSLATE_NOOP("QObject", "Color"),
        QT_TRANSLATE_NOOP("QObject", "Linear Dodge (Add)"),
        QT_TRANSLATE_NOOP("QObject", "Subtract"),
        QT_TRANSLATE_NOOP("QObject", "Divide"),
    };
    int const value = static_cast<int>(mode);
    char const* const name = value >= 0 && value < blend_mode_count ? names[value] : names[1];
    return QCoreApplication::translate("QObject", name);
}

void add_blend_mode_items(QComboBox* combo)
{
    if (combo == nullptr) {
        return;
    }
    static BlendMode const order[] = {BlendMode::normal, BlendMode::darken, BlendMode::multiply,
        BlendMode::color_burn, BlendMode::linear_burn, BlendMode::lighten, BlendMode::screen,
        BlendMode::color_dodge, BlendMode::linear_dodge, BlendMode::overlay, BlendMode::soft_light,
        BlendMode::hard_light, BlendMode::pin_light, BlendMode::difference, BlendMode::exclusion,
        BlendMode::subtract, BlendMode::divide, BlendMode::hue, BlendMode::saturation, BlendMode::color,
        BlendMode::luminosity};
    for (BlendMode mode : order) {
        combo->addItem(blend_mode_name(mode), static_cast<int>(mode));
    }
}

} // namespace velmor::ui
