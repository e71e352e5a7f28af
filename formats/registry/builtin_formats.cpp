/*
 * Describes each built-in file format as a FormatHandler and collects the handlers in one
 * registry. The handlers hold capture-free lambdas that forward to the format's own reader, writer
 * and signature test, so they carry no state between calls. A callable left unset tells callers
 * that the format lacks that ability. Registration order matters, because lookups and sniffing
 * take the first match.
 */
#include "formats/registry/builtin_formats.h"

#include "formats/aseprite/aseprite_document_io.h"
#include "formats/bmp/bmp_document_io.h"
#include "formats/heif/heif_recognition.h"
#include "formats/ico/ico_document_io.h"
#include "formats/ilbm/ilbm_document_io.h"
#include "formats/pcx/pcx_document_io.h"
#include "formats/psd/document_io.h"
#include "formats/raw/develop_session.h"
#include "formats/tga/tga_document_io.h"

namespace velmor {

namespace {

using Bytes = std::span<std::uint8_t const>;

// A handler whose reader takes the bytes and a warning list.
template <typename Io>
FormatHandler warning_reader_handler(std::string id, std::string name, std::vector<std::string> extensions)
{
    FormatHandler handler;
    handler.id = std::move(id);
    handler.display_name = std::move(name);
    handler.extensions = std::move(extensions);
    // Io needs static read, write and can_read functions with these signatures. The reader appends
    // to the list inside result, so warnings reach the caller only when the read returns; an
    // exception discards them.
    handler.read = [](Bytes bytes) {
        FormatReadResult result;
        result.document = Io::read(bytes, &result.warnings);
        return result;
    };
    handler.write = [](Document const& document) { return Io::write(document); };
    handler.sniff = [](Bytes bytes) { return Io::can_read(bytes); };
    return handler;
}

// Sets no sniff function, so this handler is found by extension and not by content.
FormatHandler psd_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.psd";
    handler.display_name = "Photoshop Document";
    handler.extensions = {".psd", ".psb"};
    handler.read = [](Bytes bytes) {
        FormatReadResult result;
        psd::ReadOptions options;
        options.for_editing = true;
        // Points into the local result, which outlives the read call; the options must not be kept
        // beyond it.
        options.warnings = &result.warnings;
        result.document = psd::DocumentIo::read(bytes, options);
        return result;
    };
    // Always a PSD (version 1), also for a ".psb" name.
    handler.write = [](Document const& document) { return psd::DocumentIo::write_layered_rgb8(document, {}); };
    return handler;
}

// The reader is given no warning list, so the returned list is always empty. Without a sniff
// function, the handler is matched by extension only.
FormatHandler bmp_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.bmp";
    handler.display_name = "Bitmap Image";
    handler.extensions = {".bmp"};
    handler.read = [](Bytes bytes) { return FormatReadResult{bmp::DocumentIo::read(bytes), {}}; };
    handler.write = [](Document const& document) { return bmp::DocumentIo::write(document, bmp::WriteOptions{}); };
    return handler;
}

// Icons and cursors share one reader and one signature test, so either extension leads here.
FormatHandler ico_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.ico";
    handler.display_name = "Windows Icon";
    handler.extensions = {".ico", ".cur"};
    handler.read = [](Bytes bytes) {
        FormatReadResult result;
        result.document = ico::DocumentIo::read(bytes, &result.warnings);
        return result;
    };
    // Always an icon with the seven default sizes; cursors with a hotspot
    // come from the flat export, which knows the target extension.
    handler.write = [](Document const& document) { return ico::DocumentIo::write(document, ico::WriteOptions{}); };
    handler.sniff = [](Bytes bytes) { return ico::DocumentIo::can_read(bytes); };
    return handler;
}

// The signature test is the free function aseprite::sniff, whereas warning_reader_handler would
// call Io::can_read.
FormatHandler aseprite_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.aseprite";
    handler.display_name = "Aseprite Image";
    handler.extensions = {".aseprite", ".ase"};
    handler.read = [](Bytes bytes) {
        FormatReadResult result;
        result.document = aseprite::DocumentIo::read(bytes, &result.warnings);
        return result;
    };
    handler.write = [](Document const& document) { return aseprite::DocumentIo::write(document); };
    handler.sniff = [](Bytes bytes) { return aseprite::sniff(bytes); };
    return handler;
}

// Leaves write unset, which marks the format as read-only. The extension list comes from the heif
// module, so it is changed there and not here.
FormatHandler heif_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.heif";
    handler.display_name = "HEIF Image";
    handler.extensions = heif::heif_extensions();
    handler.read = [](Bytes bytes) { return heif::read_heif(bytes); };
    handler.sniff = [](Bytes bytes) { return heif::sniff(bytes); };
    return handler;
}

// Has neither write nor sniff: the format is read-only and reached through its extensions alone.
// Default DevelopParams are passed on each read, so no earlier develop settings carry over.
FormatHandler camera_raw_handler()
{
    FormatHandler handler;
    handler.id = "velmor.formats.camera_raw";
    handler.display_name = "Camera Raw Image";
    handler.extensions = raw::camera_raw_extensions();
    handler.read = [](Bytes bytes) { return raw::read_camera_raw(bytes, raw::DevelopParams{}); };
    return handler;
}

} // namespace

// Appends without looking for earlier entries, so a second call on the same registry would list
// every handler twice. If two handlers share an extension, the one registered first wins.
void register_builtin_formats(FormatRegistry& registry)
{
    registry.register_handler(psd_handler());
    registry.register_handler(bmp_handler());
    registry.register_handler(ico_handler());
    registry.register_handler(warning_reader_handler<tga::DocumentIo>("velmor.formats.tga", "Targa Image", {".tga"}));
    registry.register_handler(aseprite_handler());
    registry.register_handler(warning_reader_handler<pcx::DocumentIo>("velmor.formats.pcx", "PCX Image", {".pcx"}));
    registry.register_handler(
        warning_reader_handler<ilbm::DocumentIo>("velmor.formats.ilbm", "Amiga IFF Image", {".lbm", ".iff", ".bbm"}));
    registry.register_handler(heif_handler());
    registry.register_handler(camera_raw_handler());
}

FormatRegistry& builtin_format_registry()
{
    // Thread-safe static initialisation: concurrent first calls wait for the
    // one construction, and a construction that throws is tried again.
    static FormatRegistry registry = [] {
        // Filled as a local, so an exception part-way leaves no half-filled registry behind for
        // the next attempt.
        FormatRegistry built;
        register_builtin_formats(built);
        return built;
    }();
    return registry;
}

} // namespace velmor
