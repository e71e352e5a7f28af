#include "ui/shell/dialogs/blend_mode_names.h"

#include <QComboBox>
#include <QCoreApplication>

namespace velmor::ui {

QString blend_mode_name(BlendMode mode)
{
    // The engine keeps the one list of English names, marked for lupdate in
    // this same context; out-of-range values read as Normal there.
    return QCoreApplication::translate("QObject", blend_mode_display_name(mode));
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

void offer_pass_through_item(QComboBox* combo, bool offered)
{
    if (combo == nullptr) {
        return;
    }
    int const present = combo->findData(static_cast<int>(BlendMode::pass_through));
    if (offered && present < 0) {
        combo->insertItem(0, blend_mode_name(BlendMode::pass_through), static_cast<int>(BlendMode::pass_through));
    } else if (!offered && present >= 0) {
        combo->removeItem(present);
    }
}

} // namespace velmor::ui
