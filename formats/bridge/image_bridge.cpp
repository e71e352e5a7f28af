/*
 * Turns toolkit images into documents with one pixel layer, and settles the resolution, palette
 * and alpha that go with it. document_from_qimage builds the document and sets a first resolution
 * and, for images with a colour table, a palette. The two apply_ functions then work on that
 * document from the file's own bytes: the density one overwrites the resolution, while the colour
 * table one yields to a palette already present. keep_flat_alpha_as_layer_alpha stands apart and
 * needs only a document with a single plain RGBA layer.
 */
#include "formats/bridge/image_bridge.h"

#include "core/model/layer_metadata_flags.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_filling.h"
#include "core/pixels/layer_alpha.h"
#include "core/model/smart_object_metadata.h"
#include "formats/bridge/image_density_probe.h"
#include "formats/gif/gif_color_table.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace velmor::ui {
namespace {

// Factor from dots per metre to dots per inch: 11811 dots per metre give 299.9994.
constexpr double inches_per_metre = 0.0254;

// Rows of an 8-bit image of `channels` bytes a pixel copied into a buffer of
// the same layout; the toolkit pads its scan lines, our buffers do not.
PixelBuffer copy_rows(QImage const& image, PixelFormat format)
{
    // The image must already be in the layout `format` describes, since bytes are copied without
    // conversion; both callers convert first.
    PixelBuffer pixels(image.width(), image.height(), format);
    // Counts pixel bytes only: a 3-pixel RGB row is 9 bytes here, though its scan line takes 12.
    std::size_t const row_bytes = std::size_t(image.width()) * format.channels;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(pixels.row(y).data(), image.constScanLine(y), row_bytes);
    }
    return pixels;
}

// Zero or negative means no usable density and becomes 300.
double axis_ppi(int dots_per_metre)
{
    return dots_per_metre > 0 ? dots_per_metre * inches_per_metre : 300.0;
}

double usable_ppi(double value)
{
    // The finite test is needed as well as the sign test, because infinity is greater than 0.
    return std::isfinite(value) && value > 0 ? value : 300.0;
}

// Colours in table order, with 2 bits per index for up to 4 colours, 4 for
// up to 16 and 8 for more.
IndexedPalette indexed_palette_of(std::vector<RgbColor> colors, int transparent_index)
{
    IndexedPalette palette;
    // 5 colours get 4 bits and 17 get 8; an empty table would get 2.
    palette.bits_per_index = colors.size() <= 4 ? 2 : colors.size() <= 16 ? 4 : 8;
    // An index outside the table becomes -1, meaning none. This has to be worked out before
    // `colors` is moved from below.
    palette.transparent_index = transparent_index >= 0 && std::size_t(transparent_index) < colors.size()
                                    ? transparent_index
                                    : -1;
    palette.colors = std::move(colors);
    return palette;
}

// The index of every pixel of a palette image, for its one layer: two
// entries of one colour stay apart only through it.
void keep_image_indices(Document& document, QImage const& image)
{
    QImage::Format const format = image.format();
    // Other formats hold no indices, so the document keeps just its palette.
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono && format != QImage::Format_MonoLSB) {
        return;
    }
    std::vector<std::uint8_t> indices(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = indices.data() + std::size_t(y) * std::size_t(image.width());
        if (format == QImage::Format_Indexed8) {
            std::memcpy(out, image.constScanLine(y), std::size_t(image.width()));
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            // One-bit formats pack eight pixels to a byte, in opposite bit orders; pixelIndex
            // handles both, and each index is widened to a byte.
            out[x] = std::uint8_t(image.pixelIndex(x, y));
        }
    }
    // Relies on the caller having just added the image's layer, so that it is the last one.
    keep_layer_indices(document, document.layers().back(), std::move(indices));
}

} // namespace

PixelBuffer pixels_from_image_rgba(QImage const& image)
{
    return copy_rows(image.convertToFormat(QImage::Format_RGBA8888), PixelFormat::rgba8());
}

std::optional<std::pair<double, double>> explicit_qimage_density_ppi(QImage const& image)
{
    // A fresh image shows the density the toolkit assigns by itself; it is measured once and
    // reused.
    static std::pair<int, int> const toolkit_default = [] {
        QImage const probe(1, 1, QImage::Format_ARGB32);
        return std::pair{probe.dotsPerMeterX(), probe.dotsPerMeterY()};
    }();
    // A density equal to the default on both axes counts as not stated, even if a file really gave
    // that value.
    if (image.isNull()
        || (image.dotsPerMeterX() == toolkit_default.first && image.dotsPerMeterY() == toolkit_default.second)) {
        return std::nullopt;
    }
    return std::pair{axis_ppi(image.dotsPerMeterX()), axis_ppi(image.dotsPerMeterY())};
}

void apply_imported_image_density(Document& document, std::span<std::uint8_t const> file_bytes, QImage const& image)
{
    formats::ImageDensityProbe const probe = formats::probe_image_density(file_bytes);
    std::pair<double, double> density{72.0, 72.0};
    if (probe.density) {
        // The file's own density wins. The image's is asked only when the bytes match no known
        // container, so a recognised file without a density stays at 72, not at the toolkit's
        // default.
        density = *probe.density;
    } else if (probe.container == formats::ImageContainer::none) {
        if (auto const own = explicit_qimage_density_ppi(image)) {
            density = *own;
        }
    }
    document.print_settings().horizontal_resolution = usable_ppi(density.first);
    document.print_settings().vertical_resolution = usable_ppi(density.second);
}

Document document_from_qimage(QImage const& image, std::string layer_name)
{
    if (image.isNull()) {
        throw std::invalid_argument("Cannot import a null image");
    }
    bool const alpha = image.hasAlphaChannel();
    QImage const converted = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    PixelFormat const format = alpha ? PixelFormat::rgba8() : PixelFormat::rgb8();
    PixelBuffer pixels = copy_rows(converted, format);
    if (layer_name.empty()) {
        layer_name = "Imported Image";
    }

    Document document(converted.width(), converted.height(), format);
    document.print_settings().horizontal_resolution = axis_ppi(image.dotsPerMeterX());
    document.print_settings().vertical_resolution = axis_ppi(image.dotsPerMeterY());
    document.add_pixel_layer(std::move(layer_name), std::move(pixels));

    // Taken from the source image, as the converted one holds direct colours and has no table.
    QList<QRgb> const table = image.colorTable();
    if (!table.isEmpty() && table.size() <= 256) {
        std::vector<RgbColor> colors;
        colors.reserve(std::size_t(table.size()));
        // The whole table in its order: indices carry colour cycling and
        // palette swaps. The first clear entry is the one the file marks
        // transparent; it keeps its place.
        int transparent_index = -1;
        std::vector<std::uint8_t> alphas;
        for (QRgb const entry : table) {
            // With alphas 255, 0, 0 the transparent index is 1; the later clear entry stays an
            // ordinary colour here, with its alpha of 0 kept in `alphas`.
            if (qAlpha(entry) == 0 && transparent_index < 0) {
                transparent_index = int(colors.size());
            }
            colors.push_back(RgbColor{std::uint8_t(qRed(entry)), std::uint8_t(qGreen(entry)), std::uint8_t(qBlue(entry))});
            alphas.push_back(std::uint8_t(qAlpha(entry)));
        }
        document.indexed_palette() = indexed_palette_of(std::move(colors), transparent_index);
        document.indexed_palette()->alphas = std::move(alphas);
        keep_image_indices(document, image);
    }
    return document;
}

void apply_imported_color_table(Document& document, std::span<std::uint8_t const> file_bytes)
{
    // A palette set from the image's own table already has its alphas and perhaps indices, which
    // must not be replaced.
    if (document.indexed_palette()) {
        return;
    }
    gif::FirstImagePalette table = gif::first_image_palette(file_bytes);
    std::vector<RgbColor> colors = std::move(table.colors);
    // Checked before the filling is dropped, which needs a valid index or -1; indexed_palette_of
    // checks again against the size that is left.
    int const transparent_index =
        table.transparent_index >= 0 && std::size_t(table.transparent_index) < colors.size() ? table.transparent_index
                                                                                               : -1;
    if (!document.layers().empty()) {
        drop_palette_filling(colors, document.layers().front().pixels(), transparent_index);
    }
    if (!colors.empty()) {
        document.indexed_palette() = indexed_palette_of(std::move(colors), transparent_index);
        if (!document.layers().empty()) {
            keep_layer_indices(document, document.layers().front(), std::move(table.indices));
        }
    }
}

// True only when the layer has some alpha below 255 and keeps its RGBA pixels. False covers both
// an unsuitable document, left untouched, and an opaque layer reduced to RGB, so it does not mean
// that nothing changed.
bool keep_flat_alpha_as_layer_alpha(Document& document)
{
    if (document.layers().size() != 1) {
        return false;
    }
    Layer const& source = document.layers().front();
    if (source.kind() != LayerKind::pixel || !source.children().empty() || source.mask() || layer_is_text(source)
        || layer_is_smart_object(source)) {
        return false;
    }
    PixelBuffer const& rgba = source.pixels();
    if (rgba.format() != PixelFormat::rgba8() || rgba.width() < 1 || rgba.height() < 1) {
        return false;
    }
    int const width = rgba.width();
    int const height = rgba.height();
    // Set for both outcomes: the document becomes RGB even when its layer stays RGBA.
    document.set_format(PixelFormat::rgb8());
    if (rgba8_has_alpha_below(rgba, 255)) {
        return true;
    }
    PixelBuffer rgb(width, height, PixelFormat::rgb8());
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* in = rgba.row(y).data();
        std::uint8_t* out = rgb.row(y).data();
        for (int x = 0; x < width; ++x) {
            // Four bytes in, three out: pixel 2 is read from bytes 8 to 10 and written to bytes 6
            // to 8.
            out[3 * x] = in[4 * x];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x + 2];
        }
    }
    // `rgba` refers to the pixels being replaced, so it must not be used after this call.
    document.layers().front().set_pixels(std::move(rgb));
    return false;
}

} // namespace velmor::ui
