// Every writer of the program under a full disk: the write runs in a forked
// child whose file-size limit cuts it off, the way a filling disk does, and
// the old file must come through whole.

#include "formats/palette/palette_files.h"
#include "formats/psd/presets/acv_file.h"
#include "formats/shared/qt_paths.h"
#include "tests/support/qt_test_application.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/main_window/files/document_writing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document full_disk_noise_document(int side, int layers)
{
    std::mt19937 random(7);
    Document document(side, side, PixelFormat::rgba8());
    for (int i = 0; i < layers; ++i) {
        PixelBuffer pixels(side, side, PixelFormat::rgba8());
        for (std::uint8_t& byte : pixels.data()) {
            byte = static_cast<std::uint8_t>(random());
        }
        document.add_pixel_layer("Layer " + std::to_string(i + 1), pixels);
    }
    return document;
}

QByteArray full_disk_file_bytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void full_disk_put_bytes(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the caller is told: the exception's sentence, a library's error text,
// "false" for a library call that answers with a flag; empty on success.
using FullDiskOutcome = std::function<std::string(QString const& path)>;

FullDiskOutcome thrown_sentence(std::function<void(QString const&)> write)
{
    return [write](QString const& path) -> std::string {
        try {
            write(path);
            return {};
        } catch (std::exception const& error) {
            return error.what();
        }
    };
}

// Runs the write in a child whose files may grow to `limit` bytes at most; a
// write past it fails with EFBIG instead of killing the child.
std::string outcome_under_file_size_limit(FullDiskOutcome const& write, QString const& path, rlim_t limit)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return "no pipe";
    }
    pid_t const child = fork();
    if (child == 0) {
        close(channel[0]);
        // Only a guard against a hang: the child never outlives a minute.
        alarm(60);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit const cut{limit, limit};
        std::string const outcome = setrlimit(RLIMIT_FSIZE, &cut) == 0 ? write(path) : "no limit";
        ssize_t const sent = ::write(channel[1], outcome.data(), outcome.size());
        _exit(sent == ssize_t(outcome.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string outcome;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, std::size_t(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child died";
    }
    return outcome;
}

struct FullDiskWriter {
    char const* file_name;
    std::string sentence;
    FullDiskOutcome write;
};

TEST(FullDiskSave, EveryWriterKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    test::test_application();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    Document const tiny = full_disk_noise_document(1, 1);
    Document const flat = full_disk_noise_document(40, 1);
    Document const layered = full_disk_noise_document(40, 2);
    auto document_writer = [](Document const& document, char const* extension) {
        return thrown_sentence([picture = &document, extension](QString const& path) {
            write_document_file(*picture, path, QString::fromLatin1(extension), {});
        });
    };
    std::vector<RgbColor> palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(RgbColor{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
    }
    CurvesAdjustment curves;
    curves.rgb = {{0, 10}, {64, 80}, {128, 120}, {192, 210}, {255, 250}};

    // The gradients live in a library of their own; only the export's target
    // sits in the writer's folder.
    QTemporaryDir library_folder;
    GradientLibrary gradients(library_folder.path());
    QList<QString> gradient_ids;
    for (int i = 0; i < 4; ++i) {
        GradientDefinition definition;
        definition.color_stops = {StyleGradientColorStop{}, StyleGradientColorStop{}};
        definition.color_stops[0].color = {std::uint8_t(40 * i), 0, 0};
        definition.color_stops[1].color = {0, 0, 255};
        definition.color_stops[1].location = 1.0f;
        definition.opacity_stops = {GradientAlphaStop{0.0f, 1.0f}, GradientAlphaStop{1.0f, 1.0f}};
        gradient_ids << gradients.add_gradient(QStringLiteral("Gradient %1").arg(i), definition, "Tests");
    }
    ASSERT_FALSE(gradient_ids.contains(QString()));
    GradientLibraryEntry sidecar_entry = gradients.entries().front();
    sidecar_entry.name = QString(1200, QLatin1Char('n'));

    std::vector<FullDiskWriter> const writers{
        // The smallest save known to have been cut: the toolkit's buffer
        // held all of it until the commit.
        {"tiny.bmp", "Could not write BMP file", document_writer(tiny, "bmp")},
        {"image.bmp", "Could not write BMP file", document_writer(flat, "bmp")},
        {"image.tga", "Could not write TGA file", document_writer(flat, "tga")},
        {"image.pcx", "Could not write PCX file", document_writer(flat, "pcx")},
        {"image.lbm", "Could not write IFF ILBM file", document_writer(flat, "lbm")},
        {"image.ico", "Could not write ICO file", document_writer(flat, "ico")},
        {"image.gif", "Could not write GIF file", document_writer(flat, "gif")},
        {"image.aseprite", "Could not write Aseprite file", document_writer(layered, "aseprite")},
        {"image.psd", "Could not write PSD file", document_writer(layered, "psd")},
        {"image.psb", "Could not write PSD file", document_writer(layered, "psb")},
        {"flat.png", "Could not write PNG file",
            thrown_sentence([&](QString const& path) { write_flat_export_file(layered, path, "png", {}); })},
        {"curves.acv", "Could not write Curves preset",
            thrown_sentence([&](QString const& path) { acv::write_file(formats::filesystem_path_from_utf8(path), curves); })},
        {"colors.gpl", "Could not write palette file", thrown_sentence([&](QString const& path) {
             palette_io::write_palette_file(formats::filesystem_path_from_utf8(path), palette,
                 palette_io::PaletteFileFormat::gimp, "Colors");
         })},
        {"gradients.grd", "Could not write the GRD file.",
            [&](QString const& path) {
                QString error;
                return gradients.export_grd(gradient_ids, path, error) ? std::string() : error.toStdString();
            }},
        // A sidecar goes beside its entry's own file, named by the entry.
        {"sidecar", "false",
            [&](QString const& path) {
                GradientLibrary beside(QFileInfo(path).absolutePath());
                GradientLibraryEntry entry = sidecar_entry;
                entry.id = QFileInfo(path).completeBaseName();
                return beside.write_sidecar(entry) ? std::string() : std::string("false");
            }},
    };

    QByteArray old_bytes(3000, '\0');
    for (int i = 0; i < old_bytes.size(); ++i) {
        old_bytes[i] = char(i * 31 + 5);
    }
    for (FullDiskWriter const& writer : writers) {
        QDir const folder(root.filePath(QString::fromLatin1(writer.file_name) + ".d"));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        QString const target = folder.filePath(QString::fromLatin1(writer.file_name) +
            (QString::fromLatin1(writer.file_name) == "sidecar" ? ".json" : ""));
        // Without a limit the writer works, which gives the whole size.
        ASSERT_EQ(writer.write(target), "") << writer.file_name;
        qint64 const whole_size = QFileInfo(target).size();
        for (rlim_t const limit : {rlim_t(16), rlim_t(1000)}) {
            full_disk_put_bytes(target, old_bytes);
            std::string const outcome = outcome_under_file_size_limit(writer.write, target, limit);
            QStringList const left = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_EQ(left, QStringList{QFileInfo(target).fileName()}) << writer.file_name << " at " << limit;
            if (whole_size <= qint64(limit)) {
                // A file the limit does not reach is written as usual.
                EXPECT_EQ(outcome, "") << writer.file_name << " at " << limit;
                EXPECT_EQ(QFileInfo(target).size(), whole_size) << writer.file_name << " at " << limit;
                continue;
            }
            EXPECT_EQ(outcome, writer.sentence) << writer.file_name << " at " << limit;
            EXPECT_EQ(full_disk_file_bytes(target), old_bytes) << writer.file_name << " at " << limit;
        }
    }
}

} // namespace
