#include "ui/libraries/gradients/gradient_library.h"

#include "core/presets/builtin_gradient_presets.h"
#include "formats/psd/presets/grd_file.h"
#include "ui/libraries/gradients/gradient_file_sidecar.h"
#include "ui/libraries/shared/library_entry_sidecar.h"
#include "ui/libraries/shared/library_entry_order.h"
#include "ui/libraries/shared/library_files.h"
#include "ui/shell/dialogs/reason_sentence.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <algorithm>

namespace velmor::ui {
namespace {

constexpr int thumbnail_width = 112;
constexpr int thumbnail_height = 28;

std::string utf8(QString const& text)
{
    return text.toStdString();
}

QString from_utf8(std::string const& text)
{
    return QString::fromUtf8(text.c_str(), qsizetype(text.size()));
}

QByteArray as_bytes(psd::Bytes const& bytes)
{
    return QByteArray(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray encode_gradient_grd(QString const& name, QString const& folder, GradientDefinition const& definition)
{
    psd::GrdGradient const record{utf8(name), utf8(folder), definition};
    return as_bytes(psd::write_grd(std::span<psd::GrdGradient const>(&record, 1)));
}

// Only what the file stores counts, never the definition's own name field.
bool same_gradient_definition(GradientDefinition const& a, GradientDefinition const& b)
{
    return encode_gradient_grd(QStringLiteral("Compare"), QString(), a)
        == encode_gradient_grd(QStringLiteral("Compare"), QString(), b);
}

std::optional<psd::GrdReadResult> read_grd_bytes(QByteArray const& bytes, std::string& error)
{
    return psd::read_grd(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())), error);
}

// Only a file of one gradient that the library's own writer gives back byte
// for byte may be replaced by it: any other holds more than one entry shows.
bool writes_back_exactly(psd::GrdReadResult const& read, QByteArray const& bytes)
{
    if (read.gradients.size() != 1 || !read.warnings.empty()) {
        return false;
    }
    return as_bytes(psd::write_grd(read.gradients)) == bytes;
}

QString kept_gradient_id(QString const& base, int number)
{
    return base + QLatin1Char('/') + QString::number(number);
}

} // namespace

GradientLibrary::GradientLibrary(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/gradients")
                               : std::move(folder))
{
    reload();
}

void GradientLibrary::reload()
{
    entries_.clear();
    load_warnings_.clear();
    kept_files_.clear();
    QDir const dir(folder_);
    if (!dir.exists()) {
        return;
    }
    for (QFileInfo const& file : dir.entryInfoList({QStringLiteral("*.grd")}, QDir::Files, QDir::Name)) {
        QFile grd(file.absoluteFilePath());
        std::string error;
        bool const opened = grd.open(QIODevice::ReadOnly);
        QByteArray const bytes = opened ? grd.readAll() : QByteArray();
        auto const read = opened ? read_grd_bytes(bytes, error) : std::nullopt;
        if (!read || read->gradients.empty()) {
            load_warnings_ << tr("The gradient file \"%1\" could not be read and was skipped.").arg(file.fileName());
            continue;
        }
        if (!writes_back_exactly(*read, bytes)) {
            load_kept_file(file.completeBaseName(), file.fileName(), read->gradients);
            continue;
        }
        psd::GrdGradient const& record = read->gradients.front();
        GradientLibraryEntry entry;
        entry.id = file.completeBaseName();
        entry.name = from_utf8(record.name);
        entry.folder = from_utf8(record.folder);
        entry.definition = record.gradient;
        // A sidecar that does not parse says nothing: the name and group the
        // GRD file carries stand, rather than an emptied folder.
        QFile sidecar(json_path(entry.id));
        if (sidecar.exists()) {
            QString id = entry.id;
            QString source_id;
            bool const read_sidecar = sidecar.open(QIODevice::ReadOnly)
                && read_library_entry_sidecar(sidecar.readAll(), id, source_id, entry.name, entry.folder);
            if (!read_sidecar) {
                load_warnings_ << tr("The settings of the gradient \"%1\" could not be read; it keeps the name and "
                                     "group in its file.")
                                      .arg(file.fileName());
            }
        }
        entry.thumbnail = gradient_thumbnail(entry.definition, thumbnail_width, thumbnail_height);
        entries_.push_back(std::move(entry));
    }
    sort_entries();
}

void GradientLibrary::load_kept_file(QString const& base, QString const& file_name,
    std::vector<psd::GrdGradient> const& gradients)
{
    kept_files_[base] = int(gradients.size());
    std::vector<std::optional<GradientFileMember>> members;
    QFile sidecar(json_path(base));
    if (sidecar.exists()) {
        auto const read = sidecar.open(QIODevice::ReadOnly) ? read_gradient_file_sidecar(sidecar.readAll()) : std::nullopt;
        if (read) {
            members = *read;
        } else {
            load_warnings_ << tr("The settings of the gradients in \"%1\" could not be read; they keep the names and "
                                 "groups in their file.")
                                  .arg(file_name);
        }
    }
    for (std::size_t i = 0; i < gradients.size(); ++i) {
        std::optional<GradientFileMember> const member = i < members.size() ? members[i] : std::nullopt;
        if (member && member->removed) {
            continue;
        }
        GradientLibraryEntry entry;
        entry.id = kept_gradient_id(base, int(i) + 1);
        entry.name = from_utf8(gradients[i].name);
        entry.folder = from_utf8(gradients[i].folder);
        if (member) {
            if (!member->name.isEmpty()) {
                entry.name = member->name;
            }
            entry.folder = member->folder;
        }
        entry.definition = gradients[i].gradient;
        entry.thumbnail = gradient_thumbnail(entry.definition, thumbnail_width, thumbnail_height);
        entries_.push_back(std::move(entry));
    }
}

std::optional<GradientLibrary::KeptGradient> GradientLibrary::kept_gradient(QString const& id) const
{
    qsizetype const slash = id.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return std::nullopt;
    }
    QString const base = id.left(slash);
    auto const file = kept_files_.find(base);
    bool is_number = false;
    int const number = id.mid(slash + 1).toInt(&is_number);
    if (file == kept_files_.end() || !is_number || number < 1 || number > file->second
        || kept_gradient_id(base, number) != id) {
        return std::nullopt;
    }
    return KeptGradient{base, number};
}

// The sidecar says what the list holds of the file now; `changed` stands for
// its own gradient when given.
bool GradientLibrary::write_kept_file_sidecar(QString const& base, GradientLibraryEntry const* changed) const
{
    std::vector<GradientFileMember> members(std::size_t(kept_files_.at(base)), GradientFileMember{true, {}, {}});
    auto const keep = [&](GradientLibraryEntry const& entry) {
        std::optional<KeptGradient> const kept = kept_gradient(entry.id);
        if (kept && kept->base == base) {
            members[std::size_t(kept->number - 1)] = GradientFileMember{false, entry.name, entry.folder};
        }
    };
    for (GradientLibraryEntry const& entry : entries_) {
        keep(entry);
    }
    if (changed != nullptr) {
        keep(*changed);
    }
    return save_file_atomically(json_path(base), gradient_file_sidecar_bytes(members));
}

GradientLibraryEntry const* GradientLibrary::find_entry(QString const& id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](GradientLibraryEntry const& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

GradientLibraryEntry* GradientLibrary::find_mutable(QString const& id)
{
    return const_cast<GradientLibraryEntry*>(find_entry(id));
}

QString GradientLibrary::grd_path(QString const& id) const
{
    return folder_ + QLatin1Char('/') + id + QStringLiteral(".grd");
}

QString GradientLibrary::json_path(QString const& id) const
{
    return folder_ + QLatin1Char('/') + id + QStringLiteral(".json");
}

void GradientLibrary::sort_entries()
{
    std::sort(entries_.begin(), entries_.end(), [](GradientLibraryEntry const& a, GradientLibraryEntry const& b) {
        return library_entry_less(a.folder, a.name, a.id, b.folder, b.name, b.id);
    });
}

bool GradientLibrary::save_entry(GradientLibraryEntry const& entry) const
{
    if (!QDir().mkpath(folder_)) {
        return false;
    }
    // A kept file holds the gradient as it came: only its sidecar changes.
    if (kept_gradient(entry.id)) {
        return write_sidecar(entry);
    }
    if (!save_file_atomically(grd_path(entry.id), encode_gradient_grd(entry.name, entry.folder, entry.definition))) {
        return false;
    }
    return write_sidecar(entry);
}

bool GradientLibrary::write_sidecar(GradientLibraryEntry const& entry) const
{
    if (std::optional<KeptGradient> const kept = kept_gradient(entry.id)) {
        return write_kept_file_sidecar(kept->base, &entry);
    }
    QJsonObject object;
    object.insert(QStringLiteral("name"), entry.name);
    object.insert(QStringLiteral("folder"), entry.folder);
    return save_file_atomically(json_path(entry.id), QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString GradientLibrary::add_gradient(QString const& name, GradientDefinition const& definition, QString const& folder,
    QString const& id)
{
    QString new_id = id;
    if (new_id.isEmpty()) {
        do {
            new_id = new_library_entry_id();
        } while (QFileInfo::exists(grd_path(new_id)) || QFileInfo::exists(json_path(new_id)));
    }
    if (find_entry(new_id) != nullptr) {
        return {};
    }
    // A GRD of this id that is not in the list did not load: it is the user's
    // to mend or delete, and writing the entry would replace it.
    if (QFileInfo::exists(grd_path(new_id))) {
        load_warnings_ << tr("The gradient \"%1\" was not saved: the file \"%2\" holds its id but could not be read, "
                             "and was left as it is.")
                              .arg(name.trimmed(), QFileInfo(grd_path(new_id)).fileName());
        return {};
    }
    GradientLibraryEntry entry;
    entry.id = new_id;
    entry.name = name.trimmed().isEmpty() ? tr("Untitled Gradient") : name.trimmed();
    entry.folder = folder.trimmed();
    entry.definition = definition;
    entry.thumbnail = gradient_thumbnail(definition, thumbnail_width, thumbnail_height);
    if (!save_entry(entry)) {
        // No half entry: a GRD without its sidecar would load at the next
        // start with a name nobody chose.
        QFile::remove(grd_path(new_id));
        return {};
    }
    entries_.push_back(std::move(entry));
    sort_entries();
    emit changed();
    return new_id;
}

QString GradientLibrary::duplicate_gradient(QString const& id)
{
    GradientLibraryEntry const* source = find_entry(id);
    if (source == nullptr) {
        return {};
    }
    GradientLibraryEntry const copy = *source;
    return add_gradient(tr("%1 Copy").arg(copy.name), copy.definition, copy.folder);
}

bool GradientLibrary::rename_gradient(QString const& id, QString const& name)
{
    GradientLibraryEntry* entry = find_mutable(id);
    QString const trimmed = name.trimmed();
    if (entry == nullptr || trimmed.isEmpty()) {
        return false;
    }
    QString const previous = entry->name;
    entry->name = trimmed;
    if (!save_entry(*entry)) {
        entry->name = previous;
        return false;
    }
    sort_entries();
    emit changed();
    return true;
}

bool GradientLibrary::set_gradient_folder(QString const& id, QString const& folder)
{
    GradientLibraryEntry* entry = find_mutable(id);
    if (entry == nullptr) {
        return false;
    }
    QString const previous = entry->folder;
    entry->folder = folder.trimmed();
    if (!save_entry(*entry)) {
        entry->folder = previous;
        return false;
    }
    sort_entries();
    emit changed();
    return true;
}

bool GradientLibrary::remove_internal(QString const& id)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](GradientLibraryEntry const& e) { return e.id == id; });
    if (it == entries_.end()) {
        return false;
    }
    if (std::optional<KeptGradient> const kept = kept_gradient(id)) {
        entries_.erase(it);
        bool const others_left = std::any_of(entries_.begin(), entries_.end(), [&](GradientLibraryEntry const& e) {
            std::optional<KeptGradient> const other = kept_gradient(e.id);
            return other && other->base == kept->base;
        });
        if (others_left) {
            // Should this fail, the gradient is back at the next reload, as
            // with a file that could not be deleted.
            write_kept_file_sidecar(kept->base, nullptr);
        } else {
            QFile::remove(grd_path(kept->base));
            QFile::remove(json_path(kept->base));
            kept_files_.erase(kept->base);
        }
        return true;
    }
    QFile::remove(grd_path(id));
    QFile::remove(json_path(id));
    entries_.erase(it);
    return true;
}

bool GradientLibrary::remove_gradient(QString const& id)
{
    if (!remove_internal(id)) {
        return false;
    }
    emit changed();
    return true;
}

int GradientLibrary::remove_gradients(QList<QString> const& ids)
{
    int removed = 0;
    for (QString const& id : ids) {
        removed += remove_internal(id) ? 1 : 0;
    }
    if (removed > 0) {
        emit changed();
    }
    return removed;
}

QString GradientLibrary::import_grd(QString const& path, QString& error, QList<QString>& warnings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = tr("Could not read the GRD file.");
        return {};
    }
    std::string reader_error;
    auto const read = read_grd_bytes(file.readAll(), reader_error);
    if (!read) {
        error = tr("Could not import gradients from \"%1\".").arg(QFileInfo(path).fileName()) + QLatin1Char(' ')
            + reason_sentence(from_utf8(reader_error));
        return {};
    }
    for (std::string const& warning : read->warnings) {
        warnings << from_utf8(warning);
    }
    QString const file_folder = QFileInfo(path).completeBaseName();
    QString first;
    for (psd::GrdGradient const& record : read->gradients) {
        QString const name = from_utf8(record.name);
        QString const folder = record.folder.empty() ? file_folder : from_utf8(record.folder);
        QString id;
        for (GradientLibraryEntry const& entry : entries_) {
            if (entry.name == name && same_gradient_definition(entry.definition, record.gradient)) {
                id = entry.id;
                break;
            }
        }
        if (id.isEmpty()) {
            id = add_gradient(name, record.gradient, folder);
        }
        if (first.isEmpty()) {
            first = id;
        }
    }
    error.clear();
    if (first.isEmpty()) {
        error = tr("Could not save the imported gradients.");
    }
    return first;
}

bool GradientLibrary::export_grd(QList<QString> const& ids, QString const& path, QString& error) const
{
    std::vector<psd::GrdGradient> records;
    for (QString const& id : ids) {
        if (GradientLibraryEntry const* entry = find_entry(id)) {
            records.push_back(psd::GrdGradient{utf8(entry->name), utf8(entry->folder), entry->definition});
        }
    }
    if (records.empty()) {
        error = tr("Select at least one gradient to export.");
        return false;
    }
    if (!save_file_atomically(path, as_bytes(psd::write_grd(records)))) {
        error = tr("Could not write the GRD file.");
        return false;
    }
    error.clear();
    return true;
}

int GradientLibrary::restore_default_gradients(int version)
{
    int added = 0;
    for (BuiltinGradientPreset const& preset : builtin_gradient_presets()) {
        QString const id = QString::fromLatin1(preset.id);
        if (preset.version <= version || find_entry(id) != nullptr) {
            continue;
        }
        if (!add_gradient(QString::fromLatin1(preset.name), preset.gradient, QString::fromLatin1(preset.category), id)
                 .isEmpty()) {
            ++added;
        }
    }
    return added;
}

int GradientLibrary::reset_default_gradients_to_factory()
{
    int reset = 0;
    for (BuiltinGradientPreset const& preset : builtin_gradient_presets()) {
        GradientLibraryEntry* entry = find_mutable(QString::fromLatin1(preset.id));
        if (entry == nullptr) {
            continue;
        }
        QString const name = QString::fromLatin1(preset.name);
        QString const folder = QString::fromLatin1(preset.category);
        if (entry->name == name && entry->folder == folder && same_gradient_definition(entry->definition, preset.gradient)) {
            continue;
        }
        entry->name = name;
        entry->folder = folder;
        entry->definition = preset.gradient;
        entry->thumbnail = gradient_thumbnail(entry->definition, thumbnail_width, thumbnail_height);
        if (save_entry(*entry)) {
            ++reset;
        }
    }
    if (reset > 0) {
        sort_entries();
        emit changed();
    }
    return reset;
}

bool GradientLibrary::has_all_default_gradients_introduced_after(int version) const
{
    return std::all_of(builtin_gradient_presets().begin(), builtin_gradient_presets().end(),
        [&](BuiltinGradientPreset const& preset) {
            return preset.version <= version || find_entry(QString::fromLatin1(preset.id)) != nullptr;
        });
}

bool GradientLibrary::default_gradients_match_factory() const
{
    return std::all_of(builtin_gradient_presets().begin(), builtin_gradient_presets().end(),
        [&](BuiltinGradientPreset const& preset) {
            GradientLibraryEntry const* entry = find_entry(QString::fromLatin1(preset.id));
            return entry != nullptr && entry->name == QLatin1String(preset.name)
                && entry->folder == QLatin1String(preset.category)
                && same_gradient_definition(entry->definition, preset.gradient);
        });
}

} // namespace velmor::ui
