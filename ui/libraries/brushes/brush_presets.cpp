/*
 * Keeps the built-in brush presets in one constant table and answers lookups on it by id. The list
 * and the search both hand out views of that table, so a caller never owns a row. Translated names
 * come from a second table keyed by the same ids, so a preset added to one needs a row in the
 * other.
 */
#include "ui/libraries/brushes/brush_presets.h"

#include <QCoreApplication>

#include <array>

namespace velmor::ui {
namespace {

std::array<BrushPreset, 6> const& preset_table()
{
    // A function-local static is built on the first call, so no QString is created during static
    // initialization.
    static std::array<BrushPreset, 6> const table = {{
        {QStringLiteral("round"), QStringLiteral("Round"), 25, 100, 0, false},
        {QStringLiteral("soft_round"), QStringLiteral("Soft Round"), 12, 100, 75, false},
        {QStringLiteral("hard_round"), QStringLiteral("Hard Round"), 18, 100, 0, false},
        {QStringLiteral("pencil"), QStringLiteral("Pencil"), 4, 100, 0, false},
        {QStringLiteral("ink"), QStringLiteral("Ink"), 12, 92, 20, false},
        {QStringLiteral("airbrush"), QStringLiteral("Airbrush"), 56, 12, 100, false},
    }};
    return table;
}

} // namespace

std::span<BrushPreset const> builtin_brush_presets()
{
    return preset_table();
}

BrushPreset const* find_brush_preset(QString const& id)
{
    for (BrushPreset const& preset : preset_table()) {
        if (preset.id == id) {
            return &preset;
        }
    }
    return nullptr;
}

// The id picks the name, not the stored text: id "ink" shows the translated "Ink" even if name was
// changed.
QString brush_preset_display_name(BrushPreset const& preset)
{
    // The English names are listed literally so the translation tools find them.
    static char const* const names[][2] = {
        {"round", QT_TRANSLATE_NOOP("QObject", "Round")},
        {"soft_round", QT_TRANSLATE_NOOP("QObject", "Soft Round")},
        {"hard_round", QT_TRANSLATE_NOOP("QObject", "Hard Round")},
        {"pencil", QT_TRANSLATE_NOOP("QObject", "Pencil")},
        {"ink", QT_TRANSLATE_NOOP("QObject", "Ink")},
        {"airbrush", QT_TRANSLATE_NOOP("QObject", "Airbrush")},
    };
    for (auto const& row : names) {
        if (preset.id == QLatin1String(row[0])) {
            // The context must equal the one in QT_TRANSLATE_NOOP above, or the lookup falls back
            // to the English text.
            return QCoreApplication::translate("QObject", row[1]);
        }
    }
    return preset.name;
}

QString const& builtin_round_brush_tip_id()
{
    static QString const id = QStringLiteral("builtin.round");
    return id;
}

} // namespace velmor::ui
