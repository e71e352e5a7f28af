/*
 * Runs the modal Image Size dialog and draws its preview picture. The working values hold whole
 * pixels and pixels per inch, whatever units the fields show; the handlers turn an edit into those
 * values, and one shared refresh writes them back into the fields. A refresh spares the field
 * being typed in and blocks signals, so that rounded display numbers do not return as input. On OK
 * the request is built from the working values, not from the text of the fields. The preview comes
 * from the document as it was opened and follows the method chosen, not the size typed.
 */
#include "ui/main_window/setup_dialogs/image_size_dialog.h"

#include "core/transform/document_transforms.h"
#include "render/screen/document_render.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/setup_dialogs/image_data_size.h"
#include "ui/main_window/setup_dialogs/size_rounding.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace velmor::ui {
namespace {

// The label is fixed to this size and the pixmap is painted at it. The header's comment quotes the
// same numbers, so a change here belongs there too.
constexpr int preview_width = 276;
constexpr int preview_height = 304;

// The # selectors match object names set in request_image_size; renaming a widget there silently
// drops its rule here.
QString const image_size_style = QStringLiteral(
    "QDialog#velmorImageSizeDialog { background: #555555; color: #f2f2f2; }"
    "QLabel { background: transparent; color: #f2f2f2; }"
    "QLabel#imageSizePreview { background: #1e1e1e; border: 1px solid #242424; }"
    "QLabel#imageSizeUpscaleLabel { color: #d8d8d8; }"
    "QSpinBox, QComboBox { background: #4a4a4a; border: 1px solid #686868; color: #ffffff; min-height: 24px;"
    " padding: 1px 6px; }"
    "QSpinBox:focus { border: 1px solid #1473e6; background: #3f3f3f; }"
    "QSpinBox:disabled, QComboBox:disabled { background: #505050; border-color: #5e5e5e; color: #8e8e8e; }"
    "QToolButton#imageSizeLinkButton { background: #4a4a4a; border: 1px solid #686868; min-width: 24px;"
    " max-width: 24px; min-height: 46px; max-height: 46px; padding: 0; }"
    "QToolButton#imageSizeLinkButton:checked { border-color: #9abbe7; background: #424f5f; }"
    "QDialogButtonBox QPushButton { background: #555555; border: 1px solid #8b8b8b; border-radius: 13px;"
    " color: #ffffff; min-width: 130px; min-height: 24px; padding: 0 18px; }"
    "QDialogButtonBox QPushButton:hover { border-color: #b5b5b5; background: #606060; }");

// The working values and the fixed references, shared by every handler.
struct ImageSizeValues {
    // Whole pixels even while the fields show inches or percent; the fields are converted from
    // these and never the other way round on a mere unit change.
    int width = 1;
    int height = 1;
    // Pixels per inch even while the field shows pixels per centimetre.
    double resolution = 300.0;
    // The opening document's sides, at least 1, against which Percent is measured. They stay fixed
    // during the dialog, so 50 percent means half the original however often it is typed. As
    // doubles they also keep the aspect division from being an integer one.
    double reference_width = 1.0;
    double reference_height = 1.0;
    // Width divided by height at opening: 1.5 for 3000 x 2000. It is not worked out again from
    // edited sides, so rounding in linked edits cannot build up.
    double aspect = 1.0;
    // Set while a side or resolution handler is at work; a value change arriving in between is
    // dropped.
    bool updating = false;
    // The printed lengths that the resolution handler multiplies by when the unit is physical.
    // Code that changes the pixels or the resolution in another way must call
    // remember_printed_lengths afterwards, or the next resolution edit works from old lengths.
    double width_inches = 0.0;
    double height_inches = 0.0;
};

// The widgets the handlers reach. The dialog owns them as their parent, so the pointers hold only
// as long as it lives.
struct ImageSizeWidgets {
    QLabel* size = nullptr;
    QLabel* dimensions = nullptr;
    QComboBox* fit = nullptr;
    QDoubleSpinBox* width = nullptr;
    QDoubleSpinBox* height = nullptr;
    QComboBox* width_unit = nullptr;
    QComboBox* height_unit = nullptr;
    QToolButton* link = nullptr;
    QDoubleSpinBox* resolution = nullptr;
    QComboBox* resolution_unit = nullptr;
    QCheckBox* resample = nullptr;
    QComboBox* method = nullptr;
};

// The method combo's choice, in its order.
ResampleMethod chosen_method(ImageSizeWidgets const& widgets)
{
    // The order must match the texts added to the method combo in request_image_size; nothing else
    // ties the two together.
    constexpr ResampleMethod methods[] = {
        ResampleMethod::bicubic_sharper, ResampleMethod::bicubic_smoother, ResampleMethod::nearest_neighbor};
    // A combo without a choice reports index -1, which becomes 0, the first method. The upper
    // bound is the last index of the array and has to grow with it.
    return methods[std::clamp(widgets.method->currentIndex(), 0, 2)];
}

// The unit travels as an int in the item's data, put there by fill_unit_combo, so the translated
// text plays no part.
MeasurementUnit unit_of(QComboBox const* combo)
{
    return static_cast<MeasurementUnit>(combo->currentData().toInt());
}

// Pixels per inch in one unit of the resolution field: 1.0 for Pixels/Inch, 2.54 for
// Pixels/Centimeter. refresh divides by it, so missing data, which reads as 0, falls back to 1.
double factor_of(QComboBox const* combo)
{
    double const factor = combo->currentData().toDouble();
    return factor > 0.0 ? factor : 1.0;
}

// Only the horizontal print resolution is read; the dialog works with one value for both
// directions. A zero, negative, infinite or NaN value gives 300. The lower bound here is 1, while
// an edit in the dialog may go down to 0.01.
double initial_resolution(Document const& document)
{
    double const ppi = document.print_settings().horizontal_resolution;
    if (std::isfinite(ppi) && ppi > 0.0) {
        return clamped_resolution(ppi, 1.0, 9999.0);
    }
    return 300.0;
}

// Both unit combos are filled here and so share one order. The unit handler relies on that when it
// copies a bare index from one combo to the other.
void fill_unit_combo(QComboBox* combo)
{
    for (MeasurementUnit unit : {MeasurementUnit::Percent, MeasurementUnit::Pixels, MeasurementUnit::Inches,
             MeasurementUnit::Centimeters, MeasurementUnit::Millimeters, MeasurementUnit::Points}) {
        combo->addItem(measurement_unit_name(unit), static_cast<int>(unit));
    }
    // Pixels, second in the list after Percent.
    combo->setCurrentIndex(1);
}

// Greys out Percent and Pixels while resampling is off, since the pixel count is then fixed and
// only a physical length can be typed. It changes no selection; the resample handler moves the
// combos off a disabled unit.
void set_unit_items_enabled(QComboBox* combo, bool enabled)
{
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (model == nullptr) {
        return;
    }
    for (MeasurementUnit unit : {MeasurementUnit::Percent, MeasurementUnit::Pixels}) {
        int const index = combo->findData(static_cast<int>(unit));
        // findData gives -1 for a unit that is not in the combo, and such a unit is skipped.
        if (QStandardItem* item = index >= 0 ? model->item(index) : nullptr) {
            item->setEnabled(enabled);
        }
    }
}

// Writes the working values into the fields and labels. `sender` is the spin box being edited,
// which is left alone so that its text and cursor are not disturbed; a null sender rewrites them
// all. The values must be final before the call, because each shown length depends on both pixels
// and resolution: 3000 pixels read as 10 inches at 300 ppi, but as 20 at 150.
void refresh(ImageSizeWidgets const& widgets, ImageSizeValues const& values, PixelFormat format, QObject const* sender)
{
    auto show_side = [&](QDoubleSpinBox* spin, QComboBox* unit_combo, int pixels, double reference) {
        if (sender == spin) {
            return; // the spin being typed in keeps what was typed
        }
        MeasurementUnit const unit = unit_of(unit_combo);
        // The range change as well as the new value could emit valueChanged, and the side handler
        // would take the rounded number for an edit.
        QSignalBlocker const blocker(spin);
        // Decimals and range go before the value, because setValue rounds and clamps to those in
        // force. Coming from Pixels, half an inch (150 pixels at 300 ppi) would otherwise be
        // raised to the old minimum of 1.
        spin->setDecimals(measurement_unit_decimals(unit));
        spin->setRange(unit == MeasurementUnit::Pixels ? 1.0 : 0.001, 999999.0);
        spin->setValue(pixels_to_measurement_unit(pixels, unit, values.resolution, reference));
    };
    show_side(widgets.width, widgets.width_unit, values.width, values.reference_width);
    show_side(widgets.height, widgets.height_unit, values.height, values.reference_height);
    if (sender != widgets.resolution) {
        QSignalBlocker const blocker(widgets.resolution);
        // Stored per inch, shown per chosen unit: 300 appears as 118.11 per centimetre.
        widgets.resolution->setValue(values.resolution / factor_of(widgets.resolution_unit));
    }
    widgets.size->setText(format_image_data_size(values.width, values.height, format));
    widgets.dimensions->setText(QObject::tr("%1 px x %2 px").arg(values.width).arg(values.height));
}

QLabel* grid_label(QString const& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The loops run until the area is covered, so 276 pixels take 23 columns and 304 take 26 rows. The
// last row reaches past the bottom edge, where the painter clips it.
void draw_checkerboard(QPainter& painter)
{
    constexpr int square = 12;
    for (int row = 0; row * square < preview_height; ++row) {
        for (int column = 0; column * square < preview_width; ++column) {
            QColor const color = (row + column) % 2 == 0 ? QColor(228, 228, 228) : QColor(176, 176, 176);
            painter.fillRect(column * square, row * square, square, square, color);
        }
    }
}

// A small picture needs no full-size composite: a large document is first
// resampled (a cheap copy, every layer, mask and channel scaled together) to
// twice the preview's fitted size, which the smooth scaling below then halves;
// with hard pixels, straight to the fitted size, by nearest neighbour.
Document preview_sized_document(Document const& document, bool hard)
{
    // For a 6000 x 4000 document the smooth case fits into 552 x 608 and gives 552 x 368, which
    // the caller halves to 276 x 184. The hard case goes to 276 x 184 at once.
    int const scale = hard ? 1 : 2;
    QSize const fitted = QSize(std::max(document.width(), 1), std::max(document.height(), 1))
                             .scaled(scale * preview_width, scale * preview_height, Qt::KeepAspectRatio);
    // A document no larger than the fitted size on either side is used as it is; enlarging it is
    // left to the caller's scaling.
    if (document.width() <= fitted.width() || document.height() <= fitted.height()) {
        return document;
    }
    // The resize works in place, so it gets a copy and the open document stays as it is.
    Document small = document;
    // Fitting in whole numbers can bring a thin side down to 0: 5000 x 1 fits as 552 x 0. The
    // lower bound makes that 552 x 1.
    resize_image_and_layers(small, std::max(fitted.width(), 1), std::max(fitted.height(), 1),
        hard ? ResampleMethod::nearest_neighbor : ResampleMethod::bilinear);
    return small;
}

} // namespace

// Paints in layers: checkerboard, then the composite, then the frame. Transparent parts of the
// document therefore show the squares, and the frame stays visible over a picture that touches the
// edge.
QPixmap image_size_preview_pixmap(Document const& document, ResampleMethod method)
{
    bool const hard = method == ResampleMethod::nearest_neighbor;
    QPixmap pixmap(preview_width, preview_height);
    QPainter painter(&pixmap);
    draw_checkerboard(painter);
    QImage composite;
    try {
        // The reduced copy is made inside the try too, so running out of memory there also ends
        // with the bare checkerboard. Exceptions other than the two kinds caught below pass on to
        // the caller.
        composite = qimage_from_document(preview_sized_document(document, hard), true);
    } catch (std::bad_alloc const&) {
        // The dialog still works without its picture.
    } catch (std::runtime_error const&) {
    }
    if (!composite.isNull()) {
        // This step also enlarges: a 100 x 50 document becomes 276 x 138. The fast transformation
        // keeps its pixels as hard blocks when Nearest Neighbor is chosen.
        QImage const scaled = composite.scaled(preview_width, preview_height, Qt::KeepAspectRatio,
            hard ? Qt::FastTransformation : Qt::SmoothTransformation);
        // Centres the picture; one of 276 x 184 is drawn at 0, 60.
        painter.drawImage((preview_width - scaled.width()) / 2, (preview_height - scaled.height()) / 2, scaled);
    }
    painter.setPen(QPen(QColor(0x1e, 0x1e, 0x1e), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom lines would fall off the pixmap.
    painter.drawRect(QRect(0, 0, preview_width, preview_height).adjusted(0, 0, -1, -1));
    // Ends the painting before the pixmap is handed out; the painter's destructor would run only
    // after the return value is made.
    painter.end();
    return pixmap;
}

// Sets up the values, builds the widgets, connects the handlers and then waits in exec_dialog. The
// handlers hold references to locals of this function, which works because the dialog does not
// outlive the call.
std::optional<ImageSizeRequest> request_image_size(QWidget* parent, Document const& document)
{
    ImageSizeValues values;
    values.width = document.width();
    values.height = document.height();
    values.resolution = initial_resolution(document);
    // The lower bound of 1 keeps the aspect from dividing by zero.
    values.reference_width = std::max(document.width(), 1);
    values.reference_height = std::max(document.height(), 1);
    values.aspect = values.reference_width / values.reference_height;
    PixelFormat const format = document.format();
    ImageSizeWidgets widgets;

    // Declared after the values and widgets, so it is destroyed before them and no handler
    // outlives what it refers to.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("velmorImageSizeDialog"));
    dialog.setWindowTitle(QObject::tr("Image Size"));
    dialog.setStyleSheet(dialog.styleSheet() + image_size_style);
    dialog.resize(632, 386);

    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("imageSizePreview"));
    preview->setFixedSize(preview_width, preview_height);
    preview->setAlignment(Qt::AlignCenter);
    // Drawn with the default method, Bicubic Sharper, which is also the first entry of the method
    // combo; the two should stay in step.
    preview->setPixmap(image_size_preview_pixmap(document));

    widgets.size = new QLabel(&dialog);
    widgets.size->setObjectName(QStringLiteral("imageSizeSizeLabel"));
    widgets.dimensions = new QLabel(&dialog);
    widgets.dimensions->setObjectName(QStringLiteral("imageSizeDimensionsLabel"));

    widgets.fit = new QComboBox(&dialog);
    widgets.fit->setObjectName(QStringLiteral("imageSizeFitCombo"));
    // The size sits in the item's data, where the fit handler reads it. This entry carries the
    // opening size and so brings the original pixels back.
    widgets.fit->addItem(QObject::tr("Original Size"), QSize(document.width(), document.height()));
    widgets.fit->addItem(QObject::tr("Fit 640 x 480"), QSize(640, 480));
    widgets.fit->addItem(QObject::tr("Fit 1024 x 768"), QSize(1024, 768));
    widgets.fit->addItem(QObject::tr("Fit 1920 x 1080"), QSize(1920, 1080));
    widgets.fit->setCurrentIndex(0);

    widgets.width = new QDoubleSpinBox(&dialog);
    widgets.width->setObjectName(QStringLiteral("imageSizeWidthSpin"));
    configure_dialog_spinbox(widgets.width, 72);
    widgets.height = new QDoubleSpinBox(&dialog);
    widgets.height->setObjectName(QStringLiteral("imageSizeHeightSpin"));
    configure_dialog_spinbox(widgets.height, 72);
    widgets.width_unit = new QComboBox(&dialog);
    widgets.width_unit->setObjectName(QStringLiteral("imageSizeWidthUnitCombo"));
    fill_unit_combo(widgets.width_unit);
    widgets.height_unit = new QComboBox(&dialog);
    widgets.height_unit->setObjectName(QStringLiteral("imageSizeHeightUnitCombo"));
    fill_unit_combo(widgets.height_unit);

    widgets.link = new QToolButton(&dialog);
    widgets.link->setObjectName(QStringLiteral("imageSizeLinkButton"));
    widgets.link->setIcon(simple_icon(QStringLiteral("link"), QColor(220, 226, 235)));
    widgets.link->setIconSize(QSize(18, 18));
    widgets.link->setCheckable(true);
    widgets.link->setChecked(true);
    widgets.link->setToolTip(QObject::tr("Constrain proportions"));

    widgets.resolution = new QDoubleSpinBox(&dialog);
    widgets.resolution->setObjectName(QStringLiteral("imageSizeResolutionSpin"));
    widgets.resolution->setDecimals(2);
    // Before setValue, since a new QDoubleSpinBox stops at 99.99 and would cut 300 down to that.
    widgets.resolution->setRange(0.01, 9999.0);
    widgets.resolution->setValue(values.resolution);
    configure_dialog_spinbox(widgets.resolution, 72);
    widgets.resolution_unit = new QComboBox(&dialog);
    widgets.resolution_unit->setObjectName(QStringLiteral("imageSizeResolutionUnitCombo"));
    widgets.resolution_unit->addItem(QObject::tr("Pixels/Inch"), 1.0);
    widgets.resolution_unit->addItem(QObject::tr("Pixels/Centimeter"), 2.54);

    widgets.resample = new QCheckBox(QObject::tr("Resample:"), &dialog);
    widgets.resample->setObjectName(QStringLiteral("imageSizeResampleCheck"));
    widgets.resample->setChecked(true);
    widgets.method = new QComboBox(&dialog);
    widgets.method->setObjectName(QStringLiteral("imageSizeResampleCombo"));
    widgets.method->addItems({QObject::tr("Bicubic Sharper (reduction)"), QObject::tr("Bicubic Smoother (enlargement)"),
        QObject::tr("Nearest Neighbor")});

    auto* upscale = new QLabel(
        QObject::tr("Create a new, larger document with more detail\nOpen in Generative Upscale..."), &dialog);
    upscale->setObjectName(QStringLiteral("imageSizeUpscaleLabel"));
    upscale->setWordWrap(true);
    upscale->setMinimumHeight(54);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(7, 10, 7, 10);
    layout->setSpacing(10);
    auto* row = new QHBoxLayout();
    row->setSpacing(36);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    row->addWidget(preview, 0, Qt::AlignTop);
    auto* column = new QWidget(&dialog);
    row->addWidget(column, 1, Qt::AlignTop);
    auto* column_layout = new QVBoxLayout(column);
    // The column shows as a panel of its own shade; its texts and boxes keep
    // clear of its edges.
    column_layout->setContentsMargins(10, 8, 10, 10);
    column_layout->setSpacing(8);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);
    int const column_widths[] = {72, 28, 72, 128};
    for (int i = 0; i < 4; ++i) {
        grid->setColumnMinimumWidth(i, column_widths[i]);
    }
    grid->addWidget(grid_label(QObject::tr("Image Size:"), &dialog), 0, 0);
    grid->addWidget(widgets.size, 0, 1, 1, 3);
    grid->addWidget(grid_label(QObject::tr("Dimensions:"), &dialog), 1, 0);
    grid->addWidget(widgets.dimensions, 1, 1, 1, 3);
    grid->addWidget(grid_label(QObject::tr("Fit To:"), &dialog), 2, 0);
    grid->addWidget(widgets.fit, 2, 1, 1, 3);
    grid->addWidget(grid_label(QObject::tr("Width:"), &dialog), 3, 0);
    // Spans the width and height rows, because it ties the two together.
    grid->addWidget(widgets.link, 3, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(widgets.width, 3, 2);
    grid->addWidget(widgets.width_unit, 3, 3);
    grid->addWidget(grid_label(QObject::tr("Height:"), &dialog), 4, 0);
    grid->addWidget(widgets.height, 4, 2);
    grid->addWidget(widgets.height_unit, 4, 3);
    grid->addWidget(grid_label(QObject::tr("Resolution:"), &dialog), 5, 0);
    grid->addWidget(widgets.resolution, 5, 2);
    grid->addWidget(widgets.resolution_unit, 5, 3);
    grid->addWidget(widgets.resample, 6, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(widgets.method, 6, 1, 1, 3);
    column_layout->addLayout(grid);
    column_layout->addSpacing(26);
    column_layout->addWidget(upscale);
    column_layout->addStretch();

    // The lengths have to exist before the first resolution edit, which may come before any edit
    // of a side.
    remember_printed_lengths(values);
    refresh(widgets, values, format, nullptr);

    // Makes the handler for either side, with `width_side` fixed by copy. For 3000 x 2000 with the
    // link on, a width of 1500 gives a height of 1500 / 1.5 = 1000, and a height of 500 gives a
    // width of 1.5 * 500 = 750.
    auto side_handler = [&widgets, &values, format](bool width_side) {
        return [&widgets, &values, format, width_side](double value) {
            if (values.updating) {
                return;
            }
            values.updating = true;
            QDoubleSpinBox* spin = width_side ? widgets.width : widgets.height;
            MeasurementUnit const unit = unit_of(width_side ? widgets.width_unit : widgets.height_unit);
            // A reference into the working values, so assigning to it below changes the stored
            // side itself.
            int& side = width_side ? values.width : values.height;
            // With resampling the typed length sets pixels and the resolution stays. Without it
            // the roles swap: 3000 pixels typed as 5 inches become 600 ppi, and the refresh then
            // shows the other side's length at 600 ppi as well.
            if (widgets.resample->isChecked()) {
                side = clamped_pixel_count(measurement_unit_to_pixels(value, unit, values.resolution,
                    width_side ? values.reference_width : values.reference_height));
                if (widgets.link->isChecked()) {
                    if (width_side) {
                        values.height = clamped_pixel_count(values.width / values.aspect);
                    } else {
                        values.width = clamped_pixel_count(values.aspect * values.height);
                    }
                }
            } else {
                // Without resampling the pixels stay; the length typed sets the resolution.
                values.resolution = clamped_resolution(
                    side / (std::max(value, 0.000001) / measurement_units_per_inch(unit)), 0.01, 9999.0);
            }
            // Runs after either branch, since both change the printed size.
            remember_printed_lengths(values);
            refresh(widgets, values, format, spin);
            values.updating = false;
        };
    };
    QObject::connect(widgets.width, &QDoubleSpinBox::valueChanged, &dialog, side_handler(true));
    QObject::connect(widgets.height, &QDoubleSpinBox::valueChanged, &dialog, side_handler(false));

    // Keeps both sides in one unit. The other combo is set with its signals blocked, or its own
    // handler would run in turn. No working value changes: the same pixels are only shown in the
    // new unit.
    auto unit_handler = [&widgets, &values, format](QComboBox* other) {
        return [&widgets, &values, format, other](int index) {
            {
                QSignalBlocker const blocker(other);
                other->setCurrentIndex(index);
            }
            refresh(widgets, values, format, nullptr);
        };
    };
    QObject::connect(widgets.width_unit, &QComboBox::currentIndexChanged, &dialog, unit_handler(widgets.height_unit));
    QObject::connect(widgets.height_unit, &QComboBox::currentIndexChanged, &dialog, unit_handler(widgets.width_unit));

    // What stays fixed depends on the unit. In inches, a width of 10 at 300 ppi typed down to 150
    // goes from 3000 to 1500 pixels. In Pixels or Percent, or without resampling, the 3000 pixels
    // stay and the printed width becomes 20 inches. The first branch leaves the remembered lengths
    // alone, so a run of edits does not add up rounding errors.
    QObject::connect(widgets.resolution, &QDoubleSpinBox::valueChanged, &dialog, [&widgets, &values, format](double value) {
        if (values.updating) {
            return;
        }
        values.updating = true;
        double const resolution = clamped_resolution(value * factor_of(widgets.resolution_unit), 0.01, 9999.0);
        if (widgets.resample->isChecked() && measurement_unit_is_physical(unit_of(widgets.width_unit))) {
            // The printed size stays; the pixel size follows the resolution.
            values.width = clamped_pixel_count(resolution * values.width_inches);
            values.height = clamped_pixel_count(resolution * values.height_inches);
            values.resolution = resolution;
        } else {
            values.resolution = resolution;
            remember_printed_lengths(values);
        }
        refresh(widgets, values, format, widgets.resolution);
        values.updating = false;
    });
    // Only the number shown changes. With signals live, 118.11 per centimetre would come back as
    // 299.9994 ppi instead of 300.
    QObject::connect(widgets.resolution_unit, &QComboBox::currentIndexChanged, &dialog, [&widgets, &values](int) {
        QSignalBlocker const blocker(widgets.resolution);
        widgets.resolution->setValue(values.resolution / factor_of(widgets.resolution_unit));
    });
    QObject::connect(widgets.fit, &QComboBox::currentIndexChanged, &dialog, [&widgets, &values, format](int index) {
        QSize const size = widgets.fit->itemData(index).toSize();
        // An item without a size in its data reads as -1 x -1 and changes nothing.
        if (size.width() < 0 || size.height() < 0) {
            return;
        }
        // Keeps both sides between 1 and the largest side a document may have.
        values.width = size.width() == 0 ? 1 : std::min(size.width(), max_document_side);
        values.height = size.height() == 0 ? 1 : std::min(size.height(), max_document_side);
        remember_printed_lengths(values);
        refresh(widgets, values, format, nullptr);
    });
    // Switching off drops any pixel size typed so far and returns to the document's own, while the
    // resolution is kept. Switching on again changes no value and only frees the controls.
    QObject::connect(widgets.resample, &QCheckBox::toggled, &dialog, [&widgets, &values, &document, format](bool on) {
        widgets.fit->setEnabled(on);
        widgets.link->setEnabled(on);
        widgets.method->setEnabled(on);
        set_unit_items_enabled(widgets.width_unit, on);
        set_unit_items_enabled(widgets.height_unit, on);
        if (on) {
            refresh(widgets, values, format, nullptr);
            return;
        }
        values.width = document.width();
        values.height = document.height();
        // Must follow the restored sides, so that the lengths belong to the pixels now in force.
        remember_printed_lengths(values);
        // Percent and Pixels have just been disabled, so a combo standing on either is moved to
        // Inches. Its signal is left live on purpose here.
        if (!measurement_unit_is_physical(unit_of(widgets.width_unit))) {
            // Through the unit handler: the height unit follows and the fields refresh.
            widgets.width_unit->setCurrentIndex(widgets.width_unit->findData(static_cast<int>(MeasurementUnit::Inches)));
        } else {
            refresh(widgets, values, format, nullptr);
        }
    });

    // Composes the picture again from the document for each change of method.
    QObject::connect(widgets.method, &QComboBox::currentIndexChanged, &dialog, [&widgets, &document, preview] {
        preview->setPixmap(image_size_preview_pixmap(document, chosen_method(widgets)));
    });

    // With the text selected, the first key typed replaces the width.
    widgets.width->setFocus();
    widgets.width->selectAll();
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // Taken from the working values, so a length rounded for display does not alter the result.
    // With resampling off, width and height equal the document's own, as no handler moves them in
    // that state.
    ImageSizeRequest request;
    request.width = values.width;
    request.height = values.height;
    request.resolution = values.resolution;
    request.resample = widgets.resample->isChecked();
    request.method = chosen_method(widgets);
    return request;
}

} // namespace velmor::ui
