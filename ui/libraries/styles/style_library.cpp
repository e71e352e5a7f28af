#include "ui/libraries/styles/style_library.h"

#include "core/model/pattern_store.h"
#include "formats/psd/layer_styles/layer_style_writer.h"
#include "ui/libraries/patterns/pattern_library_entry.h"
#include "ui/libraries/shared/library_entry_order.h"
#include "ui/libraries/shared/library_entry_sidecar.h"
#include "ui/libraries/shared/library_files.h"
#include "ui/shell/settings/app_settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include <algorithm>
#include <exception>

namespace velmor::ui {
namespace {

bool entry_less(StyleLibraryEntry const& a, StyleLibraryEntry const& b)
{
    return library_entry_less(a.folder, a.name, a.storage_id, b.folder, b.name, b.storage_id);
}

QString untitled_style_name()
{
    return QCoreApplication::translate("QObject", "Untitled Style");
}

} // namespace

std::vector<PatternResource> patterns_referenced_by_style(LayerStyle const& style,
    std::span<PatternResource const> available)
{
    std::vector<std::string> ids;
    collect_referenced_pattern_ids(style, ids);
    std::vector<PatternResource> result;
    for (std::string const& id : ids) {
        auto it = std::find_if(
            available.begin(), available.end(), [&](PatternResource const& pattern) { return pattern.id == id; });
        if (it != available.end()) {
            result.push_back(*it);
        } else if (std::optional<PatternResource> bundled = bundled_pattern_resource(id)) {
            result.push_back(std::move(*bundled));
        }
    }
    return result;
}

bool layer_styles_equal(LayerStyle const& a, LayerStyle const& b)
{
    try {
        return psd::photoshop_lfx2_layer_style_payload(a) == psd::photoshop_lfx2_layer_style_payload(b);
    } catch (std::exception const&) {
        return false;
    }
}

StyleLibrary::StyleLibrary(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/styles")
                               : std::move(folder))
{
    reload();
}

void StyleLibrary::reload()
{
    entries_.clear();
    pattern_cache_.clear();
    load_warnings_.clear();
    QDir const dir(folder_);
    if (!dir.exists()) {
        return;
    }
    for (QFileInfo const& file : dir.entryInfoList({QStringLiteral("*.asl")}, QDir::Files, QDir::Name)) {
        QString const storage_id = file.completeBaseName();
        std::optional<psd::AslReadResult> const read = read_entry_asl(storage_id);
        if (!read || read->styles.empty()) {
            load_warnings_ << QCoreApplication::translate("QObject",
                "The style file \"%1\" could not be read and was skipped.")
                                  .arg(file.fileName());
            continue;
        }
        psd::AslStyle const& first = read->styles.front();
        StyleLibraryEntry entry;
        entry.storage_id = storage_id;
        entry.style_id = QString::fromStdString(first.id);
        entry.name = QString::fromStdString(first.name);
        entry.style = first.style;
        entry.blend_settings = first.blend;
        QFile sidecar(json_path(storage_id));
        if (sidecar.exists()) {
            bool const read_sidecar = sidecar.open(QIODevice::ReadOnly) && read_library_entry_sidecar(sidecar.readAll(),
                                              entry.style_id, entry.source_id, entry.name, entry.folder);
            if (!read_sidecar) {
                load_warnings_ << QCoreApplication::translate("QObject",
                    "The settings of the style \"%1\" could not be read; it keeps the name in its file.")
                                      .arg(file.fileName());
            }
        }
        if (entry.style_id.isEmpty() || find_entry_by_style_id(entry.style_id) != nullptr) {
            load_warnings_ << QCoreApplication::translate("QObject",
                "The style \"%1\" repeats the id of another style and was skipped.")
                                  .arg(file.fileName());
            continue;
        }
        entry.name = entry.name.trimmed();
        if (entry.name.isEmpty()) {
            entry.name = untitled_style_name();
        }
        QFileInfo const png(thumbnail_path(storage_id));
        if (png.exists() && png.lastModified() >= file.lastModified()) {
            QImageReader reader(png.absoluteFilePath());
            QImage const image = reader.read();
            if (!image.isNull()) {
                entry.thumbnail = QPixmap::fromImage(image);
            }
        }
        if (entry.thumbnail.isNull()) {
            refresh_thumbnail(entry, read->patterns, true);
        }
        entries_.push_back(std::move(entry));
    }
    sort_entries();
}

StyleLibraryEntry const* StyleLibrary::find_entry(QString const& storage_id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
        [&](StyleLibraryEntry const& e) { return e.storage_id == storage_id; });
    return it == entries_.end() ? nullptr : &*it;
}

StyleLibraryEntry const* StyleLibrary::find_entry_by_style_id(QString const& style_id) const
{
    auto it = std::find_if(
        entries_.begin(), entries_.end(), [&](StyleLibraryEntry const& e) { return e.style_id == style_id; });
    return it == entries_.end() ? nullptr : &*it;
}

StyleLibraryEntry* StyleLibrary::find_mutable(QString const& storage_id)
{
    return const_cast<StyleLibraryEntry*>(find_entry(storage_id));
}

QString StyleLibrary::asl_path(QString const& storage_id) const
{
    return folder_ + QLatin1Char('/') + storage_id + QStringLiteral(".asl");
}

QString StyleLibrary::json_path(QString const& storage_id) const
{
    return folder_ + QLatin1Char('/') + storage_id + QStringLiteral(".json");
}

QString StyleLibrary::thumbnail_path(QString const& storage_id) const
{
    return folder_ + QLatin1Char('/') + storage_id + QStringLiteral(".png");
}

QList<QString> StyleLibrary::folders() const
{
    QList<QString> result;
    for (StyleLibraryEntry const& entry : entries_) {
        if (!entry.folder.isEmpty() && !result.contains(entry.folder)) {
            result << entry.folder;
        }
    }
    return result;
}

void StyleLibrary::sort_entries()
{
    std::sort(entries_.begin(), entries_.end(), entry_less);
}

std::optional<psd::AslReadResult> StyleLibrary::read_entry_asl(QString const& storage_id) const
{
    QFile file(asl_path(storage_id));
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest_asl_bytes) {
        return std::nullopt;
    }
    QByteArray const bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    std::string error;
    return psd::read_asl(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())), error,
        nullptr);
}

std::vector<PatternResource> StyleLibrary::patterns_for_entry(QString const& storage_id) const
{
    for (auto const& [id, patterns] : pattern_cache_) {
        if (id == storage_id) {
            return patterns;
        }
    }
    if (find_entry(storage_id) == nullptr) {
        return {};
    }
    std::optional<psd::AslReadResult> read = read_entry_asl(storage_id);
    std::vector<PatternResource> patterns = read ? std::move(read->patterns) : std::vector<PatternResource>();
    if (pattern_cache_.size() >= pattern_cache_count) {
        pattern_cache_.erase(pattern_cache_.begin());
    }
    pattern_cache_.emplace_back(storage_id, patterns);
    return patterns;
}

void StyleLibrary::invalidate_cached_patterns(QString const& storage_id) const
{
    std::erase_if(pattern_cache_, [&](auto const& record) { return record.first == storage_id; });
}

void StyleLibrary::refresh_thumbnail(StyleLibraryEntry& entry, std::span<PatternResource const> patterns,
    bool save) const
{
    entry.thumbnail = render_style_preview(entry.style, entry.blend_settings, patterns, thumbnail_size);
    if (save && !entry.thumbnail.isNull()) {
        // A preview is a cache: a failed write is noticed at the next load.
        save_png_atomically(thumbnail_path(entry.storage_id), entry.thumbnail.toImage());
    }
}

bool StyleLibrary::write_sidecar(StyleLibraryEntry const& entry) const
{
    return save_file_atomically(json_path(entry.storage_id),
        library_entry_sidecar_bytes(entry.style_id, entry.source_id, entry.name, entry.folder));
}

bool StyleLibrary::write_entry_asl(StyleLibraryEntry const& entry, std::span<PatternResource const> available) const
{
    psd::AslStyle const record{entry.style_id.toStdString(), entry.name.toStdString(), entry.style,
        entry.blend_settings};
    std::vector<PatternResource> const patterns = patterns_referenced_by_style(entry.style, available);
    psd::Bytes bytes;
    try {
        bytes = psd::write_asl(std::span<psd::AslStyle const>(&record, 1), patterns);
    } catch (std::exception const&) {
        // The descriptor writer refuses some values by throwing; to the
        // library that is a file it could not write.
        return false;
    }
    return save_file_atomically(
        asl_path(entry.storage_id), QByteArray(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size())));
}

QString StyleLibrary::generate_style_id() const
{
    QString id;
    do {
        id = QString::fromStdString(generate_pattern_uuid());
    } while (find_entry_by_style_id(id) != nullptr);
    return id;
}

QString StyleLibrary::new_storage_id() const
{
    QString id;
    do {
        id = new_library_entry_id();
    } while (QFileInfo::exists(asl_path(id)) || QFileInfo::exists(json_path(id)));
    return id;
}

QString StyleLibrary::add_style_internal(QString const& name, LayerStyle const& style,
    std::optional<psd::AslBlendSettings> const& blend, std::span<PatternResource const> patterns,
    QString const& folder, QString const& style_id, QString const& source_id)
{
    if (!style_id.isEmpty() && find_entry_by_style_id(style_id) != nullptr) {
        return {};
    }
    if (!QDir().mkpath(folder_)) {
        return {};
    }
    StyleLibraryEntry entry;
    entry.storage_id = new_storage_id();
    entry.style_id = style_id.isEmpty() ? generate_style_id() : style_id;
    entry.source_id = source_id;
    entry.name = name.trimmed().isEmpty() ? untitled_style_name() : name.trimmed();
    entry.folder = folder.trimmed();
    entry.style = style;
    entry.blend_settings = blend;
    if (!write_sidecar(entry)) {
        return {};
    }
    if (!write_entry_asl(entry, patterns)) {
        QFile::remove(json_path(entry.storage_id));
        return {};
    }
    refresh_thumbnail(entry, patterns_referenced_by_style(style, patterns), true);
    QString const storage_id = entry.storage_id;
    entries_.push_back(std::move(entry));
    return storage_id;
}

QString StyleLibrary::add_style(QString const& name, LayerStyle const& style,
    std::optional<psd::AslBlendSettings> const& blend, std::span<PatternResource const> patterns,
    QString const& folder, QString const& style_id)
{
    QString const storage_id = add_style_internal(name, style, blend, patterns, folder, style_id, QString());
    if (!storage_id.isEmpty()) {
        sort_entries();
        emit changed();
    }
    return storage_id;
}

QString StyleLibrary::duplicate_style(QString const& storage_id)
{
    StyleLibraryEntry const* entry = find_entry(storage_id);
    if (entry == nullptr) {
        return {};
    }
    StyleLibraryEntry const source = *entry;
    std::vector<PatternResource> const patterns = patterns_for_entry(storage_id);
    QString const copy = add_style_internal(
        QCoreApplication::translate("QObject", "%1 Copy").arg(style_library_entry_display_name(source)), source.style,
        source.blend_settings, patterns, source.folder, QString(), QString());
    if (!copy.isEmpty()) {
        sort_entries();
        emit changed();
    }
    return copy;
}

bool StyleLibrary::replace_sidecar(StyleLibraryEntry const& copy)
{
    if (!write_sidecar(copy)) {
        return false;
    }
    *find_mutable(copy.storage_id) = copy;
    sort_entries();
    emit changed();
    return true;
}

bool StyleLibrary::rename_style(QString const& storage_id, QString const& name)
{
    StyleLibraryEntry const* entry = find_entry(storage_id);
    QString const trimmed = name.trimmed();
    if (entry == nullptr || trimmed.isEmpty()) {
        return false;
    }
    if (trimmed == entry->name) {
        return true;
    }
    StyleLibraryEntry copy = *entry;
    copy.name = trimmed;
    return replace_sidecar(copy);
}

bool StyleLibrary::set_style_folder(QString const& storage_id, QString const& folder)
{
    StyleLibraryEntry const* entry = find_entry(storage_id);
    if (entry == nullptr) {
        return false;
    }
    QString const trimmed = folder.trimmed();
    if (trimmed == entry->folder) {
        return true;
    }
    StyleLibraryEntry copy = *entry;
    copy.folder = trimmed;
    return replace_sidecar(copy);
}

bool StyleLibrary::remove_style_internal(QString const& storage_id)
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
        [&](StyleLibraryEntry const& e) { return e.storage_id == storage_id; });
    if (it == entries_.end()) {
        return false;
    }
    QString const asl = asl_path(storage_id);
    if (QFileInfo::exists(asl) && !QFile::remove(asl) && QFileInfo::exists(asl)) {
        return false;
    }
    QFile::remove(json_path(storage_id));
    QFile::remove(thumbnail_path(storage_id));
    invalidate_cached_patterns(storage_id);
    entries_.erase(it);
    return true;
}

bool StyleLibrary::remove_style(QString const& storage_id)
{
    if (!remove_style_internal(storage_id)) {
        return false;
    }
    emit changed();
    return true;
}

int StyleLibrary::remove_styles(QList<QString> const& storage_ids)
{
    int removed = 0;
    for (QString const& id : storage_ids) {
        removed += remove_style_internal(id) ? 1 : 0;
    }
    if (removed > 0) {
        emit changed();
    }
    return removed;
}

} // namespace velmor::ui
