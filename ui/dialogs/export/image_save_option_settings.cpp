#include "ui/dialogs/export/image_save_option_settings.h"

#include "ui/shell/settings/app_settings.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace velmor::ui {

namespace {

QString save_option_key(char const* name)
{
    return QStringLiteral("saveOptions/") + QLatin1String(name);
}

template <typename Enum, std::size_t N>
std::optional<Enum> enum_from_token(std::array<char const*, N> const& tokens, QString const& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(tokens[i])) {
            return static_cast<Enum>(i);
        }
    }
    // Earlier versions stored the enumerations by number; a user's settings
    // keep meaning what they said.
    bool is_number = false;
    int const number = text.toInt(&is_number);
    if (is_number && number >= 0 && static_cast<std::size_t>(number) < N && text == QString::number(number)) {
        return static_cast<Enum>(number);
    }
    return std::nullopt;
}

constexpr std::array<char const*, 5> encoding_tokens{"rgba32", "rgb24", "indexed8", "indexed4", "indexed2"};
constexpr std::array<char const*, 3> palette_mode_tokens{"exact", "quantize", "paletteFile"};
constexpr std::array<char const*, 3> resample_tokens{"auto", "nearest", "smooth"};

template <std::size_t N>
QString token_or_first(std::array<char const*, N> const& tokens, int value)
{
    return QLatin1String(tokens[value >= 0 && static_cast<std::size_t>(value) < N ? value : 0]);
}

// A comma-separated value written by hand, or by an earlier version as a
// list, reaches us as a string list rather than one text.
QString setting_text(QVariant const& value)
{
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

std::vector<int> parse_icon_sizes(QString const& text)
{
    std::vector<int> sizes;
    for (QString const& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        int const size = part.trimmed().toInt(&ok, 10);
        bool const allowed = std::find(allowed_icon_sizes.begin(), allowed_icon_sizes.end(), size) != allowed_icon_sizes.end();
        if (ok && allowed && std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace

QString normalized_save_extension(QString const& extension)
{
    QString e = extension.toLower();
    if (e.startsWith(QLatin1Char('.'))) {
        e.remove(0, 1);
    }
    return e;
}

bool image_save_options_apply_to_extension(QString const& extension)
{
    QString const e = normalized_save_extension(extension);
    return e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("bmp")
        || e == QLatin1String("ico") || e == QLatin1String("cur");
}

QString bmp_encoding_token(BmpEncoding encoding)
{
    return token_or_first(encoding_tokens, static_cast<int>(encoding));
}

QString bmp_palette_mode_token(BmpPaletteMode mode)
{
    return token_or_first(palette_mode_tokens, static_cast<int>(mode));
}

QString ico_resample_token(IcoResample resample)
{
    return token_or_first(resample_tokens, static_cast<int>(resample));
}

ImageSaveOptions load_image_save_option_defaults()
{
    QSettings const settings = app_settings();
    ImageSaveOptions options;
    options.jpeg_quality = std::clamp(settings.value(save_option_key("jpegQuality"), options.jpeg_quality).toInt(), 0, 100);
    if (settings.contains(save_option_key("bmpEncoding"))) {
        options.bmp_encoding = enum_from_token<BmpEncoding>(encoding_tokens,
            setting_text(settings.value(save_option_key("bmpEncoding")))).value_or(BmpEncoding::rgba32);
    } else {
        bool const preserve_alpha = settings.value(save_option_key("bmpPreserveAlpha"), true).toBool();
        options.bmp_encoding = preserve_alpha ? BmpEncoding::rgba32 : BmpEncoding::rgb24;
    }
    options.bmp_palette_mode = enum_from_token<BmpPaletteMode>(palette_mode_tokens,
        setting_text(settings.value(save_option_key("bmpPaletteMode"), bmp_palette_mode_token(options.bmp_palette_mode))))
                                   .value_or(options.bmp_palette_mode);
    options.bmp_palette_path = settings.value(save_option_key("bmpPalettePath")).toString();
    if (settings.contains(save_option_key("icoSizes"))) {
        std::vector<int> sizes = parse_icon_sizes(setting_text(settings.value(save_option_key("icoSizes"))));
        if (!sizes.empty()) {
            options.ico_sizes = std::move(sizes);
        }
    }
    options.ico_resample = enum_from_token<IcoResample>(resample_tokens,
        setting_text(settings.value(save_option_key("icoResample"), ico_resample_token(options.ico_resample))))
                               .value_or(options.ico_resample);
    return options;
}

void save_image_save_option_defaults(ImageSaveOptions const& options)
{
    QSettings settings = app_settings();
    settings.setValue(save_option_key("jpegQuality"), std::clamp(options.jpeg_quality, 0, 100));
    settings.setValue(save_option_key("bmpEncoding"), bmp_encoding_token(options.bmp_encoding));
    settings.setValue(save_option_key("bmpPaletteMode"), bmp_palette_mode_token(options.bmp_palette_mode));
    if (!options.bmp_palette_path.isEmpty()) {
        settings.setValue(save_option_key("bmpPalettePath"), options.bmp_palette_path);
    }
    if (!options.ico_sizes.empty()) {
        QStringList sizes;
        for (int size : options.ico_sizes) {
            sizes << QString::number(size);
        }
        // One text, so the settings file holds the sizes as one value.
        settings.setValue(save_option_key("icoSizes"), sizes.join(QLatin1Char(',')));
    }
    settings.setValue(save_option_key("icoResample"), ico_resample_token(options.ico_resample));
}

} // namespace velmor::ui
