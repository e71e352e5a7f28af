#pragma once

#include "core/model/layer_style.h"
#include "core/model/pattern_store.h"
#include "formats/psd/presets/asl_file.h"

#include <QPixmap>
#include <QString>

#include <optional>
#include <span>

namespace velmor::ui {

// One saved layer style of the style library.
struct StyleLibraryEntry {
    QString storage_id; // base name of its three files
    QString style_id;   // the style's own identity, unique in the library
    QString source_id;  // the id a re-identified import had in its file; usually empty
    QString name;
    QString folder; // trimmed; empty at the top level
    LayerStyle style;
    std::optional<psd::AslBlendSettings> blend_settings;
    QPixmap thumbnail; // the 96-pixel preview; may be null
};

// A factory style that keeps its factory name shows it translated; any
// other entry its stored name.
QString style_library_entry_display_name(StyleLibraryEntry const& entry);
QString style_preset_folder_display_name(char const* category);

// "Aa" in the style over a grey card, size x size pixels (drawn at no less
// than 24 and scaled down below that); a rounded square carries the style
// when no font can draw the text. Patterns the style names come from
// `patterns`, else from the built-in set. Null when rendering fails.
QPixmap render_style_preview(LayerStyle const& style, std::optional<psd::AslBlendSettings> const& blend,
    std::span<PatternResource const> patterns, int size);

} // namespace velmor::ui
