// Bringing patterns in from Photoshop PAT files and ordinary images.
#include "core/pixels/pixel_buffers_identical.h"
#include "ui/libraries/patterns/pattern_library.h"

#include "formats/psd/presets/pat_file.h"
#include "ui/libraries/shared/import_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace velmor::ui {
namespace {

// The size limits of an image that becomes a pattern; empty when it fits.
QString image_size_error(QSize size, QString const& file_name)
{
    // Both limits compare with "greater than", so an image exactly at a limit still fits. An empty
    // result means the image passed, and import_image relies on that to leave its error text
    // empty.
    if (size.width() > PatternLibrary::largest_side || size.height() > PatternLibrary::largest_side) {
        return PatternLibrary::tr("\"%1\" is too large to use as a pattern (over 30,000 pixels wide or tall).")
            .arg(file_name);
    }
    // Multiplies in 64 bits, so the product does not depend on the range of int. By the limits the
    // messages name, 4000 by 3000 passes the side test but is refused here at 12 million pixels.
    if (qint64(size.width()) * size.height() > PatternLibrary::largest_image_pixels) {
        return PatternLibrary::tr("\"%1\" is too large to use as a pattern (over 8 million pixels).").arg(file_name);
    }
    return {};
}

} // namespace

// Returns the storage id of the first pattern that was added or recognised, so importing a known
// file again succeeds without adding anything. An empty result comes with an error; warnings may
// accompany either outcome.
QString PatternLibrary::import_pat(QString const& path, QString& error, QList<QString>& warnings)
{
    error.clear();
    warnings.clear();
    QString const file_name = QFileInfo(path).fileName();
    QByteArray bytes;
    switch (read_import_file(path, largest_pat_bytes, bytes)) {
    case ImportFileRead::read:
        break;
    case ImportFileRead::cannot_open:
        error = tr("Could not open \"%1\".").arg(file_name);
        return {};
    case ImportFileRead::cannot_read:
        error = tr("Could not read \"%1\".").arg(file_name);
        return {};
    case ImportFileRead::too_large:
        error = tr("\"%1\" is too large to import safely.").arg(file_name);
        return {};
    }
    std::string reader_error;
    auto const read = psd::read_pat(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())),
        reader_error, nullptr);
    if (!read) {
        error = tr("Could not import patterns from \"%1\". The file is not a supported Photoshop PAT file or is "
                   "damaged.")
                    .arg(file_name);
        return {};
    }
    // However many warnings the reader gives, the user sees one general line, and the patterns
    // that were read are still imported.
    if (!read->warnings.empty()) {
        warnings << tr("Some pattern data was skipped or repaired because it is unsupported or damaged.");
    }
    // The file name without its last suffix becomes the folder: "my.set.pat" gives "my.set", while
    // ".pat" leaves nothing and takes the fallback.
    QString folder = QFileInfo(path).completeBaseName().trimmed();
    if (folder.isEmpty()) {
        folder = tr("Imported Patterns");
    }

    QString first;
    int added = 0;
    int n = 0;
    for (PatternResource const& pattern : read->patterns) {
        // Counts skipped patterns too, so a nameless third pattern is called "Pattern 3" even when
        // the second was dropped.
        ++n;
        QString name = QString::fromStdString(pattern.name).trimmed();
        if (name.isEmpty()) {
            name = tr("Pattern %1").arg(n);
        }
        if (pattern.pixels.empty() || pattern.pixels.format() != PixelFormat::rgba8()) {
            warnings << tr("Skipped pattern \"%1\" because its pixels could not be decoded.").arg(shown_pattern_name(name));
            continue;
        }
        QString const file_id = QString::fromStdString(pattern.id);
        QString const key = file_id.isEmpty() ? new_pattern_id() : file_id;

        // Compares by content, since an id alone does not prove that two patterns are equal. An
        // entry whose pixels cannot be loaded counts as different.
        auto same_pixels = [&](PatternLibraryEntry const& entry) {
            std::optional<PatternResource> const held = resource_for_entry(entry.storage_id);
            return held && pixel_buffers_identical(held->pixels, pattern.pixels);
        };
        QString recognised;
        bool key_taken = false;
        if (PatternLibraryEntry const* holder = find_entry_by_pattern_id(key)) {
            if (same_pixels(*holder)) {
                recognised = holder->storage_id;
            } else {
                key_taken = true;
            }
        }
        // Finds a pattern that an earlier import stored under a new id. If id A already belongs to
        // other pixels, the import is saved as B with source id A; importing it again finds B here
        // instead of adding another copy. An empty file id must not enter the loop, because it
        // would equal the empty source id given to entries without a conflict.
        if (recognised.isEmpty() && !file_id.isEmpty()) {
            for (PatternLibraryEntry const& entry : entries_) {
                if (entry.source_id == file_id && same_pixels(entry)) {
                    recognised = entry.storage_id;
                    break;
                }
            }
        }
        if (!recognised.isEmpty()) {
            if (first.isEmpty()) {
                first = recognised;
            }
            continue;
        }
        QString pattern_id = key;
        QString source_id;
        // The existing holder keeps its id, and the newcomer gets a fresh one plus the file's id
        // as source_id, which the search above needs at the next import.
        if (key_taken) {
            pattern_id = new_pattern_id();
            source_id = file_id;
            warnings << tr("Pattern \"%1\" used an id already assigned to different pixels; it was imported with a "
                           "new id.")
                            .arg(name);
        }
        QString const storage_id = add_pattern_internal(name, pattern.pixels, folder, pattern_id, source_id);
        if (storage_id.isEmpty()) {
            warnings << tr("Could not save pattern \"%1\".").arg(name);
            continue;
        }
        ++added;
        if (first.isEmpty()) {
            first = storage_id;
        }
    }
    if (first.isEmpty()) {
        error = tr("No patterns could be imported from \"%1\".").arg(file_name);
        return {};
    }
    // Sorting and the signal wait until the whole file is done, so listeners hear one change per
    // file, and none when every pattern was already known.
    if (added > 0) {
        sort_entries();
        emit changed();
    }
    return first;
}

QString PatternLibrary::import_image(QString const& path, QString& error, QList<QString>& warnings)
{
    error.clear();
    warnings.clear();
    QFileInfo const info(path);
    QString const file_name = info.fileName();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize const declared = reader.size();
    // A format that cannot tell its size before decoding gives a negative one, and the check is
    // then left to the decoded image. Where the size is known, an oversized image is refused
    // before the cost of decoding. An automatic rotation may swap the sides, but the limits treat
    // both alike.
    if (declared.width() >= 0 && declared.height() >= 0) {
        error = image_size_error(declared, file_name);
        if (!error.isEmpty()) {
            return {};
        }
    }
    QImage const image = reader.read();
    if (image.isNull()) {
        error = tr("Could not read \"%1\" as an image.").arg(file_name);
        return {};
    }
    // Checks the real size, as the declared one may be absent or differ. For an image that fits,
    // this also leaves the error empty.
    error = image_size_error(image.size(), file_name);
    if (!error.isEmpty()) {
        return {};
    }
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        warnings << tr("Animated image \"%1\": imported the first frame only.").arg(file_name);
    }
    std::optional<PixelBuffer> const pixels = pattern_pixels_from_image(image);
    if (!pixels) {
        error = tr("Could not read \"%1\" as an image.").arg(file_name);
        return {};
    }
    QString const name = info.completeBaseName();
    QString const storage_id = add_pattern_internal(name, *pixels, QString(), QString(), QString());
    if (storage_id.isEmpty()) {
        error = tr("Could not save pattern \"%1\".").arg(name);
        return {};
    }
    sort_entries();
    emit changed();
    return storage_id;
}

} // namespace velmor::ui
