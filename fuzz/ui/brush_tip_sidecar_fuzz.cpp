// A brush tip's sidecar as the tip library reads it from the user's folder.
//
// The window layer is not part of the fuzz build; the sidecar reader needs
// only QtCore's JSON, so its two source files are compiled in here.
#include "ui/libraries/brushes/brush_dynamics_json.cpp"
#include "ui/libraries/brushes/brush_tip_sidecar.cpp"

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// An entry holds its thumbnail pixmap, which needs a GUI application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    velmor::ui::BrushTipEntry entry;
    entry.id = QStringLiteral("fuzzed");
    if (velmor::ui::read_brush_tip_sidecar(bytes, entry)) {
        // Whatever the file held, the entry is in range and writes back to a
        // sidecar that reads to the same settings.
        if (!(entry.spacing >= 0.01 && entry.spacing <= 10.0) || !(entry.base_roundness >= 1.0)
            || entry.base_roundness > 100.0 || !(entry.base_angle_degrees >= -180.0)
            || entry.base_angle_degrees > 360.0 || entry.dynamics.count < 1 || entry.dynamics.count > 16) {
            std::abort();
        }
        velmor::ui::BrushTipEntry again;
        again.id = entry.id;
        if (!velmor::ui::read_brush_tip_sidecar(velmor::ui::brush_tip_sidecar_bytes(entry), again)
            || !velmor::ui::brush_dynamics_settings_equal(again.dynamics, entry.dynamics) || again.name != entry.name
            || again.folder != entry.folder) {
            std::abort();
        }
    }
    return 0;
}
