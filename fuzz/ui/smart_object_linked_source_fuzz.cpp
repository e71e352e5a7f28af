// Linked smart-object sources: the paths a document stores for a linked
// file are resolved against the document's folder, the file found is read
// and its bytes decoded. Paths are outside data and may name anything; they
// must only ever lead to reading a regular file.
//
// The same bytes, embedded under the source's name, are classified, their
// resolution read and, when re-encodable, decoded to an editable document.
//
// An input starting with "LINK" is a source: one byte of choices (bit 0 an
// alias, bit 1 a document never saved), then its name, relative, original
// and full path on one line each ("@" stands for the linked file's absolute
// path, "@url" for its file address), then the file's bytes. Any other input
// is the file's bytes alone, linked by its name.
//
// The window layer is not part of the fuzz build; the decoder needs only the
// formats, the renderer and QtGui, so its source files are compiled in here.
#include "ui/shell/smart_objects/smart_object_contents.cpp"
#include "ui/shell/smart_objects/smart_object_decode.cpp"
#include "ui/shell/smart_objects/smart_object_paths.cpp"
#include "fuzz/ui/image_reading_application.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string field(std::uint8_t const*& data, std::uint8_t const* end)
{
    std::uint8_t const* line = static_cast<std::uint8_t const*>(std::memchr(data, '\n', std::size_t(end - data)));
    std::uint8_t const* stop = line != nullptr ? line : end;
    std::string text(reinterpret_cast<char const*>(data), std::size_t(stop - data));
    data = line != nullptr ? line + 1 : end;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    velmor::fuzz::start_image_reading_application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static QTemporaryDir root;
    QString const folder = root.filePath(QStringLiteral("document"));
    QDir().mkpath(folder);
    QString const file = QDir(folder).filePath(QStringLiteral("linked"));

    velmor::SmartObjectSource source;
    source.kind = velmor::SmartObjectSourceKind::external;
    source.uuid = "fuzz";
    bool unsaved = false;
    std::uint8_t const* cursor = data;
    std::uint8_t const* const end = data + size;
    if (size >= 5 && std::memcmp(data, "LINK", 4) == 0) {
        std::uint8_t const choices = data[4];
        source.kind = (choices & 1) != 0 ? velmor::SmartObjectSourceKind::alias : velmor::SmartObjectSourceKind::external;
        unsaved = (choices & 2) != 0;
        cursor = data + 5;
        std::string const absolute = file.toStdString();
        std::string const url = QUrl::fromLocalFile(file).toString().toStdString();
        for (std::string* target : {&source.name, &source.relative_path, &source.original_path, &source.full_path}) {
            *target = field(cursor, end);
            if (*target == "@") {
                *target = absolute;
            } else if (*target == "@url") {
                *target = url;
            }
        }
    } else {
        source.name = "linked";
        source.relative_path = "linked";
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    out.write(reinterpret_cast<char const*>(cursor), qint64(end - cursor));
    out.close();

    velmor::ui::DecodedSmartObjectSource const decoded
        = velmor::ui::decode_smart_object_source(source, unsaved ? QString() : folder);
    if (decoded.image && (decoded.image->isNull() || decoded.image->format() != QImage::Format_RGBA8888)) {
        __builtin_trap();
    }
    if (decoded.image.has_value() != (decoded.problem == velmor::ui::SmartObjectSourceProblem::none)) {
        __builtin_trap();
    }

    velmor::SmartObjectSource embedded = source;
    embedded.kind = velmor::SmartObjectSourceKind::embedded;
    embedded.data = std::make_shared<std::vector<std::uint8_t> const>(cursor, end);
    velmor::ui::SmartObjectContentsKind const kind = velmor::ui::classify_smart_object_contents(embedded);
    double const dpi = velmor::ui::smart_object_source_dpi(embedded);
    if (!std::isfinite(dpi) || dpi <= 1.0 || dpi >= 100000.0) {
        __builtin_trap();
    }
    std::optional<velmor::Document> const contents = velmor::ui::decode_smart_object_source_document(embedded);
    if (contents && kind != velmor::ui::SmartObjectContentsKind::document
        && kind != velmor::ui::SmartObjectContentsKind::reencodable_image) {
        __builtin_trap();
    }
    return 0;
}
