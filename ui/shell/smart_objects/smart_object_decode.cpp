/*
 * Turns a smart object's contents into one RGBA8888 image, or into a problem code that says why
 * there is none. Embedded bytes go to the PSD reader if it accepts them, otherwise to Qt's image
 * reader and then to a registry handler. An external source is first located on disk, read within
 * a size limit and wrapped as an embedded copy, so that it takes the same path. Exceptions thrown
 * while a PSD or a handler's format is read end as an empty result.
 */
#include "ui/shell/smart_objects/smart_object_decode.h"

#include "formats/psd/document_io.h"
#include "formats/psd/smart_objects/linked_file.h"
#include "formats/registry/format_registry.h"
#include "formats/shared/file_io.h"
#include "formats/shared/qt_paths.h"
#include "render/screen/document_render.h"
#include "ui/shell/smart_objects/smart_object_contents.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <string>

namespace velmor::ui {

namespace {

// Expects RGBA8888, where alpha is the last of four bytes: for x = 2 that is byte 11 of the row.
// Rows are fetched one by one because a scan line may be padded.
bool has_translucent_pixel(QImage const& image)
{
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t const* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[4 * x + 3] < 255) {
                return true;
            }
        }
    }
    return false;
}

// Not the opposite of has_translucent_pixel: a wholly opaque image shows something without being
// translucent, and a wholly clear one is translucent but shows nothing.
bool shows_something(QImage const& image)
{
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t const* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[4 * x + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// The conversion gives the byte layout that both pixel tests rely on. A null image stays null for
// the caller to check.
QImage rendered(Document const& document)
{
    QImage const image = qimage_from_document(document, true);
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
}

// A PSD's stored composite is its flattened picture; where it is wholly
// opaque it may be a file written without transparency in the composite, so
// the layers are read and rendered to recover the transparency they hold.
// Layers that render to nothing under a composite that shows something hold
// what is not drawn here (a shape or a fill kept without its pixels): neither
// picture is the contents', so there is none.
std::optional<QImage> decode_psd(std::span<std::uint8_t const> bytes)
{
    psd::ReadOptions composite_options;
    composite_options.composite_only = true;
    QImage composite;
    try {
        composite = rendered(psd::DocumentIo::read(bytes, composite_options));
    } catch (std::exception const&) {
        return std::nullopt;
    }
    if (composite.isNull()) {
        return std::nullopt;
    }
    // One translucent pixel proves that the composite holds transparency, which saves the costlier
    // read of the layers.
    if (has_translucent_pixel(composite)) {
        return composite;
    }
    try {
        QImage const layered = rendered(psd::DocumentIo::read(bytes, psd::ReadOptions{}));
        if (!layered.isNull() && has_translucent_pixel(layered)) {
            // An image with alpha 0 throughout also passes the translucency test above, so it has
            // to be told apart here. The composite is opaque at this point and so does show
            // something.
            if (!shows_something(layered)) {
                return std::nullopt;
            }
            return layered;
        }
    } catch (std::exception const&) {
    }
    // Reached when the layers could not be read, rendered to null or came out as opaque as the
    // composite, which then stands as the picture.
    return composite;
}

} // namespace

std::optional<QImage> decode_smart_object_source_image(SmartObjectSource const& source)
{
    if (source.kind != SmartObjectSourceKind::embedded || !source.data || source.data->empty()) {
        return std::nullopt;
    }
    std::span<std::uint8_t const> const bytes(source.data->data(), source.data->size());
    // Bytes accepted here never go on to the other readers, even when decode_psd finds no picture.
    if (psd::DocumentIo::can_read(bytes)) {
        return decode_psd(bytes);
    }
    // Data too long for Qt's 32-bit size skips this step and goes straight to the handlers.
    if (bytes.size() < static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        QImage const image = QImage::fromData(QByteArray::fromRawData(
            reinterpret_cast<char const*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        if (!image.isNull()) {
            QImage converted = image.convertToFormat(QImage::Format_RGBA8888);
            if (!converted.isNull()) {
                return converted;
            }
        }
    }
    FormatHandler const* handler = smart_object_format_handler(source.name, bytes);
    if (handler == nullptr) {
        return std::nullopt;
    }
    try {
        // The handler's read function is known to be set, since smart_object_format_handler
        // returns no handler without one.
        QImage image = rendered(handler->read(bytes).document);
        if (!image.isNull()) {
            return image;
        }
    } catch (std::exception const&) {
    }
    return std::nullopt;
}

DecodedSmartObjectSource decode_smart_object_source(SmartObjectSource const& source, QString const& document_folder)
{
    DecodedSmartObjectSource result;
    if (source.kind == SmartObjectSourceKind::embedded) {
        result.image = decode_smart_object_source_image(source);
        result.problem = result.image ? SmartObjectSourceProblem::none : SmartObjectSourceProblem::undecodable;
        return result;
    }
    // Alias records name a file in a form only their own system reads.
    std::optional<QString> const path = source.kind == SmartObjectSourceKind::external
        ? resolve_smart_object_external_path(source, document_folder)
        : std::nullopt;
    if (!path) {
        result.problem = SmartObjectSourceProblem::linked_file_not_found;
        return result;
    }
    // Stored before the file is read, so the path is also there when the file proves too large,
    // unreadable or undecodable.
    result.linked_path = *path;
    formats::RegularFileBytes read
        = formats::read_regular_file(formats::filesystem_path_from_utf8(*path), psd::default_linked_file_limit);
    // Tested before the general check below, which would otherwise report this case as unreadable.
    if (read.outcome == formats::RegularFileRead::too_large) {
        result.problem = SmartObjectSourceProblem::linked_file_too_large;
        return result;
    }
    // An empty file counts as unreadable; passed on, it would be refused for having no bytes and
    // be reported as undecodable.
    if (read.outcome != formats::RegularFileRead::read || read.bytes.empty()) {
        result.problem = SmartObjectSourceProblem::linked_file_unreadable;
        return result;
    }
    // The copy keeps the name, so its extension still picks the reader.
    SmartObjectSource embedded = source;
    // The image decoder refuses any kind but embedded, so the copy must change its kind as well as
    // its data. The caller's source keeps both.
    embedded.kind = SmartObjectSourceKind::embedded;
    embedded.data = std::make_shared<std::vector<std::uint8_t> const>(std::move(read.bytes));
    result.image = decode_smart_object_source_image(embedded);
    result.problem = result.image ? SmartObjectSourceProblem::none : SmartObjectSourceProblem::undecodable;
    return result;
}

std::optional<QImage> decode_smart_object_source_image(SmartObjectSource const& source, QString const& document_folder)
{
    return decode_smart_object_source(source, document_folder).image;
}

} // namespace velmor::ui
