#include "ui/main_window/document_opening.h"

#include "formats/bridge/image_bridge.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"
#include "formats/shared/file_io.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace velmor::ui {
namespace {

QString tr(char const* text)
{
    return QCoreApplication::translate("velmor::ui::MainWindow", text);
}

std::runtime_error open_error(QString const& path, QString const& reason)
{
    return std::runtime_error(
        tr("Could not open \"%1\": %2").arg(QFileInfo(path).fileName(), reason).toStdString());
}

} // namespace

Document read_document_for_opening(QString const& path, QStringList& warnings)
{
    QFileInfo const info(path);
    std::string const extension = QStringLiteral(".").append(info.suffix()).toStdString();
    if (FormatHandler const* handler = builtin_format_registry().find_by_extension(extension)) {
        std::vector<std::uint8_t> const bytes =
            formats::read_whole_file(QFile::encodeName(path).toStdString(), "The file could not be read.");
        try {
            FormatReadResult result = handler->read(bytes);
            for (std::string const& warning : result.warnings) {
                warnings << QString::fromStdString(warning);
            }
            formats::name_bottom_layer_after_file(result.document, QFile::encodeName(path).toStdString());
            return std::move(result.document);
        } catch (std::bad_alloc const&) {
            throw open_error(path, tr("there is not enough memory."));
        } catch (std::exception const& error) {
            throw open_error(path, QString::fromUtf8(error.what()));
        }
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage const image = reader.read();
    if (image.isNull()) {
        throw open_error(path, reader.errorString());
    }
    Document document = document_from_qimage(image, info.completeBaseName().toStdString());
    std::vector<std::uint8_t> const bytes =
        formats::read_whole_file(QFile::encodeName(path).toStdString(), "The file could not be read.");
    apply_imported_image_density(document, bytes, image);
    return document;
}

QString open_file_dialog_filter()
{
    QStringList all;
    QStringList kinds;
    for (FormatHandler const& handler : builtin_format_registry().handlers()) {
        QStringList patterns;
        for (std::string const& extension : handler.extensions) {
            patterns << QStringLiteral("*") + QString::fromStdString(normalize_extension(extension, true));
        }
        all << patterns;
        kinds << QStringLiteral("%1 (%2)").arg(QString::fromStdString(handler.display_name), patterns.join(' '));
    }
    QStringList images;
    for (QByteArray const& format : QImageReader::supportedImageFormats()) {
        images << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    all << images;
    all.removeDuplicates();
    return tr("All Supported Files (%1);;").arg(all.join(' ')) + kinds.join(QStringLiteral(";;"))
        + tr(";;Other Images (%1);;All Files (*)").arg(images.join(' '));
}

} // namespace velmor::ui
