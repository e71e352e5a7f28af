// Bringing styles in from Photoshop ASL files and writing them out again.
#include "ui/libraries/styles/style_library.h"

#include "ui/libraries/shared/import_file.h"
#include "ui/libraries/shared/library_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct StyleTransferText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

bool same_blend(std::optional<psd::AslBlendSettings> const& a, std::optional<psd::AslBlendSettings> const& b)
{
    return a == b;
}

} // namespace

QString StyleLibrary::import_asl(QString const& path, QString& error, QList<QString>& warnings)
{
    error.clear();
    warnings.clear();
    QString const file_name = QFileInfo(path).fileName();
    QByteArray bytes;
    switch (read_import_file(path, largest_asl_bytes, bytes)) {
    case ImportFileRead::read:
        break;
    case ImportFileRead::cannot_open: error = StyleTransferText::tr("Could not open \"%1\".").arg(file_name); return {};
    case ImportFileRead::cannot_read: error = StyleTransferText::tr("Could not read \"%1\".").arg(file_name); return {};
    case ImportFileRead::too_large:
        error = StyleTransferText::tr("\"%1\" is too large to import safely.").arg(file_name);
        return {};
    }
    std::string reader_error;
    auto const read = psd::read_asl(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())),
        reader_error, nullptr);
    if (!read) {
        error = StyleTransferText::tr(
            "Could not import styles from \"%1\". The file is not a supported Photoshop ASL file or is "
            "damaged.")
                    .arg(file_name);
        return {};
    }
    for (std::string const& warning : read->warnings) {
        warnings << QString::fromStdString(warning);
    }
    for (std::string const& name : read->styles_with_custom_satin_contours) {
        warnings << StyleTransferText::tr("%1: the custom Satin contour is kept and saved with the style, but "
                                          "Velmor draws the satin with the Linear contour.")
                        .arg(QString::fromStdString(name));
    }
    QString folder = QFileInfo(path).completeBaseName().trimmed();
    if (folder.isEmpty()) {
        folder = StyleTransferText::tr("Imported Styles");
    }

    QString first;
    int added = 0;
    int i = 0;
    for (psd::AslStyle const& style : read->styles) {
        ++i;
        QString name = QString::fromStdString(style.name).trimmed();
        if (name.isEmpty()) {
            name = StyleTransferText::tr("Style %1").arg(i);
        }
        QString const file_id = QString::fromStdString(style.id);
        QString candidate = file_id.isEmpty() ? generate_style_id() : file_id;

        auto same_style = [&](StyleLibraryEntry const& entry) {
            return layer_styles_equal(entry.style, style.style) && same_blend(entry.blend_settings, style.blend);
        };
        StyleLibraryEntry const* present = nullptr;
        if (StyleLibraryEntry const* holder = find_entry_by_style_id(candidate); holder && same_style(*holder)) {
            present = holder;
        }
        if (present == nullptr && !file_id.isEmpty()) {
            for (StyleLibraryEntry const& entry : entries_) {
                if (entry.source_id == file_id && same_style(entry)) {
                    present = &entry;
                    break;
                }
            }
        }
        if (present != nullptr) {
            if (first.isEmpty()) {
                first = present->storage_id;
            }
            continue;
        }
        QString source_id;
        if (find_entry_by_style_id(candidate) != nullptr) {
            candidate = generate_style_id();
            source_id = file_id;
            warnings << StyleTransferText::tr(
                "Style \"%1\" used an id already assigned to a different style; it was imported with a "
                "new id.")
                            .arg(name);
        }
        QString const storage_id
            = add_style_internal(name, style.style, style.blend, read->patterns, folder, candidate, source_id);
        if (storage_id.isEmpty()) {
            warnings << StyleTransferText::tr("Could not save style \"%1\".").arg(name);
            continue;
        }
        ++added;
        if (first.isEmpty()) {
            first = storage_id;
        }
    }
    if (first.isEmpty()) {
        error = StyleTransferText::tr("No styles could be imported from \"%1\".").arg(file_name);
    }
    if (added > 0) {
        sort_entries();
        emit changed();
    }
    return first;
}

bool StyleLibrary::export_asl(QList<QString> const& storage_ids, QString const& path, QString& error) const
{
    error.clear();
    std::vector<psd::AslStyle> styles;
    std::vector<PatternResource> patterns;
    for (QString const& storage_id : storage_ids) {
        StyleLibraryEntry const* entry = find_entry(storage_id);
        if (entry == nullptr) {
            continue;
        }
        styles.push_back({entry->style_id.toStdString(), entry->name.toStdString(), entry->style,
            entry->blend_settings});
        for (PatternResource& pattern : patterns_referenced_by_style(entry->style, patterns_for_entry(storage_id))) {
            bool const known = std::any_of(
                patterns.begin(), patterns.end(), [&](PatternResource const& p) { return p.id == pattern.id; });
            if (!known) {
                patterns.push_back(std::move(pattern));
            }
        }
    }
    if (styles.empty()) {
        error = StyleTransferText::tr("There are no styles to export.");
        return false;
    }
    QString const file_name = QFileInfo(path).fileName();
    psd::Bytes bytes;
    try {
        bytes = psd::write_asl(styles, patterns);
    } catch (std::exception const&) {
        error = StyleTransferText::tr("Could not write \"%1\".").arg(file_name);
        return false;
    }
    if (!save_file_atomically(path, QByteArray(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size())))) {
        error = StyleTransferText::tr("Could not write \"%1\".").arg(file_name);
        return false;
    }
    return true;
}

} // namespace velmor::ui
