/*
 * Turns a saved filter recipe into the bytes of a JSON file and back, refusing the whole of it at
 * the first value outside the format's limits. Both directions run through the same layers: file,
 * recipe, entry, then parameter value, colour and text, and a layer that refuses passes an empty
 * optional up to its caller. Writer and reader share the checks for text, opacity, ids and
 * blend-mode names, so a limit or member name changed on one side has to change on the other.
 * Nothing here keeps state between calls.
 */
#include "ui/libraries/looks/filter_look_json.h"

#include "formats/psd/layer_styles/layer_style_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <cmath>
#include <limits>

namespace velmor::ui {

namespace {

constexpr int look_blend_name_max_bytes = 64;
// 2^32 - 1, wider than the signed 32-bit field that receives the version; look_entry_from_json
// clamps what lies above that field's range.
constexpr double look_schema_version_max = 4294967295.0;

// Stored UTF-8 (ids, keys, values) as text, refusing what would not come
// back as the same bytes.
std::optional<QString> utf8_to_look_text(std::string const& bytes, int max_bytes, bool allow_empty)
{
    // The length is tested first, so oversized input is refused before any conversion.
    if (bytes.size() > static_cast<std::size_t>(max_bytes) || (bytes.empty() && !allow_empty)
        || bytes.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    QString const text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QByteArray const back = text.toUtf8();
    // QString::fromUtf8 replaces malformed bytes instead of failing, so the text is converted back
    // and compared. A lone byte 0xFF becomes U+FFFD, which comes back as three bytes and is
    // refused.
    if (back.size() != static_cast<qsizetype>(bytes.size()) || std::string(back.constData(), back.size()) != bytes
        || !is_valid_look_text(text, max_bytes, allow_empty)) {
        return std::nullopt;
    }
    return text;
}

// Anything but a JSON string is refused, a missing member included, because QJsonObject::value
// gives an undefined value for it. The other readers here rely on the same behaviour.
std::optional<std::string> look_text_to_utf8(QJsonValue const& value, int max_bytes, bool allow_empty)
{
    if (!value.isString()) {
        return std::nullopt;
    }
    QString const text = value.toString();
    if (!is_valid_look_text(text, max_bytes, allow_empty)) {
        return std::nullopt;
    }
    QByteArray const bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// JSON does not tell integers from reals, so 3.0 passes and 3.5 fails. The inclusive bounds let
// callers cast the double to a narrower type without overflow.
bool look_is_integral_number(QJsonValue const& value, double minimum, double maximum)
{
    if (!value.isDouble()) {
        return false;
    }
    double const number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number && number >= minimum && number <= maximum;
}

QJsonObject look_color_to_json(RgbColor color)
{
    return QJsonObject{{"red", color.r}, {"green", color.g}, {"blue", color.b}};
}

// All three channels must be present as whole numbers from 0 to 255; 256 or 12.5 refuses the
// colour instead of being clamped or rounded.
std::optional<RgbColor> look_color_from_json(QJsonValue const& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    QJsonObject const object = value.toObject();
    std::uint8_t channels[3] = {};
    char const* const names[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        QJsonValue const channel = object.value(QLatin1String(names[i]));
        if (!look_is_integral_number(channel, 0, 255)) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(channel.toDouble());
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

// The type is stored beside the value because a JSON number alone cannot tell the integer 2 from
// the double 2.0, and the reader must rebuild the same alternative of the variant.
std::optional<QJsonObject> look_value_to_json(FilterValue const& value)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value)) {
        // Beyond this magnitude a double no longer holds every integer: 9007199254740993 would be
        // stored as 9007199254740992.
        if (*integer > look_integer_max_magnitude || *integer < -look_integer_max_magnitude) {
            return std::nullopt;
        }
        return QJsonObject{{"type", "integer"}, {"value", static_cast<double>(*integer)}};
    }
    if (auto const* real = std::get_if<double>(&value)) {
        // JSON has no number form for NaN or infinity.
        if (!std::isfinite(*real)) {
            return std::nullopt;
        }
        return QJsonObject{{"type", "double"}, {"value", *real}};
    }
    if (auto const* flag = std::get_if<bool>(&value)) {
        return QJsonObject{{"type", "boolean"}, {"value", *flag}};
    }
    // Only the string alternative may be left here, as std::get throws on another one. A value may
    // be empty, while keys and filter ids may not.
    std::optional<QString> const text = utf8_to_look_text(std::get<std::string>(value), look_string_value_max_bytes, true);
    if (!text) {
        return std::nullopt;
    }
    return QJsonObject{{"type", "string"}, {"value", *text}};
}

// The stored type decides which check the value must pass: 2.5 marked "integer" is refused, while
// 2 marked "double" becomes 2.0. An unknown type refuses the value rather than guessing from its
// JSON form.
std::optional<FilterValue> look_value_from_json(QJsonValue const& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    QJsonObject const object = value.toObject();
    QJsonValue const type = object.value("type");
    QJsonValue const stored = object.value("value");
    if (!type.isString()) {
        return std::nullopt;
    }
    QString const kind = type.toString();
    double const limit = static_cast<double>(look_integer_max_magnitude);
    if (kind == QLatin1String("integer")) {
        if (!look_is_integral_number(stored, -limit, limit)) {
            return std::nullopt;
        }
        return FilterValue{static_cast<std::int64_t>(stored.toDouble())};
    }
    if (kind == QLatin1String("double")) {
        if (!stored.isDouble() || !std::isfinite(stored.toDouble())) {
            return std::nullopt;
        }
        return FilterValue{stored.toDouble()};
    }
    if (kind == QLatin1String("boolean")) {
        if (!stored.isBool()) {
            return std::nullopt;
        }
        return FilterValue{stored.toBool()};
    }
    if (kind == QLatin1String("string")) {
        std::optional<std::string> text = look_text_to_utf8(stored, look_string_value_max_bytes, true);
        if (!text) {
            return std::nullopt;
        }
        return FilterValue{std::move(*text)};
    }
    return std::nullopt;
}

bool is_valid_look_opacity(double opacity)
{
    return std::isfinite(opacity) && opacity >= 0.0 && opacity <= 1.0;
}

// An enum variable can hold a number that names no mode, so the range is tested on the integer: 1
// and 21 pass, 0 and 22 fail. A mode added outside these bounds is refused in both directions
// until they are moved.
bool is_look_blend_mode(BlendMode mode)
{
    auto const value = static_cast<int>(mode);
    return value >= 1 && value <= 21;
}

std::optional<QJsonObject> look_entry_to_json(FilterRecipeEntry const& entry)
{
    if (!is_valid_look_opacity(entry.opacity) || !is_look_blend_mode(entry.blend_mode)) {
        return std::nullopt;
    }
    QString const blend_name = QString::fromLatin1(psd::blend_mode_lfx2_string(entry.blend_mode));
    // The name is read back before it is stored. A mode whose name the reader would refuse, or
    // take for another mode, therefore fails here and not when the file is next loaded.
    if (look_blend_mode_from_name(blend_name) != entry.blend_mode) {
        return std::nullopt;
    }
    FilterInvocation const& invocation = entry.invocation;
    std::optional<QString> const filter_id = utf8_to_look_text(invocation.filter_id, look_filter_id_max_bytes, false);
    // The reader accepts schema versions from 0 upwards, so a negative one must not be written.
    if (!filter_id || invocation.parameters.size() > static_cast<std::size_t>(look_parameters_max)
        || invocation.schema_version < 0) {
        return std::nullopt;
    }
    QJsonObject parameters;
    // One unusable key or value refuses the whole entry; a parameter is not dropped silently, as
    // the stored filter would then differ from the one saved.
    for (auto const& [key, value] : invocation.parameters) {
        std::optional<QString> const key_text = utf8_to_look_text(key, look_parameter_key_max_bytes, false);
        std::optional<QJsonObject> const stored = look_value_to_json(value);
        if (!key_text || !stored) {
            return std::nullopt;
        }
        parameters.insert(*key_text, *stored);
    }
    // Two keys with the same text would collapse into one member.
    if (parameters.size() != static_cast<qsizetype>(invocation.parameters.size())) {
        return std::nullopt;
    }
    // A 32-bit version is exact as a double, so the cast loses nothing.
    QJsonObject const stored_invocation{{"filterId", *filter_id},
        {"schemaVersion", static_cast<double>(invocation.schema_version)}, {"parameters", parameters},
        {"foreground", look_color_to_json(invocation.foreground)},
        {"background", look_color_to_json(invocation.background)}};
    return QJsonObject{{"enabled", entry.enabled}, {"opacity", entry.opacity}, {"blendMode", blend_name},
        {"invocation", stored_invocation}};
}

std::optional<FilterRecipeEntry> look_entry_from_json(QJsonValue const& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    QJsonObject const object = value.toObject();
    QJsonValue const enabled = object.value("enabled");
    QJsonValue const opacity = object.value("opacity");
    QJsonValue const blend = object.value("blendMode");
    if (!enabled.isBool() || !opacity.isDouble() || !blend.isString()) {
        return std::nullopt;
    }
    std::optional<BlendMode> const mode = look_blend_mode_from_name(blend.toString());
    QJsonValue const stored_invocation = object.value("invocation");
    if (!mode || !stored_invocation.isObject()) {
        return std::nullopt;
    }
    QJsonObject const invocation_object = stored_invocation.toObject();
    FilterInvocation invocation;
    std::optional<std::string> filter_id =
        look_text_to_utf8(invocation_object.value("filterId"), look_filter_id_max_bytes, false);
    QJsonValue const schema = invocation_object.value("schemaVersion");
    QJsonValue const parameters = invocation_object.value("parameters");
    if (!filter_id || !look_is_integral_number(schema, 0, look_schema_version_max) || !parameters.isObject()) {
        return std::nullopt;
    }
    invocation.filter_id = std::move(*filter_id);
    // The catalogue's versions are small; a version beyond 32-bit signed
    // cannot be one of ours and is kept as the largest the field holds.
    double const version = schema.toDouble();
    // 4294967295 becomes 2147483647, and that is what a later save writes. The comparison has to
    // come before the cast, because converting an out-of-range double to an integer is undefined.
    invocation.schema_version = version > std::numeric_limits<std::int32_t>::max()
        ? std::numeric_limits<std::int32_t>::max()
        : static_cast<std::int32_t>(version);
    QJsonObject const parameter_object = parameters.toObject();
    // 64 parameters pass and 65 do not, decided before any of them is converted.
    if (parameter_object.size() > look_parameters_max) {
        return std::nullopt;
    }
    for (auto it = parameter_object.begin(); it != parameter_object.end(); ++it) {
        std::optional<std::string> key = look_text_to_utf8(QJsonValue(it.key()), look_parameter_key_max_bytes, false);
        std::optional<FilterValue> parameter = look_value_from_json(it.value());
        if (!key || !parameter) {
            return std::nullopt;
        }
        invocation.parameters.emplace(std::move(*key), std::move(*parameter));
    }
    std::optional<RgbColor> const foreground = look_color_from_json(invocation_object.value("foreground"));
    std::optional<RgbColor> const background = look_color_from_json(invocation_object.value("background"));
    // Only the JSON type of the opacity was tested above; its range is tested here.
    if (!foreground || !background || !is_valid_look_opacity(opacity.toDouble())) {
        return std::nullopt;
    }
    invocation.foreground = *foreground;
    invocation.background = *background;
    return FilterRecipeEntry{std::move(invocation), enabled.toBool(), opacity.toDouble(), *mode};
}

} // namespace

bool is_valid_look_text(QString const& text, int max_bytes, bool allow_empty)
{
    if ((text.isEmpty() && !allow_empty) || text.contains(QChar(u'\0'))) {
        return false;
    }
    // The limit counts UTF-8 bytes, not characters: a name of 256 letters "é" takes 512 bytes and
    // just fits look_name_max_bytes.
    return text.toUtf8().size() <= max_bytes;
}

// The id also serves as a file name in the library, so this check limits it to hexadecimal digits
// and hyphens and keeps path separators out.
bool is_canonical_look_id(QString const& id)
{
    // 32 digits and four hyphens make 36 characters. Text outside ASCII needs more bytes than
    // characters and fails the last test.
    if (id.size() != 36 || id.contains(QChar(u'\0')) || id.toUtf8().size() > 36) {
        return false;
    }
    // QUuid::fromString also accepts upper-case digits, so the id is formatted again and must come
    // out identical.
    QUuid const uuid = QUuid::fromString(id);
    return !uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == id;
}

std::optional<BlendMode> look_blend_mode_from_name(QString const& name)
{
    if (!is_valid_look_text(name, look_blend_name_max_bytes)) {
        return std::nullopt;
    }
    // The string views below point into this array, so it must outlive them.
    QByteArray const bytes = name.toUtf8();
    BlendMode const mode = psd::blend_mode_from_lfx2_enum(std::string_view(bytes.constData(), bytes.size()));
    // The mapping turns every unknown name into Normal; only the exact name
    // of a mode counts.
    if (!is_look_blend_mode(mode) || psd::blend_mode_lfx2_string(mode) != std::string_view(bytes.constData(), bytes.size())) {
        return std::nullopt;
    }
    return mode;
}

// Entries keep their order in the array. A recipe without entries is valid and gives an empty
// array, while one refused entry refuses the recipe.
std::optional<QJsonObject> look_recipe_to_json(FilterRecipe const& recipe)
{
    if (recipe.entries.size() > static_cast<std::size_t>(look_recipe_max_entries)) {
        return std::nullopt;
    }
    QJsonArray entries;
    for (FilterRecipeEntry const& entry : recipe.entries) {
        std::optional<QJsonObject> stored = look_entry_to_json(entry);
        if (!stored) {
            return std::nullopt;
        }
        entries.append(*stored);
    }
    return QJsonObject{{"entries", entries}};
}

std::optional<FilterRecipe> look_recipe_from_json(QJsonValue const& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    QJsonValue const entries = value.toObject().value("entries");
    // A missing "entries" member is refused, but an empty array is a valid recipe.
    if (!entries.isArray() || entries.toArray().size() > look_recipe_max_entries) {
        return std::nullopt;
    }
    FilterRecipe recipe;
    for (QJsonValue const& stored : entries.toArray()) {
        std::optional<FilterRecipeEntry> entry = look_entry_from_json(stored);
        if (!entry) {
            return std::nullopt;
        }
        recipe.entries.push_back(std::move(*entry));
    }
    return recipe;
}

std::optional<QByteArray> look_file_bytes(FilterLookLibraryEntry const& entry)
{
    // Trimmed as read_look_file trims it, so a name of spaces alone ends up empty and is refused.
    QString const name = entry.name.trimmed();
    std::optional<QJsonObject> const recipe = look_recipe_to_json(entry.recipe);
    if (!recipe || !is_canonical_look_id(entry.id) || !is_valid_look_text(name, look_name_max_bytes)) {
        return std::nullopt;
    }
    QJsonObject const file{{"version", 1}, {"id", entry.id}, {"name", name}, {"recipe", *recipe}};
    QByteArray bytes = QJsonDocument(file).toJson(QJsonDocument::Indented);
    // The limits on single fields do not bound the file: 64 entries of 64 parameters with 4096
    // bytes each come to 16 MiB, far above the 1 MiB allowed.
    if (bytes.size() > look_file_max_bytes) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<FilterLookLibraryEntry> read_look_file(QByteArray const& bytes, QString const& base_name)
{
    // Tested before parsing, so the parser is not given more than the limit.
    if (bytes.size() > look_file_max_bytes) {
        return std::nullopt;
    }
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    // Members not looked up below are ignored, and they are lost when the Look is written again.
    QJsonObject const file = document.object();
    QJsonValue const version = file.value("version");
    QJsonValue const id = file.value("id");
    QJsonValue const name = file.value("name");
    // Only the number 1 counts as the version; the string "1" or the number 2 refuses the file.
    if (!version.isDouble() || version.toDouble() != 1.0 || !id.isString() || !name.isString()) {
        return std::nullopt;
    }
    std::optional<FilterRecipe> recipe = look_recipe_from_json(file.value("recipe"));
    QString const trimmed = name.toString().trimmed();
    // The id must equal the base name, so a copy that a file manager renamed, with " (1)" added
    // for example, is refused instead of loading as a second Look with the same id.
    if (!recipe || id.toString() != base_name || !is_canonical_look_id(id.toString())
        || !is_valid_look_text(trimmed, look_name_max_bytes)) {
        return std::nullopt;
    }
    return FilterLookLibraryEntry{id.toString(), trimmed, std::move(*recipe)};
}

} // namespace velmor::ui
