/*
 * Finds plug-in files, has each one classified and enters the candidates in the plug-in host. A
 * path goes through the probe first, whose result supplies both the report line and the
 * descriptor. The id is derived from the file name alone, so the host's lookup by id decides
 * whether a file is new or already known.
 */
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <string>

namespace velmor::ui {

QString bundled_legacy_plugin_folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/test-fixtures/photoshop-plugins");
}

QList<QString> legacy_plugin_files_in_folder(QString const& folder)
{
    QDir const dir(folder);
    // The empty name needs its own test, because QDir reads an empty path as the current working
    // directory, which does exist.
    if (folder.isEmpty() || !dir.exists()) {
        return {};
    }
    QList<QString> paths;
    // QDir matches name filters without regard to case by default, so "BLUR.8BF" is found as well.
    QFileInfoList const entries = dir.entryInfoList(
        {QStringLiteral("*.8bf"), QStringLiteral("*.8bi"), QStringLiteral("*.8li")},
        QDir::Files | QDir::Readable, QDir::Name);
    for (QFileInfo const& entry : entries) {
        paths.append(entry.absoluteFilePath());
    }
    return paths;
}

QString legacy_plugin_kind_word(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("filter");
    case 2:
        return QStringLiteral("file-format");
    case 3:
        return QStringLiteral("automation");
    default:
        return QStringLiteral("unknown");
    }
}

PluginDescriptor legacy_plugin_descriptor(QString const& path, LegacyPluginProbeResult const& probe)
{
    // Only the last extension goes: "soft.blur.8bf" gives "soft.blur". Files that differ only in
    // folder or last extension therefore share one id.
    QString const name = QFileInfo(path).completeBaseName();
    PluginDescriptor descriptor;
    // The host is given two kinds only, so an automation plug-in (3) is entered as a filter.
    descriptor.kind = probe.kind == 2 ? VelmorPluginKindFileFormat : VelmorPluginKindFilter;
    descriptor.id = "legacy.photoshop." + name.toStdString();
    descriptor.display_name = name.toStdString();
    descriptor.path = path.toStdString();
    return descriptor;
}

std::optional<PluginDescriptor> register_legacy_plugin_file(PluginHost& host, QString const& path,
    QList<QString>* report)
{
    // Going through char8_t makes the path constructor read the bytes as UTF-8. A plain char
    // string would be taken in the native narrow encoding, which on Windows can garble non-ASCII
    // names.
    QByteArray const utf8 = path.toUtf8();
    std::filesystem::path const file(std::u8string(reinterpret_cast<char8_t const*>(utf8.constData()),
        static_cast<std::size_t>(utf8.size())));
    LegacyPluginProbeResult const probe = LegacyPhotoshopAdapter().probe(file);
    if (report) {
        // The line is added before the candidate test, so rejected files are reported too. One
        // arg() call with all four values fills the places in a single pass; a "%2" within a file
        // name stays as it is.
        report->append(QCoreApplication::translate("velmor::ui::MainWindow", "%1: %2 (%3, %4)")
                           .arg(QFileInfo(path).fileName(), QString::fromStdString(probe.message),
                               legacy_plugin_kind_word(probe.kind), QString::fromStdString(probe.architecture)));
    }
    if (!probe.candidate) {
        return std::nullopt;
    }
    try {
        PluginDescriptor descriptor = legacy_plugin_descriptor(path, probe);
        // Copied beforehand, because the descriptor is moved from before the second lookup.
        std::string const id = descriptor.id;
        // The first file registered under an id stays: a later one with the same id gets the
        // earlier descriptor back, path included.
        if (!host.find(id)) {
            host.register_plugin(std::move(descriptor));
        }
        if (PluginDescriptor const* found = host.find(id)) {
            return *found;
        }
        return std::nullopt;
    } catch (std::exception const&) {
        // A registry that refuses the id leaves the file without an entry;
        // the scan goes on with the next file.
        return std::nullopt;
    }
}

} // namespace velmor::ui
