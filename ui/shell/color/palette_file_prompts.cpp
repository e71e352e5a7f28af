#include "ui/shell/color/palette_file_prompts.h"

#include "formats/palette/palette_files.h"
#include "formats/shared/file_io.h"
#include "formats/shared/image_bytes.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/dialogs/reason_sentence.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

namespace velmor::ui {

namespace {

QString const last_directory_key = QStringLiteral("palettes/lastDirectory");

struct PaletteFileTexts {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::PaletteFiles)
};

std::filesystem::path to_fs_path(QString const& path)
{
    QByteArray const utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<char8_t const*>(utf8.constData()), utf8.size()));
}

void remember_folder_of(QString const& path)
{
    app_settings().setValue(last_directory_key, QFileInfo(path).absolutePath());
}

QString extension_from_filter(QString const& filter)
{
    qsizetype const start = filter.indexOf(QStringLiteral("(*."));
    if (start < 0) {
        return {};
    }
    qsizetype const from = start + 3;
    qsizetype const end = filter.indexOf(QLatin1Char(')'), from);
    return filter.mid(from, end < 0 ? -1 : end - from).toLower();
}

void save_swatch_strip(QString const& path, std::vector<RgbColor> const& colors)
{
    QByteArray bytes;
    try {
        bytes = formats::encode_image_bytes(palette_swatch_strip(colors), "png");
    } catch (std::runtime_error const&) {
        throw std::runtime_error(PaletteFileTexts::tr("Could not write the PNG file").toStdString());
    }
    formats::write_file_atomically(path, bytes, "Could not write the PNG file", "Could not write the PNG file");
}

} // namespace

QImage palette_swatch_strip(std::vector<RgbColor> const& colors)
{
    QImage strip(16 * static_cast<int>(colors.size()), 16, QImage::Format_RGB32);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        QRgb const pixel = qRgb(colors[i].r, colors[i].g, colors[i].b);
        for (int y = 0; y < 16; ++y) {
            auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y)) + 16 * i;
            std::fill(row, row + 16, pixel);
        }
    }
    return strip;
}

std::optional<LoadedPaletteFile> read_palette_file_quietly(QString const& path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    try {
        return load_palette_file_or_throw(path);
    } catch (std::exception const&) {
        return std::nullopt;
    }
}

LoadedPaletteFile load_palette_file_or_throw(QString const& path)
{
    Palette palette = palette_io::read_palette_file(to_fs_path(path));
    if (palette.colors.empty()) {
        throw std::runtime_error(PaletteFileTexts::tr("The palette file contains no colors").toStdString());
    }
    return LoadedPaletteFile{std::move(palette.colors), QFileInfo(path).fileName(), path};
}

std::optional<LoadedPaletteFile> prompt_load_palette_file(QWidget* parent)
{
    QString const path = get_open_file_name(parent, PaletteFileTexts::tr("Load Palette"),
        app_settings().value(last_directory_key).toString(),
        PaletteFileTexts::tr("Palette Files (*.pal *.gpl *.hex *.act *.aco *.ase *.bmp);;All Files (*)"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    remember_folder_of(path);
    try {
        return load_palette_file_or_throw(path);
    } catch (std::exception const& error) {
        show_warning_message(parent, PaletteFileTexts::tr("Load Palette"),
            PaletteFileTexts::tr("Could not load the palette file.\n%1").arg(reason_sentence(QString::fromUtf8(error.what()))));
        return std::nullopt;
    }
}

QString save_palette_file_or_throw(QString path, QString const& selected_filter, std::vector<RgbColor> const& colors)
{
    QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty()) {
        extension = extension_from_filter(selected_filter);
        if (!extension.isEmpty()) {
            path += QLatin1Char('.') + extension;
        }
    }
    if (extension == QLatin1String("png")) {
        save_swatch_strip(path, colors);
        return path;
    }
    QByteArray const extension_utf8 = extension.toUtf8();
    auto const format = palette_io::palette_format_for_extension(extension_utf8.toStdString());
    if (!format) {
        throw std::runtime_error(PaletteFileTexts::tr("Unsupported palette file extension").toStdString());
    }
    QByteArray const name = QFileInfo(path).completeBaseName().toUtf8();
    palette_io::write_palette_file(to_fs_path(path), colors, *format, name.toStdString());
    return path;
}

std::optional<QString> prompt_save_palette_file(QWidget* parent, std::vector<RgbColor> const& colors)
{
    if (colors.empty()) {
        return std::nullopt;
    }
    QFileDialog dialog(parent, PaletteFileTexts::tr("Save Palette"), QString(),
        QStringLiteral("GIMP Palette (*.gpl);;Hex Colors (*.hex);;JASC Palette (*.pal);;Adobe Color Table "
                       "(*.act);;Adobe Color Swatches (*.aco);;PNG Swatch Strip (*.png)"));
    configure_file_dialog(dialog, QStringLiteral("savePaletteFileDialog"),
        app_settings().value(last_directory_key).toString(), QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr);
    // The dialog itself adds the chosen kind's extension to a bare name, so
    // its overwrite question is asked about the file that will be written.
    dialog.setDefaultSuffix(extension_from_filter(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](QString const& filter) { dialog.setDefaultSuffix(extension_from_filter(filter)); });
    remember_dialog_position(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString const selected_filter = dialog.selectedNameFilter();
    QString const chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    remember_folder_of(chosen);
    try {
        return QFileInfo(save_palette_file_or_throw(chosen, selected_filter, colors)).fileName();
    } catch (std::exception const& error) {
        show_warning_message(parent, PaletteFileTexts::tr("Save Palette"),
            PaletteFileTexts::tr("Could not save the palette file.\n%1").arg(reason_sentence(QString::fromUtf8(error.what()))));
        return std::nullopt;
    }
}

} // namespace velmor::ui
