// The square preview of a layer style: the style applied to a sample over a card.
#include "ui/libraries/styles/style_library_entry.h"

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/presets/builtin_style_presets.h"
#include "render/flatten/compositor.h"
#include "ui/libraries/patterns/pattern_library_entry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <exception>

namespace velmor::ui {

// The translated name is shown only while the entry still carries the preset's own name. A
// built-in style that was renamed, or an id that matches no preset, shows entry.name as stored.
QString style_library_entry_display_name(StyleLibraryEntry const& entry)
{
    BuiltinStylePreset const* preset = find_builtin_style_preset(entry.style_id.toStdString());
    if (preset != nullptr && entry.name == QLatin1String(preset->name)) {
        return QCoreApplication::translate("QObject", preset->name);
    }
    return entry.name;
}

// The category text is itself the translation key, so a category without a translation comes back
// unchanged.
QString style_preset_folder_display_name(char const* category)
{
    return QCoreApplication::translate("QObject", category);
}

namespace {

// Smaller requests are drawn at this size and scaled down at the end.
constexpr int smallest_working_size = 24;
QColor const sample_colour(0x3a, 0x3e, 0x45);

// Expects four bytes per pixel with alpha last: it starts at byte 3 and steps by 4. Alpha of 16 or
// less counts as invisible, so faint traces of antialiasing do not pass for a drawn sample.
bool has_visible_pixel(PixelBuffer const& pixels)
{
    auto const bytes = pixels.data();
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] > 16) {
            return true;
        }
    }
    return false;
}

} // namespace

// Builds a two-layer document, card and sample, and flattens it with the normal compositor. Each
// failure on the way returns a null pixmap instead of throwing, so callers should be ready for
// one.
QPixmap render_style_preview(LayerStyle const& style, std::optional<psd::AslBlendSettings> const& blend,
    std::span<PatternResource const> patterns, int size)
{
    int const d = std::max(size, smallest_working_size);

    QImage card(d, d, QImage::Format_RGBA8888);
    if (card.isNull()) {
        return {};
    }
    {
        // The block ends the painter before the image is read further down.
        QPainter painter(&card);
        QLinearGradient gradient(0, 0, 0, d);
        gradient.setColorAt(0, QColor(0xb9, 0xbe, 0xc6));
        gradient.setColorAt(1, QColor(0x87, 0x8d, 0x96));
        painter.fillRect(card.rect(), gradient);
    }

    QImage sample(d, d, QImage::Format_ARGB32_Premultiplied);
    if (sample.isNull()) {
        return {};
    }
    // A new QImage holds uninitialised memory, and the text covers only part of it, so the rest
    // must be cleared first.
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QFont font = QGuiApplication::font();
        font.setWeight(QFont::Bold);
        // Integer arithmetic: a 48 pixel preview gets 26 pixel letters, a 24 pixel one gets 13.
        font.setPixelSize(d * 11 / 20);
        painter.setFont(font);
        painter.setPen(sample_colour);
        painter.drawText(sample.rect(), Qt::AlignCenter, QStringLiteral("Aa"));
    }
    std::optional<PixelBuffer> sample_pixels = pattern_pixels_from_image(sample);
    // Text can come out blank, for instance when no usable font is present. A rounded square then
    // takes its place, so the style still has a shape to act on. At d = 48 the margin is 14, which
    // leaves a square of 20.
    if (!sample_pixels || !has_visible_pixel(*sample_pixels)) {
        sample.fill(Qt::transparent);
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::Antialiasing);
        int const m = 30 * d / 100;
        QPainterPath path;
        path.addRoundedRect(QRectF(m, m, d - 2 * m, d - 2 * m), 6, 6, Qt::AbsoluteSize);
        painter.fillPath(path, sample_colour);
        // This painter is still in scope when the image is converted on the next line, so it has
        // to be ended by hand.
        painter.end();
        sample_pixels = pattern_pixels_from_image(sample);
    }
    std::optional<PixelBuffer> card_pixels = pattern_pixels_from_image(card);
    if (!sample_pixels || !card_pixels) {
        return {};
    }

    PixelBuffer flat;
    try {
        Document document(d, d, PixelFormat::rgba8());
        // The card goes in first so that the sample lies over it.
        document.add_layer(Layer(1, "card", std::move(*card_pixels)));
        Layer& layer = document.add_layer(Layer(2, "sample", std::move(*sample_pixels)));
        layer.layer_style() = style;
        // Without blend settings the layer keeps its defaults. Opacities arrive as percentages and
        // are stored as fractions, so 75 becomes 0.75.
        if (blend) {
            layer.set_opacity(float(blend->opacity) / 100.0f);
            layer.set_fill_opacity(float(blend->fill_opacity) / 100.0f);
            layer.set_blend_mode(blend->blend_mode);
            layer.set_blend_if(blend->blend_if, false);
        }
        // The caller's patterns go in before the lookup below, so a bundled pattern is added only
        // for an id the style refers to and the store does not have yet.
        PatternStore& store = document.metadata().patterns;
        for (PatternResource const& pattern : patterns) {
            store.adopt(pattern);
        }
        std::vector<std::string> referenced;
        collect_referenced_pattern_ids(style, referenced);
        for (std::string const& id : referenced) {
            if (store.find(id) == nullptr) {
                if (std::optional<PatternResource> const bundled = bundled_pattern_resource(id)) {
                    store.adopt(*bundled);
                }
            }
        }
        flat = Compositor().flatten_rgb8(document, nullptr);
    } catch (std::exception const&) {
        return {};
    }
    if (flat.empty() || flat.width() <= 0 || flat.height() <= 0) {
        return {};
    }
    QImage image(flat.width(), flat.height(), QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    // Rows are copied one at a time because QImage pads each scan line to a multiple of four
    // bytes: at width 25 a row has 75 bytes of pixels in a line of 76.
    std::size_t const row_bytes = std::size_t(flat.width()) * 3;
    for (int y = 0; y < flat.height(); ++y) {
        std::memcpy(image.scanLine(y), flat.row(y).data(), row_bytes);
    }
    {
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 0, 90));
        painter.setBrush(Qt::NoBrush);
        // A one pixel outline reaches one pixel past the given width and height, so the 1 taken
        // off keeps the right and bottom edges inside the image.
        painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    }
    if (size < smallest_working_size) {
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(image);
}

} // namespace velmor::ui
