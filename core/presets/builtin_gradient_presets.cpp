/*
 * Holds the built-in gradients as a compact literal table and serves them as full preset objects.
 * On first use build_table turns each row into a preset through make_definition, and the resulting
 * vector is kept in a function-local static. The listing and the search by id both read that one
 * constant table, so the spans and pointers they hand out refer to the same objects and stay valid
 * until static objects are destroyed at exit.
 */
#include "core/presets/builtin_gradient_presets.h"

#include <QtGlobal>

#include <initializer_list>
#include <vector>

namespace velmor {
namespace {

// Chooses the opacity at the end of the gradient; both kinds start fully opaque.
enum class Opacity { opaque, fades };

// One colour stop in short form. The default kind lets a row give just a location and a colour;
// only the two presets built on the foreground colour name a kind.
struct StopRow {
    float location;
    std::uint32_t rgb; // 0xRRGGBB
    StyleGradientStopKind kind = StyleGradientStopKind::user_color;
};

// The source form of a preset, used only while the table is built. The stops refer to arrays that
// live no longer than the rows in build_table, so they must be copied out before that function
// returns.
struct PresetRow {
    char const* id;
    char const* name;
    char const* category;
    Opacity opacity;
    std::initializer_list<StopRow> stops;
};

// Expands a row into a gradient, keeping the stops in the order listed. Nothing is sorted or
// checked here, so a row has to list its locations in ascending order, as all of them do from 0 to
// 1.
GradientDefinition make_definition(PresetRow const& row)
{
    GradientDefinition gradient;
    for (StopRow const& stop : row.stops) {
        // Each cast keeps the low 8 bits after the shift: 0x20242b gives red 0x20, green 0x24 and
        // blue 0x2b.
        RgbColor const color{std::uint8_t(stop.rgb >> 16), std::uint8_t(stop.rgb >> 8), std::uint8_t(stop.rgb)};
        gradient.color_stops.push_back(StyleGradientColorStop{stop.location, color, 0.5f, stop.kind});
    }
    // Opacity has its own two stops, however many colours there are. A fading row goes from 1 at
    // location 0 to 0 at location 1.
    float const end_opacity = row.opacity == Opacity::fades ? 0.0f : 1.0f;
    gradient.opacity_stops = {GradientAlphaStop{0.0f, 1.0f, 0.5f}, GradientAlphaStop{1.0f, end_opacity, 0.5f}};
    return gradient;
}

// QT_TRANSLATE_NOOP only marks a string for translation and yields it unchanged, so the table
// holds the source texts, to be looked up in the context "QObject" when shown. The fading rows
// repeat one colour at both ends, so only their opacity changes. Hard colour bands come from pairs
// of close stops: Cel Shade holds one colour from 0 to 0.49 and the next from 0.5 to 0.74. The
// order of the rows is the order in which callers see the presets.
std::vector<BuiltinGradientPreset> build_table()
{
    // The foreground and background stops hold black and white as placeholders;
    // their kind says which document colour replaces them when the gradient is used.
    PresetRow const rows[] = {
        {"6b31e700-0001-4f15-9d31-200000000001", QT_TRANSLATE_NOOP("QObject", "Foreground to Background"),
            QT_TRANSLATE_NOOP("QObject", "Essentials"), Opacity::opaque,
            {{0.0f, 0x000000, StyleGradientStopKind::foreground}, {1.0f, 0xffffff, StyleGradientStopKind::background}}},
        {"6b31e700-0002-4f15-9d31-200000000002", QT_TRANSLATE_NOOP("QObject", "Foreground to Transparent"),
            QT_TRANSLATE_NOOP("QObject", "Essentials"), Opacity::fades,
            {{0.0f, 0x000000, StyleGradientStopKind::foreground}, {1.0f, 0x000000, StyleGradientStopKind::foreground}}},
        {"6b31e700-0003-4f15-9d31-200000000003", QT_TRANSLATE_NOOP("QObject", "Black to White"),
            QT_TRANSLATE_NOOP("QObject", "Essentials"), Opacity::opaque, {{0.0f, 0x000000}, {1.0f, 0xffffff}}},
        {"6b31e700-0004-4f15-9d31-200000000004", QT_TRANSLATE_NOOP("QObject", "White to Transparent"),
            QT_TRANSLATE_NOOP("QObject", "Essentials"), Opacity::fades, {{0.0f, 0xffffff}, {1.0f, 0xffffff}}},
        {"6b31e700-0005-4f15-9d31-200000000005", QT_TRANSLATE_NOOP("QObject", "Neutral Shine"),
            QT_TRANSLATE_NOOP("QObject", "Essentials"), Opacity::opaque,
            {{0.0f, 0x20242b}, {0.48f, 0xf8faff}, {0.55f, 0x6b7280}, {1.0f, 0x111318}}},
        {"6b31e700-0006-4f15-9d31-200000000006", QT_TRANSLATE_NOOP("QObject", "Teal Shadows, Warm Highlights"),
            QT_TRANSLATE_NOOP("QObject", "Photo Toning"), Opacity::opaque,
            {{0.0f, 0x0e3a46}, {0.5f, 0x756b62}, {1.0f, 0xf2b56b}}},
        {"6b31e700-0007-4f15-9d31-200000000007", QT_TRANSLATE_NOOP("QObject", "Blue Shadows, Gold Highlights"),
            QT_TRANSLATE_NOOP("QObject", "Photo Toning"), Opacity::opaque,
            {{0.0f, 0x172a5c}, {0.52f, 0x746b70}, {1.0f, 0xf5d06f}}},
        {"6b31e700-0008-4f15-9d31-200000000008", QT_TRANSLATE_NOOP("QObject", "Sepia Wash"),
            QT_TRANSLATE_NOOP("QObject", "Photo Toning"), Opacity::opaque,
            {{0.0f, 0x2b1b12}, {0.48f, 0x8c5a32}, {1.0f, 0xf1dfc0}}},
        {"6b31e700-0009-4f15-9d31-200000000009", QT_TRANSLATE_NOOP("QObject", "Cyanotype"),
            QT_TRANSLATE_NOOP("QObject", "Photo Toning"), Opacity::opaque,
            {{0.0f, 0x081c33}, {0.55f, 0x1f6b8c}, {1.0f, 0xd9f3f2}}},
        {"6b31e700-0010-4f15-9d31-200000000010", QT_TRANSLATE_NOOP("QObject", "Faded Film"),
            QT_TRANSLATE_NOOP("QObject", "Photo Toning"), Opacity::opaque,
            {{0.0f, 0x1b2636}, {0.45f, 0x7c7169}, {0.78f, 0xd8b49a}, {1.0f, 0xfff1d3}}},
        {"6b31e700-0011-4f15-9d31-200000000011", QT_TRANSLATE_NOOP("QObject", "Golden Hour"),
            QT_TRANSLATE_NOOP("QObject", "Light & Atmosphere"), Opacity::opaque,
            {{0.0f, 0x5a2148}, {0.42f, 0xd76738}, {0.72f, 0xffc76b}, {1.0f, 0xfff0bd}}},
        {"6b31e700-0012-4f15-9d31-200000000012", QT_TRANSLATE_NOOP("QObject", "Sunset Sky"),
            QT_TRANSLATE_NOOP("QObject", "Light & Atmosphere"), Opacity::opaque,
            {{0.0f, 0x142a5e}, {0.4f, 0x6c3f87}, {0.72f, 0xe76655}, {1.0f, 0xffc66d}}},
        {"6b31e700-0013-4f15-9d31-200000000013", QT_TRANSLATE_NOOP("QObject", "Dawn Mist"),
            QT_TRANSLATE_NOOP("QObject", "Light & Atmosphere"), Opacity::opaque,
            {{0.0f, 0x576b8c}, {0.4f, 0xb7a6c9}, {0.72f, 0xf5c6b6}, {1.0f, 0xeef5f2}}},
        {"6b31e700-0014-4f15-9d31-200000000014", QT_TRANSLATE_NOOP("QObject", "Night Sky"),
            QT_TRANSLATE_NOOP("QObject", "Light & Atmosphere"), Opacity::opaque,
            {{0.0f, 0x050816}, {0.55f, 0x142a5e}, {1.0f, 0x4b3f8f}}},
        {"6b31e700-0015-4f15-9d31-200000000015", QT_TRANSLATE_NOOP("QObject", "Firelight"),
            QT_TRANSLATE_NOOP("QObject", "Light & Atmosphere"), Opacity::opaque,
            {{0.0f, 0x3a0604}, {0.38f, 0xb32612}, {0.68f, 0xf2761d}, {1.0f, 0xffe083}}},
        {"6b31e700-0016-4f15-9d31-200000000016", QT_TRANSLATE_NOOP("QObject", "Comic Pop"),
            QT_TRANSLATE_NOOP("QObject", "Illustration"), Opacity::opaque,
            {{0.0f, 0x00c8ff}, {0.35f, 0x6d4cff}, {0.68f, 0xff3d9a}, {1.0f, 0xffd84a}}},
        {"6b31e700-0017-4f15-9d31-200000000017", QT_TRANSLATE_NOOP("QObject", "Neon Spectrum"),
            QT_TRANSLATE_NOOP("QObject", "Illustration"), Opacity::opaque,
            {{0.0f, 0x32105c}, {0.25f, 0x006cff}, {0.5f, 0x00f0d0}, {0.72f, 0xb7ff3c}, {1.0f, 0xff3cac}}},
        {"6b31e700-0018-4f15-9d31-200000000018", QT_TRANSLATE_NOOP("QObject", "Metal Shine"),
            QT_TRANSLATE_NOOP("QObject", "Illustration"), Opacity::opaque,
            {{0.0f, 0x111318}, {0.28f, 0x6e7681}, {0.48f, 0xf7faff}, {0.6f, 0x7a838e}, {1.0f, 0x181b20}}},
        {"6b31e700-0019-4f15-9d31-200000000019", QT_TRANSLATE_NOOP("QObject", "Cel Shade"),
            QT_TRANSLATE_NOOP("QObject", "Illustration"), Opacity::opaque,
            {{0.0f, 0x1d2a44}, {0.49f, 0x1d2a44}, {0.5f, 0x5c86d6}, {0.74f, 0x5c86d6}, {0.75f, 0xd8e7ff},
                {1.0f, 0xd8e7ff}}},
        {"6b31e700-0020-4f15-9d31-200000000020", QT_TRANSLATE_NOOP("QObject", "Jewel Tone"),
            QT_TRANSLATE_NOOP("QObject", "Illustration"), Opacity::opaque,
            {{0.0f, 0x0b3d2e}, {0.33f, 0x00a37a}, {0.66f, 0x1d70c9}, {1.0f, 0x6e36b8}}},
    };
    std::vector<BuiltinGradientPreset> table;
    table.reserve(std::size(rows));
    for (PresetRow const& row : rows) {
        table.push_back(BuiltinGradientPreset{row.id, row.name, row.category, 1, make_definition(row)});
    }
    return table;
}

// Built on the first call; C++ guarantees that threads arriving together wait for a single
// initialisation. The vector is constant afterwards, so it can be read without a lock.
std::vector<BuiltinGradientPreset> const& table()
{
    static std::vector<BuiltinGradientPreset> const presets = build_table();
    return presets;
}

} // namespace

// The span is a view of the static table, so the caller neither owns nor copies the presets.
std::span<BuiltinGradientPreset const> builtin_gradient_presets()
{
    return table();
}

// Searches from the front for an exact, case-sensitive match and returns the first, so a new row
// needs an id of its own to be found. The result points into the static table and must not be
// deleted; an unknown id gives null, which callers have to check.
BuiltinGradientPreset const* find_builtin_gradient_preset(std::string_view id)
{
    for (BuiltinGradientPreset const& preset : table()) {
        if (id == preset.id) {
            return &preset;
        }
    }
    return nullptr;
}

} // namespace velmor
