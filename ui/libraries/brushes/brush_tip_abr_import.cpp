// Importing a Photoshop brush file: each sampled brush becomes a tip in a
// folder named after the file.

#include "ui/libraries/brushes/brush_tip_library.h"

#include "formats/psd/presets/abr_file.h"
#include "ui/shell/dialogs/reason_sentence.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>

namespace velmor::ui {
namespace {

// Brush files are a few megabytes; a file past this is not one, and reading
// it whole would only exhaust memory.
constexpr qint64 largest_abr_file = qint64(1) << 30;

// Copies the brush's pixels into an 8-bit grey image. The result is null when a side is below 1,
// when there are fewer than width x height bytes, or when the image cannot be allocated.
QImage coverage_image(psd::AbrBrush const& brush)
{
    if (brush.width < 1 || brush.height < 1 || brush.pixels.size() < std::size_t(brush.width) * std::size_t(brush.height)) {
        return {};
    }
    QImage image(brush.width, brush.height, QImage::Format_Grayscale8);
    if (image.isNull()) {
        return {};
    }
    // Copied by rows because QImage pads each scan line to a multiple of 4 bytes: a row 5 wide
    // takes 8 there but 5 in the brush data.
    for (int y = 0; y < brush.height; ++y) {
        std::memcpy(image.scanLine(y), brush.pixels.data() + std::size_t(y) * std::size_t(brush.width),
            std::size_t(brush.width));
    }
    return image;
}

} // namespace

// Returns the id of the first tip that was saved, or an empty string with error set. Notes are
// appended to, never cleared, and take both the reader's warnings and the names of brushes that
// failed, so an import can succeed and still have notes.
QString BrushTipLibrary::import_abr(QString const& path, QString& error, QList<QString>& notes)
{
    error.clear();
    QString const file_name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = tr("Could not open \"%1\".").arg(file_name);
        return {};
    }
    // Checked before readAll(), which would load the whole file; exactly 1 GiB still passes.
    if (file.size() > largest_abr_file) {
        error = tr("\"%1\" is larger than 1 GiB and is not a brush file that can be imported.").arg(file_name);
        return {};
    }
    std::optional<psd::AbrReadResult> result;
    std::string reader_error;
    try {
        QByteArray const bytes = file.readAll();
        // readAll() cannot report a failure itself and returns what it got, so a read cut short
        // shows only in the file's error state.
        if (file.error() != QFileDevice::NoError) {
            error = tr("Could not open \"%1\".").arg(file_name);
            return {};
        }
        result = psd::read_abr(
            psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())),
            reader_error);
    } catch (std::bad_alloc const&) {
        error = tr("\"%1\" could not be read: there is not enough memory.").arg(file_name);
        return {};
    }
    if (!result) {
        error = tr("Could not import brushes from \"%1\".").arg(file_name) + QLatin1Char(' ')
            + reason_sentence(QString::fromUtf8(reader_error.c_str()));
        return {};
    }
    for (std::string const& warning : result->warnings) {
        notes << QString::fromUtf8(warning.c_str());
    }
    // Only the last suffix is dropped: "Inks.v2.abr" gives the folder "Inks.v2".
    QString const folder = QFileInfo(path).completeBaseName().trimmed();
    QString first;
    int number = 0;
    for (psd::AbrBrush const& brush : result->brushes) {
        // Counts every brush, named or not and saved or not, so an unnamed third brush is "Brush
        // 3" whatever became of the first two.
        ++number;
        QString name = QString::fromUtf8(brush.name.c_str()).trimmed();
        if (name.isEmpty()) {
            name = tr("Brush %1").arg(number);
        }
        double const spacing = std::clamp(brush.spacing, 0.01, 10.0);
        QString const id = add_tip_internal(
            name, coverage_image(brush), spacing, folder, brush.dynamics, brush.angle, brush.roundness);
        // One brush that fails does not stop the rest; it only leaves a note.
        if (id.isEmpty()) {
            notes << tr("Could not save brush \"%1\".").arg(name);
        } else if (first.isEmpty()) {
            first = id;
        }
    }
    // Sorting and the signal wait until all brushes are in, so listeners get one changed() here
    // for the whole file.
    if (!first.isEmpty()) {
        sort_entries();
        emit changed();
        return first;
    }
    if (error.isEmpty()) {
        error = tr("No brush tips could be imported from \"%1\".").arg(file_name);
    }
    return {};
}

} // namespace velmor::ui
