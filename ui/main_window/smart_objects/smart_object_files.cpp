/*
 * Connects smart-object records to files on disk. One function reads a file into a shared,
 * read-only buffer and another copies its date and size into a source. The rest build records: an
 * embedded copy around such bytes, or a linked entry in the store.
 */
#include "ui/main_window/smart_objects/smart_object_files.h"

#include "formats/psd/smart_objects/linked_file.h"
#include "formats/shared/file_io.h"
#include "formats/shared/qt_paths.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace velmor::ui {

std::optional<SharedBytes> read_smart_object_file(QString const& path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    formats::RegularFileBytes read
        = formats::read_regular_file(formats::filesystem_path_from_utf8(path), psd::default_linked_file_limit);
    if (read.outcome != formats::RegularFileRead::read) {
        return std::nullopt;
    }
    return std::make_shared<std::vector<std::uint8_t> const>(std::move(read.bytes));
}

void stamp_smart_object_file_date(SmartObjectSource& source, QString const& path)
{
    QFileInfo const info(path);
    QDateTime const modified = info.lastModified().toLocalTime();
    QDate const date = modified.date();
    QTime const time = modified.time();
    // A year before 1 CE is negative in QDate and would wrap to a huge unsigned value, so it is
    // held at 0.
    source.year = static_cast<std::uint32_t>(std::max(date.year(), 0));
    source.month = static_cast<std::uint8_t>(date.month());
    source.day = static_cast<std::uint8_t>(date.day());
    source.hour = static_cast<std::uint8_t>(time.hour());
    source.minute = static_cast<std::uint8_t>(time.minute());
    // Milliseconds become the fraction: 12 s and 345 ms are stored as 12.345.
    source.seconds = time.second() + time.msec() / 1000.0;
    source.file_size = static_cast<std::uint64_t>(std::max<qint64>(info.size(), 0));
    source.reencode = true;
}

SmartObjectSource embedded_probe(SmartObjectSource const& source, SharedBytes bytes)
{
    SmartObjectSource probe = source;
    probe.kind = SmartObjectSourceKind::embedded;
    probe.data = std::move(bytes);
    return probe;
}

void add_linked_smart_object_source(SmartObjectStore& store, SmartObjectSource source)
{
    source.kind = SmartObjectSourceKind::external;
    for (SmartObjectLinkBlock& block : store.blocks) {
        // An opaque block is passed over even when its key matches.
        if (block.key == "lnkE" && !block.opaque) {
            // The block's raw bytes lack the new source, so they are dropped.
            block.raw = nullptr;
            // Moving inside the loop is sound only because the function returns at once.
            block.sources.push_back(std::move(source));
            return;
        }
    }
    SmartObjectLinkBlock block;
    block.key = "lnkE";
    block.sources.push_back(std::move(source));
    store.blocks.push_back(std::move(block));
}

} // namespace velmor::ui
