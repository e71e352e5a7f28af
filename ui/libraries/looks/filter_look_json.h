#pragma once

// The Look file: one JSON document per saved filter recipe. Look files are
// outside input (the user copies them between machines, other programs may
// write them), so the reader is strict: anything outside the format's limits
// rejects the whole file, and the writer never produces what the reader
// would refuse.

#include "filters/engine/filter_recipe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velmor::ui {

inline constexpr qsizetype look_file_max_bytes = 1048576;
inline constexpr int look_name_max_bytes = 512;
inline constexpr int look_recipe_max_entries = 64;
inline constexpr int look_filter_id_max_bytes = 512;
inline constexpr int look_parameters_max = 64;
inline constexpr int look_parameter_key_max_bytes = 256;
inline constexpr int look_string_value_max_bytes = 4096;
inline constexpr std::int64_t look_integer_max_magnitude = 9007199254740991; // 2^53 - 1, exact in a JSON number

struct FilterLookLibraryEntry {
    QString id;   // braceless lower-case UUID, the file's base name
    QString name; // trimmed
    FilterRecipe recipe;
};

// Non-empty unless allowed, no NUL, at most `max_bytes` in UTF-8.
bool is_valid_look_text(QString const& text, int max_bytes, bool allow_empty = false);
// Exactly the toolkit's braceless text form of a non-null UUID, in lower case.
bool is_canonical_look_id(QString const& id);
// The mode a blend-mode name stands for, only for the 21 exact names.
std::optional<BlendMode> look_blend_mode_from_name(QString const& name);

// {"entries": [...]}; empty when the recipe breaks a limit of the format.
std::optional<QJsonObject> look_recipe_to_json(FilterRecipe const& recipe);
// The recipe of a "recipe" value; empty on any deviation from the format.
std::optional<FilterRecipe> look_recipe_from_json(QJsonValue const& value);

// A whole Look file as bytes (indented JSON); empty when the entry breaks a
// limit, the file would exceed look_file_max_bytes included.
std::optional<QByteArray> look_file_bytes(FilterLookLibraryEntry const& entry);
// The entry a Look file holds, checked against the file's complete base name;
// empty for anything the format refuses.
std::optional<FilterLookLibraryEntry> read_look_file(QByteArray const& bytes, QString const& base_name);

} // namespace velmor::ui
