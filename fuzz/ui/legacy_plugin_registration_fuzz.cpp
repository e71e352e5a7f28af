// A file the user picks in the plug-in scan, under a name and contents the
// user does not control: the registration must classify it without loading
// it, give it at most one registry entry however often it is scanned, and
// only ever register a candidate under "legacy.photoshop." plus its name.
//
// The window layer is not part of the fuzz build; registration needs only the
// probe, the registry and QtCore, so their source files are compiled in here.
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_registration.cpp"
#include "ui/shell/plugins/legacy_plugin_probe.cpp"
#include "ui/shell/plugins/plugin_host.cpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "legacy_plugin_registration_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    static QTemporaryDir folder;

    // The first byte picks the extension, the next up to 32 bytes (a line
    // feed ends them early) the file's base name, the rest is the contents.
    if (size == 0) {
        return 0;
    }
    static char const* const extensions[] = {".8bf", ".8bi", ".8li", ".8BF", ".txt"};
    char const* extension = extensions[data[0] % 5];
    std::size_t position = 1;
    QByteArray base;
    while (position < size && base.size() < 32 && data[position] != '\n') {
        char const c = static_cast<char>(data[position++]);
        // A file name holds no separator or NUL; anything else is fair.
        base.append(c == '/' || c == '\0' ? '_' : c);
    }
    QString const file_name = QString::fromUtf8(base) + QString::fromLatin1(extension);
    QString const path = QDir(folder.path()).filePath(file_name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0; // a name the file system refuses (".", "..") is no input
    }
    file.write(reinterpret_cast<char const*>(data + position), static_cast<qint64>(size - position));
    file.close();

    velmor::PluginHost host;
    QList<QString> report;
    std::optional<velmor::PluginDescriptor> const first = velmor::ui::register_legacy_plugin_file(host, path, &report);
    std::optional<velmor::PluginDescriptor> const again = velmor::ui::register_legacy_plugin_file(host, path, &report);
    if (report.size() != 2 || host.plugins().size() > 1 || first.has_value() != again.has_value()) {
        std::abort();
    }
    if (first && (first->id.rfind("legacy.photoshop.", 0) != 0 || host.plugins().size() != 1
                     || first->path != path.toStdString())) {
        std::abort();
    }
    QFile::remove(path);
    return 0;
}
