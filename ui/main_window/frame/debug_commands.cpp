// Developer commands of the window: the debug screenshot and the stress test.

#include "ui/main_window/main_window.h"

#include "formats/shared/image_bytes.h"
#include "render/screen/document_render.h"
#include "ui/libraries/shared/library_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace velmor::ui {

namespace {

PixelBuffer white_rgba8(int width, int height)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    pixels.clear(255);
    return pixels;
}

int stress_side(StressPreset preset)
{
    switch (preset) {
    case StressPreset::smoke:
        return 256;
    case StressPreset::quick:
        return 512;
    case StressPreset::small:
        return 1024;
    case StressPreset::standard:
        return 2048;
    case StressPreset::huge:
        return 4096;
    }
    return 512;
}

// A document of three layers in different blend modes, so the run exercises
// the compositor rather than a copy.
Document stress_document(int side)
{
    Document document(side, side, PixelFormat::rgba8());
    document.add_pixel_layer("Background", white_rgba8(side, side));
    for (int index = 0; index < 2; ++index) {
        PixelBuffer pixels(side, side, PixelFormat::rgba8());
        for (int y = 0; y < side; ++y) {
            std::uint8_t* row = pixels.row(y).data();
            for (int x = 0; x < side; ++x) {
                row[4 * x + 0] = static_cast<std::uint8_t>((x * (index + 1)) & 255);
                row[4 * x + 1] = static_cast<std::uint8_t>((y * (index + 2)) & 255);
                row[4 * x + 2] = static_cast<std::uint8_t>(((x + y) / (index + 1)) & 255);
                row[4 * x + 3] = static_cast<std::uint8_t>(128 + 64 * index);
            }
        }
        Layer& layer = document.add_pixel_layer(index == 0 ? "Multiply" : "Overlay", pixels);
        layer.set_blend_mode(index == 0 ? BlendMode::multiply : BlendMode::overlay);
    }
    return document;
}

bool write_text_atomically(QString const& path, QString const& text)
{
    return save_file_atomically(path, text.toUtf8());
}

} // namespace

bool MainWindow::save_debug_screenshot(QString const& path, QString const& widget_name, QRect const& rect)
{
    QWidget* target = this;
    if (!widget_name.isEmpty()) {
        target = findChild<QWidget*>(widget_name, Qt::FindChildrenRecursively);
        if (target == nullptr) {
            return false;
        }
    }
    bool const whole = rect.right() < rect.left() || rect.bottom() < rect.top();
    QPixmap const picture = whole ? target->grab() : target->grab(rect);
    // Encoded in memory and written whole, so a failed write never leaves a
    // truncated picture where an older one was.
    try {
        QImage const image = picture.toImage();
        return save_file_atomically(path, formats::encode_image_bytes(image, QFileInfo(path).suffix().toLatin1()));
    } catch (std::runtime_error const&) {
        return false;
    }
}

void MainWindow::start_cli_stress_test(StressTestOptions options)
{
    options.from_command_line = true;
    QTimer::singleShot(0, this, [this, options] {
        bool const succeeded = run_stress_test(options);
        // The run's documents are the test's own: quitting asks nothing.
        for (auto& session : sessions_) {
            session->saved_revision = session->revision;
        }
        QCoreApplication::exit(succeeded ? 0 : 1);
    });
}

// The least run: renders a layered document of the preset's size a few times
// and reports the times; the full scenario and its rating grow here.
bool MainWindow::run_stress_test(StressTestOptions const& options)
{
    try {
        int const side = stress_side(options.preset);
        Document const document = stress_document(side);
        QString report;
        QTextStream out(&report);
        out << "Velmor stress test, preset " << stress_preset_name(options.preset) << ", " << side << " x " << side
            << " pixels, 3 layers\n";
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer timer;
            timer.start();
            QImage const image = qimage_from_document(document, false);
            if (image.isNull()) {
                throw std::runtime_error("The stress document could not be rendered.");
            }
            out << "render " << pass + 1 << ": " << timer.elapsed() << " ms\n";
        }
        out.flush();
        std::fputs(report.toUtf8().constData(), stdout);
        std::fflush(stdout);
        if (!options.report_dir.isEmpty()) {
            QDir const folder(options.report_dir);
            QString const file = folder.filePath(QStringLiteral("stress-%1.txt").arg(stress_preset_name(options.preset)));
            if (!QDir().mkpath(folder.absolutePath()) || !write_text_atomically(file, report)) {
                std::fprintf(stderr, "Could not write the stress test report to %s.\n",
                    QDir::toNativeSeparators(file).toUtf8().constData());
                return false;
            }
        }
        return true;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "The stress test failed: %s\n", error.what());
        return false;
    }
}

} // namespace velmor::ui
