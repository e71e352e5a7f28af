#pragma once

// Other programs' readers of Photoshop files, run as their own processes:
// ImageMagick (the whole file, and its stored picture as RGBA bytes), npm's
// ag-psd (the layer records as plain values) and GIMP's loader (one start
// for many files). Each says whether it is installed; a test skips without it.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmor::test {

struct PeerOutput {
    bool finished_well = false; // started, ended by itself and exited with 0
    QByteArray output;          // standard output
    QByteArray errors;          // standard error
};

inline PeerOutput run_peer(QString const& program, QStringList const& arguments, int timeout_ms = 600000)
{
    QProcess process;
    process.start(program, arguments);
    PeerOutput result;
    if (!process.waitForStarted() || !process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished_well = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

inline bool peer_installed(QString const& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

inline QString path_text(std::filesystem::path const& path)
{
    return QString::fromStdString(path.string());
}

// ImageMagick's whole-file read: the number of images it finds (the stored
// picture and one per layer with pixels), or nothing when it refuses the file.
inline std::optional<int> imagemagick_image_count(std::filesystem::path const& file)
{
    PeerOutput const run = run_peer(QStringLiteral("identify"), {path_text(file)});
    if (!run.finished_well || run.output.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<int>(run.output.trimmed().split('\n').size());
}

// ImageMagick's reading of the stored picture alone, as sRGB bytes with
// alpha, four per pixel; nothing when it refuses it.
inline std::optional<QByteArray> imagemagick_stored_picture(std::filesystem::path const& file)
{
    PeerOutput const run = run_peer(QStringLiteral("convert"),
        {path_text(file) + QStringLiteral("[0]"), QStringLiteral("-colorspace"), QStringLiteral("sRGB"),
            QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
    if (!run.finished_well || run.output.isEmpty()) {
        return std::nullopt;
    }
    return run.output;
}

// A file as ag-psd reads it: for each layer record what a reader shows of
// it (name, blending, rectangle and pixels, masks, effects, text,
// adjustment kind) and its protection flags.
struct AgPsdFile {
    bool read = false;
    QString error;
    std::vector<QJsonObject> layers; // depth first, each with its depth
};

inline char const* ag_psd_dump_script()
{
    return R"js(
const {readPsd} = require(process.argv[2] + '/ag-psd');
const fs = require('fs');
const sorted = (object) => object === undefined || object === null ? null
    : JSON.parse(JSON.stringify(object, Object.keys(object).sort()));
const walk = (list, depth, out) => {
  for (const l of list || []) {
    const image = l.imageData;
    out.push({
      depth, name: l.name, group: !!l.children, hidden: !!l.hidden, blendMode: l.blendMode,
      opacity: Math.round((l.opacity === undefined ? 1 : l.opacity) * 255), clipping: !!l.clipping,
      rect: [l.left || 0, l.top || 0, l.right || 0, l.bottom || 0],
      pixels: image ? [image.width, image.height] : null,
      mask: sorted(l.mask), realMask: sorted(l.realMask), vectorMask: !!l.vectorMask,
      effects: l.effects ? Object.keys(l.effects).filter(k => k !== 'scale' && k !== 'disabled').sort() : [],
      text: l.text ? String(l.text.text) : null,
      adjustment: l.adjustment ? l.adjustment.type : null,
      protected: sorted(l.protected),
    });
    walk(l.children, depth + 1, out);
  }
  return out;
};
for (const file of process.argv.slice(3)) {
  let line;
  try {
    const psd = readPsd(fs.readFileSync(file),
        {useImageData: true, skipCompositeImageData: true, skipThumbnail: true});
    line = {file, read: true, layers: walk(psd.children, 0, [])};
  } catch (e) {
    line = {file, read: false, error: String(e && e.message || e)};
  }
  console.log(JSON.stringify(line));
}
)js";
}

// Reads every file with ag-psd in one run of node; `modules` is the
// node_modules folder that holds it and `scratch` a folder for the script.
inline std::map<std::string, AgPsdFile> ag_psd_read_files(std::filesystem::path const& modules,
    std::filesystem::path const& scratch, std::vector<std::filesystem::path> const& files)
{
    std::filesystem::path const script = scratch / "ag_psd_dump.js";
    std::ofstream(script) << ag_psd_dump_script();
    QStringList arguments{path_text(script), path_text(modules)};
    for (std::filesystem::path const& file : files) {
        arguments << path_text(file);
    }
    PeerOutput const run = run_peer(QStringLiteral("node"), arguments);
    std::map<std::string, AgPsdFile> result;
    for (QByteArray const& line : run.output.split('\n')) {
        QJsonObject const object = QJsonDocument::fromJson(line).object();
        if (object.isEmpty()) {
            continue;
        }
        AgPsdFile file;
        file.read = object.value("read").toBool();
        file.error = object.value("error").toString();
        for (QJsonValue const layer : object.value("layers").toArray()) {
            file.layers.push_back(layer.toObject());
        }
        result[object.value("file").toString().toStdString()] = std::move(file);
    }
    return result;
}

// The environment GIMP runs in. Its Photoshop loader (2.10) allocates each
// layer record without clearing it and never sets the field that marks a
// clipped layer inside a run of clipped layers, then reads that field to
// decide where the run's group begins and ends. Whatever the heap held
// there decides the groups, so a file with three or more layers in one
// clipping run reads with 5 top-level layers one time and 6 or 7 the next,
// more often on a loaded machine. glibc is told to fill every allocation
// with zeros (a perturb byte fills with its complement) and to bypass its
// per-thread cache, which skips the fill: zero is the value the loader
// assumes, so every read of a file makes the same layers.
inline QProcessEnvironment gimp_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    if (!tunables.isEmpty()) {
        tunables += QLatin1Char(':');
    }
    tunables += QStringLiteral("glibc.malloc.tcache_count=0:glibc.malloc.perturb=255");
    environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    return environment;
}

// GIMP's loader over many files in one start (its start takes seconds):
// for each file it reads, the number of top-level layers it made; a file
// it refuses has no entry.
inline std::map<std::string, int> gimp_top_level_layer_counts(std::vector<std::filesystem::path> const& files)
{
    auto scheme_string = [](std::string const& text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        return quoted + "\"";
    };
    std::string list;
    for (std::filesystem::path const& file : files) {
        list += scheme_string(file.string()) + " ";
    }
    std::string const script = "(for-each (lambda (f) (let ((image (catch #f (car (gimp-file-load RUN-NONINTERACTIVE f "
                               "f))))) (if image (begin (gimp-message (string-append \"velmor-read|\" f \"|\" "
                               "(number->string (car (gimp-image-get-layers image))))) (gimp-image-delete image))))) "
                               "(list " + list + "))";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(gimp_environment());
    process.start(QStringLiteral("gimp"), {QStringLiteral("-i"), QStringLiteral("-d"), QStringLiteral("-f"),
                                              QStringLiteral("-b"), QString::fromStdString(script),
                                              QStringLiteral("-b"), QStringLiteral("(gimp-quit 0)")});
    process.waitForStarted();
    process.waitForFinished(1800000);
    std::map<std::string, int> counts;
    for (QByteArray const& line : process.readAll().split('\n')) {
        int const start = line.indexOf("velmor-read|");
        if (start < 0) {
            continue;
        }
        QList<QByteArray> const parts = line.mid(start).trimmed().split('|');
        if (parts.size() == 3) {
            counts[parts[1].toStdString()] = parts[2].toInt();
        }
    }
    return counts;
}

} // namespace velmor::test
