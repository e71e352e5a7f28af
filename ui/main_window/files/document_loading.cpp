/*
 * Turns a path into a document ready to become a session. The lowercased extension picks one of
 * three routes: the Photoshop reader, a built-in format handler with the toolkit as fallback, or
 * the toolkit alone. Each route returns a document and adds to a list of notes, and all of them
 * end in opened_document_result, which settles alpha and the active layer. Failures travel as
 * exceptions, so a caller gets a complete result or none.
 */
#include "ui/main_window/files/document_loading.h"

#include "core/model/layer_tree.h"
#include "core/pixels/blend_if.h"
#include "formats/bridge/image_bridge.h"
#include "formats/heif/heif_recognition.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"
#include "formats/shared/qt_paths.h"
#include "formats/registry/builtin_formats.h"
#include "ui/main_window/files/import_note_translation.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace velmor::ui {

namespace {

// Formats that store no density: icons, cursors and the pixel-art formats
// open at the screen's. PCX and ILBM readers give the file's own (or 72).
bool handler_gets_screen_resolution(std::string const& id)
{
    // Built on the first call and only read afterwards. C++ makes that first construction
    // thread-safe, which matters because loads may run on worker threads.
    static std::set<std::string> const ids{"velmor.formats.ico", "velmor.formats.tga", "velmor.formats.aseprite"};
    return ids.count(id) != 0;
}

// Compares the external smart object sources with the files on disk and gives at most one note per
// source: missing, or changed. Sources of other kinds are skipped.
QStringList linked_file_notes(Document const& document, QString const& path)
{
    QStringList notes;
    QString const folder = QFileInfo(path).absolutePath();
    for (SmartObjectLinkBlock const& block : document.metadata().smart_objects.blocks) {
        for (SmartObjectSource const& source : block.sources) {
            if (source.kind != SmartObjectSourceKind::external) {
                continue;
            }
            QString const name = QString::fromStdString(source.name);
            std::optional<QString> const found = resolve_smart_object_external_path(source, folder);
            if (!found) {
                notes << QObject::tr("Linked file %1 was not found").arg(name);
                continue;
            }
            QFileInfo const info(*found);
            // A recorded size of 0 counts as unknown and proves nothing. A recorded 1000 against
            // 1200 bytes on disk marks the link as changed, and the date check is then skipped.
            bool changed = source.file_size != 0 && source.file_size != static_cast<std::uint64_t>(info.size());
            // Reached with an equal or unknown size; a year of 0 means no recorded time. The
            // comparison is in local time and stops at the minute, so a file recorded at 14:05 and
            // rewritten at 14:05:50 with the same size gives no note.
            if (!changed && source.year != 0) {
                QDateTime const time = info.fileTime(QFileDevice::FileModificationTime).toLocalTime();
                QDate const date = time.date();
                QTime const clock = time.time();
                changed = static_cast<int>(source.year) != date.year() || source.month != date.month()
                    || source.day != date.day() || source.hour != clock.hour() || source.minute != clock.minute();
            }
            if (changed) {
                notes << QObject::tr("Linked file %1 has changed on disk; use Update Smart Object Content").arg(name);
            }
        }
    }
    return notes;
}

// Reads a Photoshop file for editing and collects its notes in a fixed order: linked files, reader
// warnings, group effects, then Blend If. The linked-file notes are gathered early but put in
// front at the end.
Document read_photoshop(QString const& path, QStringList& notes,
    std::shared_ptr<psd::MergedComposite const>& stored_picture)
{
    std::vector<std::string> warnings;
    // The options hold plain pointers to this picture and to the warnings, so both locals must
    // stay alive until read_file returns.
    auto picture = std::make_shared<psd::MergedComposite>();
    psd::ReadOptions options;
    options.for_editing = true;
    options.composite_only = false;
    options.keep_merged_composite = true;
    options.warnings = &warnings;
    options.stored_picture = picture.get();
    Document document = psd::DocumentIo::read_file(formats::filesystem_path_from_utf8(path), options);
    // Without merged pixels stored_picture keeps the caller's value, which is null in
    // load_document_for_open, so a non-null pointer means there is a picture to use.
    if (!picture->pixels.empty()) {
        stored_picture = std::move(picture);
    }
    QStringList const linked = linked_file_notes(document, path);
    for (std::string const& warning : warnings) {
        notes << translated_import_note(QString::fromUtf8(warning.c_str(), static_cast<qsizetype>(warning.size())));
    }
    std::uint64_t groups = 0;
    count_group_layers_with_effects(document.layers(), groups);
    if (groups > 0) {
        notes << QObject::tr("Velmor preserved group layer effects for PSD round-trip but does not render them yet "
                             "(groups: %1).")
                     .arg(groups);
    }
    std::pair<std::uint64_t, std::uint64_t> blend_if{0, 0};
    count_unsupported_blend_if_payloads(document.layers(), blend_if);
    // The pair unpacks as layer payloads, then group-boundary records. Counts of (2, 0) give the
    // layer note, (2, 1) the combined one, (0, 1) the group note, and (0, 0) none.
    auto const [unsupported, boundaries] = blend_if;
    if (unsupported > 0 && boundaries == 0) {
        notes << QObject::tr("Velmor preserved unsupported Photoshop Blend If payloads but does not render or edit "
                             "them (%1 layer(s)).")
                     .arg(unsupported);
    } else if (unsupported > 0) {
        notes << QObject::tr("Velmor preserved unsupported Photoshop Blend If data without rendering it (%1 layer "
                             "payload(s), %2 group-boundary record(s)).")
                     .arg(unsupported)
                     .arg(boundaries);
    } else if (boundaries > 0) {
        notes << QObject::tr("Velmor preserved Blend If data on Photoshop group-boundary records but does not render "
                             "or edit it (%1 group(s)).")
                     .arg(boundaries);
    }
    notes = linked + notes;
    return document;
}

QImage read_with_toolkit(QImageReader& reader)
{
    // QImageReader ignores the orientation stored in a file unless told otherwise, so a rotated
    // photo would open sideways. It has to be set before read().
    reader.setAutoTransform(true);
    return reader.read();
}

// The toolkit's decode as a document with the file's own density.
Document document_of_image(QImage const& image, QString const& path, QString const& layer_name)
{
    Document document = document_from_qimage(image, layer_name.toStdString());
    // The file is read a second time because the density and color table steps work from its raw
    // bytes, which the decoded image does not carry.
    std::vector<std::uint8_t> const bytes = read_import_file_bytes(path);
    apply_imported_image_density(document, bytes, image);
    apply_imported_color_table(document, bytes);
    return document;
}

// Tries the built-in handler and turns to the toolkit on any std::exception, a failure to read the
// bytes included. Only when the toolkit yields no image either does the load fail.
Document read_with_handler(FormatHandler const& handler, QString const& path, QString const& extension,
    QStringList& notes)
{
    try {
        std::vector<std::uint8_t> const bytes = read_import_file_bytes(path);
        FormatReadResult result = handler.read(bytes);
        for (std::string const& warning : result.warnings) {
            notes << translated_import_note(QString::fromUtf8(warning.c_str(), static_cast<qsizetype>(warning.size())));
        }
        if (handler_gets_screen_resolution(handler.id)) {
            result.document.print_settings().horizontal_resolution = 72.0;
            result.document.print_settings().vertical_resolution = 72.0;
        }
        // Returning a member of a local is not an implicit move, so without std::move the whole
        // document would be copied.
        return std::move(result.document);
    } catch (std::exception const& error) {
        // The handler's notes belong to a read that did not happen.
        notes.clear();
        QImageReader reader(path);
        QImage image = read_with_toolkit(reader);
        if (image.isNull()) {
            // The handler's sentence is reported, not the toolkit's. Throwing a new runtime_error
            // also means the handler's exception type does not reach the caller.
            throw std::runtime_error(error.what());
        }
        QString layer_name = QFileInfo(path).completeBaseName();
        if (heif::is_heif_extension(extension.toStdString())) {
            QColorSpace const space = image.colorSpace();
            // Colors in another valid space, such as Display P3, are converted to sRGB for HEIF
            // files. An image without a valid color space keeps its values, as does one already in
            // sRGB.
            if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
                image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
            }
            layer_name = QStringLiteral("Background");
        }
        return document_of_image(image, path, layer_name);
    }
}

Document read_flat_image(QString const& path, QStringList& notes)
{
    QImageReader reader(path);
    QImage const image = read_with_toolkit(reader);
    if (image.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    // A count of 0 or below, which the toolkit gives when it cannot tell, adds no note, and
    // neither does an animation with a single frame.
    if (reader.supportsAnimation() && reader.imageCount() >= 2) {
        notes << QObject::tr("Animated image: imported the first frame only (%1 frames in the file)")
                     .arg(reader.imageCount());
    }
    return document_of_image(image, path, QFileInfo(path).completeBaseName());
}

} // namespace

std::vector<std::uint8_t> read_import_file_bytes(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QObject::tr("Unable to open file: %1").arg(path).toStdString());
    }
    qint64 const size = file.size();
    // A size of 0 gives an empty vector and the loop never runs, so an empty file returns no bytes
    // instead of throwing.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    qint64 done = 0;
    while (done < size) {
        // One read may deliver less than asked, so the next continues at the offset reached: 10
        // bytes arriving as 6 and 4 take two passes. A result of 0 before the end, as when the
        // file shrinks meanwhile, must throw or the loop would not finish.
        qint64 const n = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n <= 0) {
            throw std::runtime_error(QObject::tr("Unable to open file: %1").arg(path).toStdString());
        }
        done += n;
    }
    return bytes;
}

// Walks the tree depth first and adds to count without resetting it, so the caller sets the
// starting value.
void count_group_layers_with_effects(std::vector<Layer> const& layers, std::uint64_t& count)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group && !layer.layer_style().empty()) {
            ++count;
        }
        count_group_layers_with_effects(layer.children(), count);
    }
}

// The two tests are independent: a group with an undecodable payload of its own and a non-identity
// boundary record raises both counts by one. Like the effects count, this adds to what the caller
// passes in.
void count_unsupported_blend_if_payloads(std::vector<Layer> const& layers,
    std::pair<std::uint64_t, std::uint64_t>& counts)
{
    for (Layer const& layer : layers) {
        if (!layer.raw_psd_blending_ranges().empty()
            && layer.blend_if_payload_status() == BlendIfPayloadStatus::unsupported) {
            ++counts.first;
        }
        if (blend_if_payload_has_non_identity_or_unsupported(layer.raw_psd_group_boundary_blending_ranges())) {
            ++counts.second;
        }
        count_unsupported_blend_if_payloads(layer.children(), counts);
    }
}

OpenDocumentResult load_document_for_open(QString const& path)
{
    QFileInfo const info(path);
    // Lowercasing sends PHOTO.PSD and photo.psd the same way. A name without a suffix skips the
    // handler lookup and goes to the toolkit.
    QString const extension = info.suffix().toLower();
    OpenDocumentResult result;
    std::shared_ptr<psd::MergedComposite const> stored_picture;
    if (extension == QLatin1String("psd") || extension == QLatin1String("psb")) {
        result.document = read_photoshop(path, result.notes, stored_picture);
    } else if (FormatHandler const* handler = extension.isEmpty()
                   ? nullptr
                   : builtin_format_registry().find_by_extension(extension.toStdString())) {
        result.document = read_with_handler(*handler, path, extension, result.notes);
    } else {
        result.document = read_flat_image(path, result.notes);
    }
    OpenDocumentResult opened = opened_document_result(std::move(result.document), path, std::move(result.notes));
    // Attached afterwards because opened_document_result takes no picture. It stays null for every
    // route but the Photoshop one.
    opened.stored_picture = std::move(stored_picture);
    return opened;
}

OpenDocumentResult opened_document_result(Document document, QString const& path, QStringList notes)
{
    // A document with a "psd.version" value keeps its alpha as it was read; every other document
    // gets the flat-image treatment.
    if (document.metadata().values.count("psd.version") == 0) {
        keep_flat_alpha_as_layer_alpha(document);
    }
    // When no default layer is found, the active layer is cleared explicitly, so nothing the
    // reader may have set stays behind.
    if (std::optional<unsigned long long> const active = default_non_group_layer_id(document.layers())) {
        document.set_active_layer(*active);
    } else {
        document.clear_active_layer();
    }
    QFileInfo const info(path);
    return OpenDocumentResult{std::move(document), info.fileName(), info.suffix().toLower(), std::move(notes)};
}

} // namespace velmor::ui
