/*
 * Converts patterns between RGBA8 buffers and Qt images, draws their thumbnails, supplies the
 * bundled patterns and chooses the names the user reads. Photographic textures are decoded from
 * embedded files through the same conversion that serves the library's PNGs, while generated ones
 * come from the core presets. Callers must test the results, as unusable pixels and unknown ids
 * give nullopt or a null image.
 */
#include "ui/libraries/patterns/pattern_library_entry.h"

#include "core/presets/builtin_patterns.h"
#include "core/presets/preset_display_name.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>

// Outside any namespace, as the resource initialiser requires.
static void register_texture_resources()
{
    // Registers the embedded files with Qt. When they are linked from a static library this may
    // not happen by itself, and paths starting with ":/" would not be found.
    Q_INIT_RESOURCE(velmor_textures);
}

namespace velmor::ui {

// Translated at the time of the call. The library stores the resulting text as the entry's folder,
// so a later change of language does not rename folders already saved.
QString default_patterns_folder_name()
{
    return QObject::tr("Velmor Defaults");
}

QString photo_patterns_folder_name()
{
    return QObject::tr("Textures");
}

QString shown_pattern_name(QString const& stored)
{
    return QString::fromStdString(preset_display_name(stored.toStdString()));
}

QString pattern_library_entry_display_name(PatternLibraryEntry const& entry)
{
    std::string const id = entry.pattern_id.toStdString();
    char const* factory_name = nullptr;
    if (BuiltinPatternPreset const* preset = find_builtin_pattern_preset(id)) {
        factory_name = preset->name;
    } else if (PhotoPatternPreset const* photo = find_photo_pattern_preset(id)) {
        factory_name = photo->name;
    }
    // The stored name is compared with the untranslated factory name, so once the user renames the
    // pattern, their own text is shown.
    if (factory_name != nullptr && entry.name == QLatin1String(factory_name)) {
        return QCoreApplication::translate("QObject", factory_name);
    }
    return shown_pattern_name(entry.name);
}

std::optional<PixelBuffer> pattern_pixels_from_image(QImage const& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    // Gives R, G, B, A byte order with straight alpha whatever the image held, so rows can be
    // copied byte for byte.
    QImage const rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) {
        return std::nullopt;
    }
    try {
        PixelBuffer pixels(rgba.width(), rgba.height(), PixelFormat::rgba8());
        std::size_t const row_bytes = std::size_t(rgba.width()) * 4;
        // Copied row by row, since the buffer's row stride need not equal the image's; a row of 3
        // pixels takes 12 bytes.
        for (int y = 0; y < rgba.height(); ++y) {
            std::memcpy(pixels.row(y).data(), rgba.constScanLine(y), row_bytes);
        }
        return pixels;
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

QImage pattern_image_from_pixels(PixelBuffer const& pixels)
{
    if (pixels.empty() || pixels.format() != PixelFormat::rgba8() || pixels.width() <= 0 || pixels.height() <= 0) {
        return {};
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGBA8888);
    if (image.isNull()) {
        return {};
    }
    std::size_t const row_bytes = std::size_t(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        std::memcpy(image.scanLine(y), pixels.row(y).data(), row_bytes);
    }
    return image;
}

// Unusable pixels still give a picture: the checkerboard and frame alone. At size 48 the board is
// 8 by 8 squares of 6 pixels.
QPixmap pattern_thumbnail(PixelBuffer const& pixels, int size)
{
    int const n = std::max(size, 8);
    QImage canvas(n, n, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    constexpr int square = 6;
    for (int y = 0; y * square < n; ++y) {
        for (int x = 0; x * square < n; ++x) {
            int const grey = (x + y) % 2 == 0 ? 218 : 174;
            painter.fillRect(x * square, y * square, square, square, QColor(grey, grey, grey));
        }
    }
    QImage const tile = pattern_image_from_pixels(pixels);
    if (!tile.isNull()) {
        // At size 48 the tile is fitted into 24 x 24: 100 x 50 becomes 24 x 12, and 8 x 8 is
        // enlarged to 24 x 24. The repeats start at (1, 1), leaving one pixel on each side for the
        // frame.
        int const m = std::max(4, n / 2);
        QImage const scaled = tile.scaled(m, m, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!scaled.isNull()) {
            QRect const inner(1, 1, n - 2, n - 2);
            painter.setClipRect(inner);
            painter.drawTiledPixmap(inner, QPixmap::fromImage(scaled));
            painter.setClipping(false);
        }
    }
    painter.setPen(QColor(0, 0, 0, 90));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, n - 1, n - 1);
    painter.end();
    return QPixmap::fromImage(canvas);
}

std::optional<PatternResource> photo_pattern_resource(std::string_view pattern_id)
{
    static std::once_flag registered;
    // Must come before the first load from the embedded files; the flag makes it run once even if
    // several threads arrive together.
    std::call_once(registered, register_texture_resources);
    PhotoPatternPreset const* preset = find_photo_pattern_preset(pattern_id);
    if (preset == nullptr) {
        return std::nullopt;
    }
    QImage const image(QStringLiteral(":/velmor/textures/") + QString::fromLatin1(preset->file_name));
    std::optional<PixelBuffer> pixels = pattern_pixels_from_image(image);
    if (!pixels) {
        return std::nullopt;
    }
    PatternResource resource;
    resource.id = preset->id;
    resource.name = preset->name;
    resource.pixels = std::move(*pixels);
    return resource;
}

bool is_bundled_pattern_id(std::string_view pattern_id)
{
    return find_builtin_pattern_preset(pattern_id) != nullptr || find_photo_pattern_preset(pattern_id) != nullptr;
}

std::optional<PatternResource> bundled_pattern_resource(std::string_view pattern_id)
{
    if (find_builtin_pattern_preset(pattern_id) != nullptr) {
        return builtin_pattern_resource(pattern_id);
    }
    // Needs no test of its own, since an unknown id gives nullopt there.
    return photo_pattern_resource(pattern_id);
}

} // namespace velmor::ui
