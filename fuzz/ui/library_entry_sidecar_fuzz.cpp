// The sidecar of a gradient, a pattern or a style as its library reads it from
// the user's folder.
//
// The window layer is not part of the fuzz build; the sidecar reader needs
// only QtCore's JSON, so its source file is compiled in here.
#include "ui/libraries/shared/library_entry_sidecar.cpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    QString id = QStringLiteral("fuzzed");
    QString source_id;
    QString name = id;
    QString folder;
    if (velmor::ui::read_library_entry_sidecar(bytes, id, source_id, name, folder)) {
        // Whatever the file held, the entry keeps an id and a name, and writes
        // back to a sidecar that reads to the same values.
        if (id.isEmpty() || name.isEmpty() || name != name.trimmed() || folder != folder.trimmed()) {
            std::abort();
        }
        QString again_id = QStringLiteral("other");
        QString again_source = QStringLiteral("other");
        QString again_name = QStringLiteral("other");
        QString again_folder = QStringLiteral("other");
        if (!velmor::ui::read_library_entry_sidecar(velmor::ui::library_entry_sidecar_bytes(id, source_id, name, folder),
                again_id, again_source, again_name, again_folder)
            || again_id != id || again_source != source_id || again_name != name || again_folder != folder) {
            std::abort();
        }
    }
    return 0;
}
