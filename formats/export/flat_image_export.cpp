#include "formats/export/flat_image_export.h"

#include "core/model/layer_metadata_flags.h"
#include "core/pixels/layer_alpha.h"
#include "formats/export/ico_png_codec.h"
#include "formats/export/indexed_png.h"
#include "formats/export/rgba_png.h"
#include "formats/gif/gif_writer.h"
#include "formats/heif/heif_recognition.h"
#include "formats/ico/ico_document_io.h"
#include "formats/ilbm/ilbm_document_io.h"
#include "formats/pcx/pcx_document_io.h"
#include "formats/registry/format_registry.h"
#include "formats/shared/file_io.h"
#include "formats/shared/image_bytes.h"
#include "formats/shared/qt_paths.h"
#include "formats/tga/tga_document_io.h"
#include "render/screen/document_render.h"
#include "render/flatten/bmp_flatten.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/flatten/indexed_flatten.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace velmor::ui {

namespace {

PixelBuffer scale_pixels(PixelBuffer const& source, int s)
{
    PixelBuffer out(source.width() * s, source.height() * s, source.format());
    std::size_t const pixel_bytes = source.width() > 0 ? source.stride_bytes() / source.width() : 0;
    for (int y = 0; y < source.height(); ++y) {
        auto const in = source.row(y);
        auto first = out.row(y * s);
        for (int x = 0; x < source.width(); ++x) {
            for (int k = 0; k < s; ++k) {
                std::memcpy(first.data() + (static_cast<std::size_t>(x) * s + k) * pixel_bytes,
                            in.data() + static_cast<std::size_t>(x) * pixel_bytes, pixel_bytes);
            }
        }
        for (int k = 1; k < s; ++k) {
            auto copy = out.row(y * s + k);
            std::memcpy(copy.data(), out.row(y * s).data(), copy.size());
        }
    }
    return out;
}

bool in_palette_mode(Document const& document)
{
    return document.palette_editing() && !document.palette_editing()->colors.empty();
}

// The toolkit's writers encode into memory and the file is written whole
// through the atomic writer, under the format's name in its sentences.
void write_with_toolkit(QImage const& image, QString const& path, int quality)
{
    QByteArray const format = QFileInfo(path).suffix().toLower().toLatin1();
    // Our own PNG encoder compresses the rows in parallel bands; the
    // toolkit's takes one core for seconds on a poster-sized picture.
    if (format == "png") {
        if (std::optional<std::vector<std::uint8_t>> const png = encode_rgba_png(image)) {
            formats::write_file_atomically(formats::filesystem_path_from_utf8(path), *png,
                "Could not open PNG file for writing", "Could not write PNG file");
            return;
        }
    }
    // The toolkit's own message for a suffix no plugin writes.
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        throw std::runtime_error("Unsupported image format");
    }
    std::string const name = format.toUpper().toStdString();
    std::string const open_message = "Could not open " + name + " file for writing";
    std::string const write_message = "Could not write " + name + " file";
    formats::write_file_atomically(path, formats::encode_image_bytes(image, format, quality), open_message.c_str(),
        write_message.c_str());
}

// The document's pixels per inch, as the toolkit's writers store them.
void set_document_density(QImage& image, Document const& document)
{
    image.setDotsPerMeterX(render_detail::dots_per_meter(document.print_settings().horizontal_resolution));
    image.setDotsPerMeterY(render_detail::dots_per_meter(document.print_settings().vertical_resolution));
}

// A palette-mode document as a palette PNG: the palette in its order, its
// transparent entry and the smallest bit depth that holds it.
void write_indexed_png(Document const& document, QString const& path)
{
    // The density every other PNG save writes.
    auto const& print = document.print_settings();
    std::vector<std::uint8_t> const bytes = encode_indexed_png(indexed_flatten_for_palette_mode(document),
        render_detail::dots_per_meter(print.horizontal_resolution),
        render_detail::dots_per_meter(print.vertical_resolution));
    formats::write_file_atomically(formats::filesystem_path_from_utf8(path), bytes, "Could not open PNG file for writing",
        "Could not write PNG file");
}

} // namespace

bool image_format_preserves_alpha(std::string_view format)
{
    std::string const e = normalize_extension(format, false);
    return e == "png" || e == "tif" || e == "tiff" || e == "webp";
}

Document scaled_export_document(const Document& document, int factor)
{
    if (factor < 2) {
        throw std::invalid_argument("The export scale must be at least 2.");
    }
    constexpr int limit = std::numeric_limits<int>::max();
    if (document.width() > limit / factor || document.height() > limit / factor) {
        throw std::overflow_error("The export scale makes the image too large to write.");
    }
    Document scaled(document.width() * factor, document.height() * factor, PixelFormat::rgba8());
    scaled.print_settings() = document.print_settings();
    auto const& layers = document.layers();
    Layer const* alpha_layer = layers.size() == 1 && layers[0].kind() == LayerKind::pixel && layers[0].mask() &&
                                       layer_mask_is_document_alpha(layers[0])
                                   ? &layers[0]
                                   : nullptr;
    if (alpha_layer != nullptr) {
        LayerMask const& mask = *alpha_layer->mask();
        Layer layer(scaled.allocate_layer_id(), alpha_layer->name(), scale_pixels(alpha_layer->pixels(), factor));
        // The copy must show the same picture, only larger: keep how the
        // layer composites.
        layer.set_visible(alpha_layer->visible());
        layer.set_opacity(alpha_layer->opacity());
        layer.set_fill_opacity(alpha_layer->fill_opacity());
        layer.set_blend_mode(alpha_layer->blend_mode());
        LayerMask big;
        big.pixels = scale_pixels(mask.pixels, factor);
        std::int64_t const mask_x = std::int64_t(mask.bounds.x) * factor;
        std::int64_t const mask_y = std::int64_t(mask.bounds.y) * factor;
        if (mask_x < -limit || mask_x > limit || mask_y < -limit || mask_y > limit) {
            throw std::overflow_error("The export scale moves the layer's mask too far to write.");
        }
        big.bounds = Rect{int(mask_x), int(mask_y), big.pixels.width(), big.pixels.height()};
        big.default_color = mask.default_color;
        big.disabled = mask.disabled;
        layer.set_mask(std::move(big));
        set_layer_mask_is_document_alpha(layer, true);
        scaled.add_layer(std::move(layer));
    } else {
        scaled.add_pixel_layer("Background", scale_pixels(flatten_document_rgba8(document), factor));
    }
    scaled.palette_editing() = document.palette_editing();
    scaled.indexed_palette() = document.indexed_palette();
    return scaled;
}

void write_flat_image_file(const Document& document, const QString& path, const QString& format,
                           const ImageSaveOptions& options)
{
    if (options.export_scale > 1) {
        ImageSaveOptions once = options;
        once.export_scale = 1;
        write_flat_image_file(scaled_export_document(document, options.export_scale), path, format, once);
        return;
    }
    std::string const e = normalize_extension(format.toStdString(), false);
    if (heif::is_heif_extension(e)) {
        throw std::runtime_error("HEIC/HEIF images are read-only in Velmor; save as PNG or PSD instead.");
    }
    if (e == "tga") {
        tga::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path));
    } else if (e == "gif") {
        gif::write_file(document, formats::filesystem_path_from_utf8(path));
    } else if (e == "pcx") {
        pcx::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path));
    } else if (e == "lbm" || e == "iff" || e == "bbm") {
        ilbm::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path));
    } else if (e == "ico" || e == "cur") {
        ico::set_png_codec(&decode_ico_png, &encode_ico_png);
        ico::WriteOptions ico_options;
        ico_options.sizes = options.ico_sizes;
        if (options.ico_resample == IcoResample::nearest) {
            ico_options.nearest = true;
        } else if (options.ico_resample == IcoResample::smooth) {
            ico_options.nearest = false;
        } else {
            ico_options.nearest = in_palette_mode(document) || std::max(document.width(), document.height()) <= 64;
        }
        ico_options.cursor = e == "cur";
        ico_options.hotspot_x = options.cursor_hotspot_x;
        ico_options.hotspot_y = options.cursor_hotspot_y;
        ico::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path), ico_options);
    } else if (e == "bmp") {
        bmp::WriteOptions bmp_options;
        bmp_options.encoding = options.bmp_encoding;
        bmp_options.palette_mode = options.bmp_palette_mode;
        bmp_options.keep_document_palette = true;
        bmp_options.palette_path = options.bmp_palette_path.toStdString();
        bmp::DocumentIo::write_file(document, formats::filesystem_path_from_utf8(path), bmp_options);
    } else if (format.compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0 && in_palette_mode(document)) {
        write_indexed_png(document, path);
    } else {
        int const quality = e == "jpg" || e == "jpeg" ? std::clamp(options.jpeg_quality, 0, 100) : -1;
        QImage image;
        if (image_format_preserves_alpha(e)) {
            // A lone plain layer, or a document-alpha one, is the picture as
            // it stands: written byte for byte, so an opened file's alpha and
            // its colour under transparency go back as they came.
            std::optional<PixelBuffer> flat = document_alpha_rgba8(document);
            if (!flat) {
                if (PixelBuffer const* plain = bmp::plain_layer_rgba8(document)) {
                    flat = *plain;
                }
            }
            if (flat) {
                image = QImage(flat->width(), flat->height(), QImage::Format_RGBA8888);
                for (int y = 0; y < flat->height(); ++y) {
                    std::memcpy(image.scanLine(y), flat->row(y).data(), static_cast<std::size_t>(flat->width()) * 4);
                }
                set_document_density(image, document);
            } else {
                image = qimage_from_document(document, true);
            }
        } else {
            image = qimage_from_document(document, false);
        }
        write_with_toolkit(image, path, quality);
    }
}

} // namespace velmor::ui
