/*
 * Lets Qt's image reader open HEIF pictures by passing the bytes to libheif and copying the result
 * into a QImage. The plugin class decides from the format name or the first bytes whether it can
 * read the input, and creates a handler for it. The handler's read goes from context to primary
 * image to decoded pixels, and returns false at the first of these steps that fails, leaving the
 * caller's image untouched.
 */
#include "formats/heif/heif_image_plugin.h"

#include "formats/heif/heif_recognition.h"

#include <libheif/heif.h>

#include <QColorSpace>
#include <QImage>
#include <QVariant>

#include <cstring>
#include <memory>

namespace velmor::heif {

namespace {

// This and the two structs below let unique_ptr free the libheif objects on the early returns in
// read.
struct ContextRelease {
    void operator()(heif_context* p) const { heif_context_free(p); }
};
struct HandleRelease {
    void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
};
struct ImageRelease {
    void operator()(heif_image* p) const { heif_image_release(p); }
};
using ContextPtr = std::unique_ptr<heif_context, ContextRelease>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleRelease>;
using ImagePtr = std::unique_ptr<heif_image, ImageRelease>;

// Only the two ICC profile types yield a colour space. Another type, an empty profile or a failed
// fetch gives an invalid one, which read then does not set.
QColorSpace embedded_color_space(heif_image_handle* handle)
{
    heif_color_profile_type const type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return {};
    }
    QByteArray icc(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
    if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) {
        return {};
    }
    return QColorSpace::fromIccProfile(icc);
}

} // namespace

bool HeifImageHandler::canRead(QIODevice* device)
{
    if (device == nullptr) {
        return false;
    }
    // Peeking leaves the read position alone, so read still gets these bytes. 64 bytes hold the
    // major brand and up to 12 compatible ones.
    QByteArray const head = device->peek(64);
    return sniff(std::span(reinterpret_cast<std::uint8_t const*>(head.constData()), static_cast<std::size_t>(head.size())));
}

bool HeifImageHandler::canRead() const
{
    if (!canRead(device())) {
        return false;
    }
    setFormat("heic");
    return true;
}

bool HeifImageHandler::read(QImage* image)
{
    // libheif reads from this buffer without copying it, so it must outlive the context. Declared
    // first, it is destroyed last.
    QByteArray const bytes = device()->readAll();
    ContextPtr context(heif_context_alloc());
    if (!context ||
        heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                                   nullptr)
                .code != heif_error_Ok) {
        return false;
    }
    heif_image_handle* raw_handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw_handle).code != heif_error_Ok) {
        return false;
    }
    HandlePtr handle(raw_handle);
    bool const alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    // libheif applies the file's rotation and mirroring (irot, imir) while
    // decoding, so the picture comes out upright and no further transform is
    // reported to the reader.
    heif_image* raw_image = nullptr;
    if (heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok) {
        return false;
    }
    ImagePtr decoded(raw_image);
    int stride = 0;
    std::uint8_t const* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    int const width = heif_image_get_primary_width(decoded.get());
    int const height = heif_image_get_primary_height(decoded.get());
    if (plane == nullptr || width < 1 || height < 1) {
        return false;
    }
    QImage result(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (result.isNull()) {
        return false;
    }
    std::size_t const row_bytes = static_cast<std::size_t>(width) * (alpha ? 4 : 3);
    // Rows are copied one at a time because the strides can differ: QImage pads its lines to 4
    // bytes, so an RGB row 5 pixels wide has 15 bytes of pixels in a 16-byte line.
    for (int y = 0; y < height; ++y) {
        std::memcpy(result.scanLine(y), plane + static_cast<std::ptrdiff_t>(y) * stride, row_bytes);
    }
    QColorSpace const space = embedded_color_space(handle.get());
    if (space.isValid()) {
        result.setColorSpace(space);
    }
    *image = result;
    return true;
}

bool HeifImageHandler::supportsOption(ImageOption option) const
{
    return option == ImageTransformation;
}

QVariant HeifImageHandler::option(ImageOption option) const
{
    // Reporting a rotation here would make a reader with automatic transformation turn the picture
    // a second time.
    if (option == ImageTransformation) {
        return int(TransformationNone);
    }
    return {};
}

} // namespace velmor::heif

QImageIOPlugin::Capabilities VelmorHeifPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    // A known format name is enough, without looking at the device. Another name is refused
    // whatever the content, and only an empty one leads to sniffing.
    QByteArray const lower = format.toLower();
    if (lower == "heic" || lower == "heif" || lower == "hif") {
        return CanRead;
    }
    if (!format.isEmpty() || device == nullptr || !device->isOpen()) {
        return {};
    }
    return velmor::heif::HeifImageHandler::canRead(device) ? Capabilities(CanRead) : Capabilities();
}

QImageIOHandler* VelmorHeifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    // The caller takes ownership of the handler, while the device stays with its own owner.
    auto* handler = new velmor::heif::HeifImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("heic") : format);
    return handler;
}
