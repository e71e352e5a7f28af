/*
 * Finds out what a smart object's bytes are and reads a document or a resolution from them.
 * Classification asks the PSD reader first, then Qt's image readers, then the format registry;
 * decoding follows that classification, while the resolution lookup makes its own PSD test and
 * then looks for a stored picture density. Sources that are not embedded or hold no bytes are
 * turned away before any reader runs. The byte views borrow from the source's shared data, so the
 * source must outlive them.
 */
#include "ui/shell/smart_objects/smart_object_contents.h"

#include "formats/bridge/image_bridge.h"
#include "formats/bridge/image_density_probe.h"
#include "formats/psd/document_io.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cmath>
#include <exception>
#include <limits>

namespace velmor::ui {

namespace {

// The toolkit's readers take a 32-bit size.
bool fits_toolkit_reader(std::span<std::uint8_t const> bytes)
{
    return bytes.size() < static_cast<std::size_t>(std::numeric_limits<int>::max());
}

// Wraps the bytes without copying them, so they must stay alive and unchanged as long as the array
// is used.
QByteArray unowned(std::span<std::uint8_t const> bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<char const*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool toolkit_reads(std::span<std::uint8_t const> bytes)
{
    if (!fits_toolkit_reader(bytes)) {
        return false;
    }
    QByteArray data = unowned(bytes);
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return false;
    }
    QImageReader reader(&buffer);
    // This is a quick look at the data and not a full decode, so a damaged picture can pass here
    // and still come out null later.
    return reader.canRead();
}

bool usable_dpi(double dpi)
{
    return std::isfinite(dpi) && dpi > 1.0 && dpi < 100000.0;
}

std::span<std::uint8_t const> bytes_of(SmartObjectSource const& source)
{
    return source.data ? std::span<std::uint8_t const>(source.data->data(), source.data->size())
                       : std::span<std::uint8_t const>();
}

bool embedded_with_bytes(SmartObjectSource const& source)
{
    return source.kind == SmartObjectSourceKind::embedded && source.data && !source.data->empty();
}

} // namespace

std::string smart_object_file_extension(std::string_view file_name)
{
    std::size_t const dot = file_name.rfind('.');
    // The second test catches a trailing dot: "scan." gives nothing, while "a.tar.GZ" gives "gz".
    if (dot == std::string_view::npos || dot + 1 >= file_name.size()) {
        return {};
    }
    std::string extension(file_name.substr(dot + 1));
    for (char& c : extension) {
        // Only ASCII letters change, so the result does not depend on the locale and the bytes of
        // UTF-8 characters stay whole.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

std::string file_type_for_extension(std::string_view file_name)
{
    std::string const extension = smart_object_file_extension(file_name);
    if (extension == "psb") {
        return "8BPB";
    }
    if (extension == "psd") {
        return "8BPS";
    }
    if (extension == "jpg" || extension == "jpeg") {
        return "JPEG";
    }
    if (extension == "tif" || extension == "tiff") {
        return "TIFF";
    }
    if (extension == "bmp") {
        // The trailing space pads the type to four characters, as in the default below.
        return "BMP ";
    }
    return "png ";
}

FormatHandler const* smart_object_format_handler(std::string_view file_name, std::span<std::uint8_t const> bytes)
{
    FormatRegistry const& registry = builtin_format_registry();
    std::string const extension = smart_object_file_extension(file_name);
    if (!extension.empty()) {
        FormatHandler const* handler = registry.find_by_extension(extension);
        // A handler without a signature test is taken on the name alone; one that cannot read is
        // passed over.
        if (handler != nullptr && handler->read && (!handler->sniff || handler->sniff(bytes))) {
            return handler;
        }
    }
    // A name says nothing or the wrong thing: an embedded file is often
    // stored under another format's name, so its bytes decide.
    for (FormatHandler const& handler : registry.handlers()) {
        // Here a signature test is required, because no name speaks for the handler any more. When
        // several accept the bytes, registry order decides.
        if (handler.read && handler.sniff && handler.sniff(bytes)) {
            return &handler;
        }
    }
    return nullptr;
}

bool smart_object_bytes_are_psd(SharedBytes const& bytes)
{
    return bytes && !bytes->empty() && psd::DocumentIo::can_read(std::span<std::uint8_t const>(*bytes));
}

SmartObjectContentsKind classify_smart_object_contents(SmartObjectSource const& source)
{
    if (!embedded_with_bytes(source)) {
        return SmartObjectContentsKind::unavailable;
    }
    std::span<std::uint8_t const> const bytes = bytes_of(source);
    // Asked before the name is looked at, so PSD bytes stored as "logo.png" still count as a
    // document.
    if (psd::DocumentIo::can_read(bytes)) {
        return SmartObjectContentsKind::document;
    }
    if (toolkit_reads(bytes)) {
        static constexpr std::array<std::string_view, 7> reencodable{"png", "jpg", "tif", "bmp", "jpeg", "tiff", "webp"};
        // The bytes are known to be readable, so the name decides whether they can be written
        // back: "a.PNG" is re-encodable, while the same bytes named "a.dat" or "a" are only
        // readable.
        std::string const extension = smart_object_file_extension(source.name);
        for (std::string_view const candidate : reencodable) {
            if (extension == candidate) {
                return SmartObjectContentsKind::reencodable_image;
            }
        }
        return SmartObjectContentsKind::readable_only;
    }
    // Reached when Qt cannot read the bytes or they are too many for it; a registry handler may
    // still manage.
    return smart_object_format_handler(source.name, bytes) != nullptr ? SmartObjectContentsKind::readable_only
                                                                      : SmartObjectContentsKind::unavailable;
}

std::optional<Document> decode_smart_object_source_document(SmartObjectSource const& source)
{
    if (!embedded_with_bytes(source)) {
        return std::nullopt;
    }
    SmartObjectContentsKind const kind = classify_smart_object_contents(source);
    std::span<std::uint8_t const> const bytes = bytes_of(source);
    try {
        if (kind == SmartObjectContentsKind::document) {
            return psd::DocumentIo::read(bytes, psd::ReadOptions{});
        }
        // Contents that are merely readable stop here and give no document, even when Qt could
        // decode them.
        if (kind != SmartObjectContentsKind::reencodable_image || !fits_toolkit_reader(bytes)) {
            return std::nullopt;
        }
        QImage const picture = QImage::fromData(unowned(bytes));
        if (picture.isNull()) {
            return std::nullopt;
        }
        // Only the last extension goes: "photo.final.png" becomes "photo.final". A name such as
        // ".png" leaves nothing and gets the fixed name below.
        std::string name = QFileInfo(QString::fromStdString(source.name)).completeBaseName().toStdString();
        if (name.empty()) {
            name = "Contents";
        }
        Document document = document_from_qimage(picture, std::move(name));
        apply_imported_image_density(document, bytes, picture);
        return document;
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

double smart_object_source_dpi(SmartObjectSource const& source)
{
    constexpr double fallback = 72.0;
    if (!embedded_with_bytes(source)) {
        return fallback;
    }
    std::span<std::uint8_t const> const bytes = bytes_of(source);
    if (psd::DocumentIo::can_read(bytes)) {
        psd::ReadOptions options;
        // Only the print settings are wanted, so the layers are not asked for.
        options.composite_only = true;
        try {
            double const dpi = psd::DocumentIo::read(bytes, options).print_settings().horizontal_resolution;
            return usable_dpi(dpi) ? dpi : fallback;
        } catch (std::exception const&) {
            return fallback;
        }
    }
    formats::ImageDensityProbe const probe = formats::probe_image_density(bytes);
    if (probe.density) {
        // A density that was found ends the search even when it is unusable: a stored 0 gives 72,
        // and Qt is not asked for another value.
        return usable_dpi(probe.density->first) ? probe.density->first : fallback;
    }
    // A container the probe names but finds no density in gives 72 at once; the full decode below
    // is kept for bytes in which it names none.
    if (probe.container != formats::ImageContainer::none || !fits_toolkit_reader(bytes)) {
        return fallback;
    }
    QImage const picture = QImage::fromData(unowned(bytes));
    if (picture.isNull()) {
        return fallback;
    }
    std::optional<std::pair<double, double>> const density = explicit_qimage_density_ppi(picture);
    return density && usable_dpi(density->first) ? density->first : fallback;
}

} // namespace velmor::ui
