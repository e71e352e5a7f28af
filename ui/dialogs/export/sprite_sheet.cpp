/*
 * Cuts a sheet image into a document with one layer per non-empty cell, and lays a document's
 * visible layers out as one sheet image. Both directions walk the grid row by row from the top
 * left, so layer order and cell order correspond. The two prompt functions only collect options in
 * modal dialogs; the slicing and composing functions check or clamp what they receive themselves
 * and report failure by an empty result.
 */
#include "ui/dialogs/export/sprite_sheet.h"

#include "render/screen/document_render.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>

#include <algorithm>
#include <cstring>
#include <limits>

namespace velmor::ui {

namespace {

// Gives these free functions one shared translation context, as they have no class to take it
// from.
QString tr(char const* source)
{
    return QCoreApplication::translate("velmor::ui::SpriteSheetDialogs", source);
}

// Reads the fourth byte of each pixel as alpha, so the image must already be Format_RGBA8888 and
// the rectangle must lie inside it. Stops at the first pixel that is not fully transparent.
bool cell_has_pixels(QImage const& image, int left, int top, int width, int height)
{
    for (int y = top; y < top + height; ++y) {
        uchar const* row = image.constScanLine(y);
        for (int x = left; x < left + width; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

QSpinBox* spin(QWidget* parent, char const* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QDialogButtonBox* ok_cancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

std::optional<Document> slice_sprite_sheet(
    QImage const& sheet, SpriteSheetImportOptions const& options, QString const& frame_name_template)
{
    // A cell of at least 1 and a spacing of at least 0 also guarantee that both loops below move
    // forward.
    if (sheet.isNull() || options.cell_width < 1 || options.cell_height < 1 || options.margin < 0
        || options.spacing < 0) {
        return std::nullopt;
    }
    QImage const image = sheet.convertToFormat(QImage::Format_RGBA8888);
    Document document(options.cell_width, options.cell_height, PixelFormat::rgba8());
    int frame = 0;
    // 64-bit steps: a huge cell or spacing must end the walk, not wrap round.
    for (long long top = options.margin; top + options.cell_height <= image.height();
         top += static_cast<long long>(options.cell_height) + options.spacing) {
        for (long long left = options.margin; left + options.cell_width <= image.width();
             left += static_cast<long long>(options.cell_width) + options.spacing) {
            // The narrowing is lossless: the loop conditions keep both values below the image's
            // int dimensions.
            int const x = static_cast<int>(left);
            int const y = static_cast<int>(top);
            if (!cell_has_pixels(image, x, y, options.cell_width, options.cell_height)) {
                // Skips before the frame counter moves, which keeps the layer numbers free of
                // gaps.
                continue;
            }
            PixelBuffer pixels(options.cell_width, options.cell_height, PixelFormat::rgba8());
            for (int row = 0; row < options.cell_height; ++row) {
                // Copied row by row because a sheet row is longer than a cell row; at 4 bytes per
                // pixel the cell starts x * 4 bytes into it.
                std::memcpy(pixels.row(row).data(), image.constScanLine(y + row) + static_cast<std::size_t>(x) * 4,
                    static_cast<std::size_t>(options.cell_width) * 4);
            }
            ++frame;
            Layer& layer = document.add_pixel_layer(frame_name_template.arg(frame).toStdString(), std::move(pixels));
            layer.set_visible(frame == 1);
        }
    }
    if (frame == 0) {
        return std::nullopt;
    }
    return document;
}

// Collects the visible layers first, since their number fixes the grid, then sizes the sheet and
// draws frame n at column n % columns, row n / columns. With 10 frames of 16x16, 4 columns and
// padding 2, there are 3 rows and the sheet is 70x52; frame 6 lands in column 2, row 1, at (36,
// 18).
QImage compose_sprite_sheet(Document const& document, SpriteSheetExportOptions const& options)
{
    std::vector<std::size_t> frames;
    for (std::size_t i = 0; i < document.layers().size(); ++i) {
        if (document.layers()[i].visible()) {
            frames.push_back(i);
        }
    }
    // Must precede the clamp below, whose upper bound would otherwise be 0, under its lower bound
    // of 1.
    if (frames.empty() || document.width() < 1 || document.height() < 1) {
        return {};
    }
    // More columns than frames would only add blank cells on the right, so the count is cut to the
    // number of frames.
    long long const columns = std::clamp<long long>(options.columns, 1, static_cast<long long>(frames.size()));
    // Rounds up, so a partly filled last row still gets its space.
    long long const rows = (static_cast<long long>(frames.size()) + columns - 1) / columns;
    long long const padding = std::max(0, options.padding);
    long long const width = columns * document.width() + (columns - 1) * padding;
    long long const height = rows * document.height() + (rows - 1) * padding;
    // Checked in 64 bits, before the casts to int could cut the value.
    if (width > 32767 || height > 32767) {
        return {};
    }
    QImage sheet(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    // The fill also shows in the padding and in unused cells of the last row.
    sheet.fill(options.transparent_background ? Qt::transparent : Qt::white);
    QPainter painter(&sheet);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        // A copy reduced to one layer renders that frame alone at the full document size; the
        // caller's document stays untouched.
        Document single = document;
        Layer const layer = document.layers()[frames[n]];
        single.layers().clear();
        single.layers().push_back(layer);
        QImage const picture = qimage_from_document(single, true);
        long long const column = static_cast<long long>(n) % columns;
        long long const row = static_cast<long long>(n) / columns;
        painter.drawImage(QPoint(static_cast<int>(column * (document.width() + padding)),
                              static_cast<int>(row * (document.height() + padding))),
            picture);
    }
    // Ends painting before the image is handed out, as a painter should not still be active on it.
    painter.end();
    return sheet;
}

std::optional<SpriteSheetImportOptions> prompt_sprite_sheet_import_options(QWidget* parent, QSize image_size)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("spriteSheetImportDialog"));
    dialog.setWindowTitle(tr("Sprite Sheet to Layers"));
    auto* form = new QFormLayout(&dialog);
    // One upper bound serves every field; the 1 keeps the ranges valid for an empty or invalid
    // size.
    int const longest = std::max({1, image_size.width(), image_size.height()});
    SpriteSheetImportOptions const defaults;
    QSpinBox* width = spin(&dialog, "spriteCellWidthSpin", 1, longest, std::min(defaults.cell_width, longest));
    QSpinBox* height = spin(&dialog, "spriteCellHeightSpin", 1, longest, std::min(defaults.cell_height, longest));
    QSpinBox* margin = spin(&dialog, "spriteMarginSpin", 0, longest, 0);
    QSpinBox* spacing = spin(&dialog, "spriteSpacingSpin", 0, longest, 0);
    form->addRow(tr("Cell width"), width);
    form->addRow(tr("Cell height"), height);
    form->addRow(tr("Margin"), margin);
    form->addRow(tr("Spacing"), spacing);
    form->addRow(ok_cancel(dialog));
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // The values are matched to the struct's fields by position, and all are int, so reordering
    // the fields would swap them without an error.
    return SpriteSheetImportOptions{width->value(), height->value(), margin->value(), spacing->value()};
}

std::optional<SpriteSheetExportOptions> prompt_sprite_sheet_export_options(QWidget* parent, int frame_count)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("spriteSheetExportDialog"));
    dialog.setWindowTitle(tr("Export Sprite Sheet"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(tr("%1 frames, one per visible top-level layer").arg(frame_count), &dialog));
    // Keeps the column range valid at zero frames, while the label shows the count as given.
    int const frames = std::max(1, frame_count);
    QSpinBox* columns = spin(&dialog, "spriteColumnsSpin", 1, frames, std::min(frames, 8));
    QSpinBox* padding = spin(&dialog, "spritePaddingSpin", 0, 256, 0);
    auto* transparent = new QCheckBox(tr("Transparent background"), &dialog);
    transparent->setObjectName(QStringLiteral("spriteTransparentCheck"));
    transparent->setChecked(true);
    form->addRow(tr("Columns"), columns);
    form->addRow(tr("Padding"), padding);
    form->addRow(transparent);
    form->addRow(ok_cancel(dialog));
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return SpriteSheetExportOptions{columns->value(), padding->value(), transparent->isChecked()};
}

} // namespace velmor::ui
