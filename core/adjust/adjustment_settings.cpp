/*
 * Translates adjustment kinds to text and keys back to kinds through one table, so a listed kind's
 * key reads back as the same kind.
 */
#include "core/adjust/adjustment_settings.h"

namespace velmor {
namespace {

struct KindNames {
    AdjustmentKind kind;
    char const* key;
    char const* display_name;
};

// Keys must stay distinct, because the reverse lookup returns the first match.
constexpr KindNames kind_names[] = {
    {AdjustmentKind::levels, "levels", "Levels"},
    {AdjustmentKind::curves, "curves", "Curves"},
    {AdjustmentKind::hue_saturation, "hue_saturation", "Hue/Saturation"},
    {AdjustmentKind::color_balance, "color_balance", "Color Balance"},
};

// Null when no row matches, as for a cast value such as 7; both callers test for it.
KindNames const* names_of(AdjustmentKind kind)
{
    for (KindNames const& names : kind_names) {
        if (names.kind == kind) {
            return &names;
        }
    }
    return nullptr;
}

} // namespace

char const* adjustment_kind_key(AdjustmentKind kind)
{
    KindNames const* names = names_of(kind);
    // The fallback does not round-trip: kind 7 yields "levels", which reads back as kind 0.
    return names ? names->key : "levels";
}

char const* adjustment_display_name(AdjustmentKind kind)
{
    KindNames const* names = names_of(kind);
    return names ? names->display_name : "Adjustment";
}

std::optional<AdjustmentKind> adjustment_kind_from_key(std::string_view key)
{
    for (KindNames const& names : kind_names) {
        // Compares characters, not pointers, because `key` is a string_view.
        if (key == names.key) {
            return names.kind;
        }
    }
    return std::nullopt;
}

} // namespace velmor
