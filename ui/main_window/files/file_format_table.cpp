#include "ui/main_window/files/file_format_table.h"

#include "formats/heif/heif_recognition.h"
#include "formats/raw/develop_session.h"
#include "formats/registry/builtin_formats.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmor::ui {

namespace {

QStringList from_strings(std::vector<std::string> const& values)
{
    QStringList out;
    for (std::string const& value : values) {
        out << QString::fromStdString(value);
    }
    return out;
}

std::vector<FileFormatEntry> build_table()
{
    // The names are marked for translation here and translated where shown.
    std::vector<FileFormatEntry> rows{
        {QT_TRANSLATE_NOOP("QObject", "Photoshop Document"), {"psd", "psb"}, {"psd", "psb"}, true, false},
        {QT_TRANSLATE_NOOP("QObject", "PNG Image"), {"png"}, {"png"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "JPEG Image"), {"jpg", "jpeg"}, {"jpg", "jpeg"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Bitmap Image"), {"bmp"}, {"bmp"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "TIFF Image"), {"tif", "tiff"}, {"tif", "tiff"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "WebP Image"), {"webp"}, {"webp"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "GIF Image"), {"gif"}, {"gif"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Aseprite Image"), {"aseprite", "ase"}, {"aseprite"}, true, false},
        {QT_TRANSLATE_NOOP("QObject", "Targa Image"), {"tga"}, {"tga"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Windows Icon"), {"ico"}, {"ico"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Windows Cursor"), {"cur"}, {"cur"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "PCX Image"), {"pcx"}, {"pcx"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Amiga IFF Image"), {"lbm", "iff", "bbm"}, {"lbm", "iff"}, true, true},
        {QT_TRANSLATE_NOOP("QObject", "Camera Raw Image"), from_strings(raw::camera_raw_extensions()), {}, false,
            false},
        {QT_TRANSLATE_NOOP("QObject", "HEIF Image"), from_strings(heif::heif_extensions()), {}, false, false},
    };
    return rows;
}

QString joined_filters(bool (*wanted)(FileFormatEntry const&))
{
    QStringList filters;
    for (FileFormatEntry const& entry : file_format_table()) {
        if (wanted(entry) && !entry.save_extensions.isEmpty()) {
            filters << file_format_filter(entry);
        }
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

std::vector<FileFormatEntry> const& file_format_table()
{
    static std::vector<FileFormatEntry> const table = build_table();
    return table;
}

QString extension_patterns(QStringList const& extensions)
{
    QStringList patterns;
    for (QString const& extension : extensions) {
        patterns << QStringLiteral("*.") + extension;
    }
    return patterns.join(QLatin1Char(' '));
}

QString file_format_filter(FileFormatEntry const& entry)
{
    if (entry.save_extensions.isEmpty()) {
        return {};
    }
    return QStringLiteral("%1 (%2)").arg(
        QCoreApplication::translate("QObject", entry.name), extension_patterns(entry.save_extensions));
}

QString save_as_filters()
{
    return joined_filters([](FileFormatEntry const& entry) { return entry.saveable; });
}

QString flat_export_filters()
{
    return joined_filters([](FileFormatEntry const& entry) { return entry.flat_exportable; });
}

QString save_filter_for_extension(QString const& extension)
{
    if (extension.isEmpty()) {
        return {};
    }
    for (FileFormatEntry const& entry : file_format_table()) {
        if (entry.saveable && !entry.save_extensions.isEmpty()
            && (entry.save_extensions.contains(extension) || entry.open_extensions.contains(extension))) {
            return file_format_filter(entry);
        }
    }
    return {};
}

QString path_with_filter_extension(QString const& path, QString const& selected_filter)
{
    if (!QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    for (FileFormatEntry const& entry : file_format_table()) {
        for (QString const& extension : entry.save_extensions) {
            if (selected_filter.contains(QStringLiteral("*.") + extension)) {
                return path + QLatin1Char('.') + entry.save_extensions.first();
            }
        }
    }
    return path + QStringLiteral(".psd");
}

QString lower_suffix(QString const& path)
{
    return QFileInfo(path).suffix().toLower();
}

bool extension_is_read_only_format(QString const& extension)
{
    if (extension.isEmpty()) {
        return false;
    }
    FormatHandler const* handler = builtin_format_registry().find_by_extension(extension.toStdString());
    return handler != nullptr && !handler->write;
}

bool extension_keeps_layers(QString const& extension)
{
    static QStringList const layered{
        QStringLiteral("psd"), QStringLiteral("psb"), QStringLiteral("aseprite"), QStringLiteral("ase"),
        QStringLiteral("ico"), QStringLiteral("cur")};
    return layered.contains(extension);
}

bool is_known_image_extension(QString const& extension)
{
    if (extension == QLatin1String("psd") || extension == QLatin1String("psb")) {
        return false;
    }
    for (FileFormatEntry const& entry : file_format_table()) {
        if (entry.open_extensions.contains(extension)) {
            return true;
        }
    }
    return false;
}

QStringList open_extension_sequence()
{
    QStringList all;
    for (FileFormatEntry const& entry : file_format_table()) {
        all << entry.open_extensions;
    }
    return all;
}

QString open_file_dialog_filter()
{
    QStringList const all = open_extension_sequence();
    QStringList images;
    for (QString const& extension : all) {
        if (extension != QLatin1String("psd") && extension != QLatin1String("psb")) {
            images << extension;
        }
    }
    return QStringLiteral("%1 (%2);;%3 (*.psd *.psb);;%4 (%5);;%6")
        .arg(QCoreApplication::translate("velmor::ui::MainWindow", "Supported Files"), extension_patterns(all),
            QCoreApplication::translate("velmor::ui::MainWindow", "Photoshop Documents"),
            QCoreApplication::translate("velmor::ui::MainWindow", "Images"), extension_patterns(images),
            QCoreApplication::translate("velmor::ui::MainWindow", "All Files (*.*)"));
}

QString initial_open_directory()
{
    QString const stored = app_settings().value(QStringLiteral("lastOpenDirectory")).toString();
    if (!stored.isEmpty()) {
        QFileInfo const folder(stored);
        if (folder.isDir()) {
            return folder.absoluteFilePath();
        }
    }
    return default_file_dialog_directory();
}

} // namespace velmor::ui
