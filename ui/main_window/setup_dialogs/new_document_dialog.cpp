/*
 * Asks for the size, resolution and background of a new document, or for the clipboard's image as
 * its source. Presets and fields feed one set of working values in pixels and pixels per inch.
 * Choosing a preset fills the fields, and editing a field selects the preset that matches, or
 * Custom. Signals are blocked whenever code rather than the user sets a field or the preset, which
 * keeps these two directions from chasing each other. The dialog does not block its window and may
 * be deleted while it waits, so its widgets are read only after a check that it still exists.
 */
#include "ui/main_window/setup_dialogs/new_document_dialog.h"

#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/setup_dialogs/size_rounding.h"
#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSize>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// Keys for the data on each preset item. Data that was never set reads as false, so only the
// clipboard item needs its flag.
constexpr int size_role = Qt::UserRole;          // QSize
constexpr int clipboard_role = Qt::UserRole + 1; // true on the clipboard preset
// A value of 0 means that the preset brings no resolution and the current one stays.
constexpr int resolution_role = Qt::UserRole + 2; // pixels per inch

// A null image stands for no clipboard as well as for a clipboard without a picture. It is read
// once at opening, for the preset, and again on OK, for the request.
QImage clipboard_image()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard == nullptr ? QImage() : clipboard->image(QClipboard::Clipboard);
}

// The dialog's working values, shared by every handler.
// The working values, shared by every handler.
struct NewDocumentValues {
    // The same size and resolution as the preset selected at opening. Width and height are whole
    // pixels whatever unit is shown.
    int width = 1024;
    int height = 768;
    // Pixels per inch, also while the field shows pixels per centimetre.
    double resolution = 300.0;
    // Printed lengths, about 3.41 x 2.56 inches here. A resolution edit in a physical unit
    // multiplies by them, so they are renewed after other changes of size or resolution.
    double width_inches = 1024.0 / 300.0;
    double height_inches = 768.0 / 300.0;
};

// Pointers to widgets owned by the dialog; they dangle once it is deleted.
struct NewDocumentWidgets {
    QComboBox* preset = nullptr;
    QDoubleSpinBox* width = nullptr;
    QDoubleSpinBox* height = nullptr;
    QComboBox* unit = nullptr;
    QDoubleSpinBox* resolution = nullptr;
    QComboBox* resolution_unit = nullptr;
    QComboBox* background = nullptr;
};

// Appends the item first and then attaches its data by index. A size of -1 x -1 marks a preset
// that leaves the size alone.
void add_new_document_preset(QComboBox* combo, QString const& text, QSize size, double resolution)
{
    combo->addItem(text);
    int const index = combo->count() - 1;
    combo->setItemData(index, size, size_role);
    combo->setItemData(index, resolution, resolution_role);
}

// A size or resolution typed by hand names the preset it matches, else
// "Custom": the combo never names a preset the fields no longer hold.
void show_preset_of_values(NewDocumentWidgets const& widgets, NewDocumentValues const& values)
{
    QComboBox* combo = widgets.preset;
    int custom = -1;
    int matching = -1;
    for (int index = 0; index < combo->count(); ++index) {
        // The clipboard preset is never picked by a matching size: it would turn the answer into a
        // request for the clipboard's image when the user had only typed numbers.
        if (combo->itemData(index, clipboard_role).toBool()) {
            continue;
        }
        QSize const size = combo->itemData(index, size_role).toSize();
        double const resolution = combo->itemData(index, resolution_role).toDouble();
        if (size.width() < 0) {
            // The first match wins. The tolerance absorbs the rounding of the field: 118.11 pixels
            // per centimetre is 299.9994 ppi and still counts as 300.
            custom = index;
        } else if (matching < 0 && size == QSize(values.width, values.height)
            && std::abs(resolution - values.resolution) < 0.005) {
            matching = index;
        }
    }
    int const shown = matching >= 0 ? matching : custom;
    if (shown >= 0 && shown != combo->currentIndex()) {
        // Unblocked, the change would apply the preset and rewrite the field the user is typing
        // in.
        QSignalBlocker const quiet(combo);
        combo->setCurrentIndex(shown);
    }
}

MeasurementUnit current_unit(NewDocumentWidgets const& widgets)
{
    return static_cast<MeasurementUnit>(widgets.unit->currentData().toInt());
}

// Pixels per inch in one unit of the field, 1.0 or 2.54. The fallback of 1 keeps the division in
// the refresh away from zero.
double resolution_factor(NewDocumentWidgets const& widgets)
{
    double const factor = widgets.resolution_unit->currentData().toDouble();
    return factor > 0.0 ? factor : 1.0;
}

// Shows the stored pixels in the current unit, so the resolution has to be up to date first.
void refresh_new_document_size_spins(NewDocumentWidgets const& widgets, NewDocumentValues const& values)
{
    MeasurementUnit const unit = current_unit(widgets);
    bool const pixels = unit == MeasurementUnit::Pixels;
    auto show = [&](QDoubleSpinBox* spin, int length) {
        // Otherwise the rounded length would come back through the side handler and could shift
        // the pixel count.
        QSignalBlocker const blocker(spin);
        // Decimals and range precede the value, since setValue rounds and clamps to whatever is
        // set at that moment.
        spin->setDecimals(measurement_unit_decimals(unit));
        spin->setRange(pixels ? 1.0 : 0.001, 999999.0);
        spin->setValue(pixels_to_measurement_unit(length, unit, values.resolution, length));
    };
    show(widgets.width, values.width);
    show(widgets.height, values.height);
}

void refresh_new_document_resolution_spin(NewDocumentWidgets const& widgets, NewDocumentValues const& values)
{
    QSignalBlocker const blocker(widgets.resolution);
    widgets.resolution->setValue(values.resolution / resolution_factor(widgets));
}

// Copies the preset into the working values and then shows them. Custom has neither size nor
// resolution, so both stay. Clipboard without an image keeps the size but still sets 72 ppi. A
// side of 0 becomes 1, and larger ones stop at the document limit.
void apply_new_document_preset(NewDocumentWidgets const& widgets, NewDocumentValues& values, int index)
{
    QComboBox* combo = widgets.preset;
    QSize const size = combo->itemData(index, size_role).toSize();
    if (size.width() >= 0 && size.height() >= 0) {
        values.width = size.width() == 0 ? 1 : std::min(size.width(), max_document_side);
        values.height = size.height() == 0 ? 1 : std::min(size.height(), max_document_side);
    }
    if (double const resolution = combo->itemData(index, resolution_role).toDouble(); resolution > 0.0) {
        values.resolution = resolution;
    }
    // Size and resolution are both settled by now; the lengths depend on the two together, and so
    // do the fields refreshed next.
    remember_printed_lengths(values);
    refresh_new_document_size_spins(widgets, values);
    refresh_new_document_resolution_spin(widgets, values);
    // The clipboard's image decides everything but the preset itself, so the other inputs are
    // locked; any other preset unlocks them.
    bool const editable = !combo->itemData(index, clipboard_role).toBool();
    for (QWidget* control : {static_cast<QWidget*>(widgets.width), static_cast<QWidget*>(widgets.height),
             static_cast<QWidget*>(widgets.unit), static_cast<QWidget*>(widgets.resolution),
             static_cast<QWidget*>(widgets.resolution_unit), static_cast<QWidget*>(widgets.background)}) {
        control->setEnabled(editable);
    }
}

// Puts a value and its unit side by side as one form field. The layout makes both children of the
// new row, and the row belongs to `parent`, so the pointers kept elsewhere stay good.
QWidget* spin_with_combo(QWidget* parent, QDoubleSpinBox* spin, QComboBox* combo)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spin, 1);
    // The spin box gives way first: a unit narrower than its longest name
    // cuts it ("pixel/inc").
    keep_wide_enough_for_choices(combo);
    layout->addWidget(combo, 0);
    return row;
}

} // namespace

// Builds the form, connects the handlers, applies the first preset and waits for an answer.
// Cancelling and losing the dialog both return nothing.
std::optional<NewDocumentRequest> request_new_document(QWidget* parent)
{
    // Declared before the dialog, so they outlive every handler bound to it.
    NewDocumentValues values;
    NewDocumentWidgets widgets;
    // On the heap: the window stays usable while the dialog waits, and a window
    // closed meanwhile deletes it as its child.
    QPointer<QDialog> const owner = new QDialog(parent);
    QDialog& dialog = *owner;
    // Deletes the dialog on every way out. If the parent has already done so, the QPointer is null
    // and the delete does nothing.
    auto const discard = qScopeGuard([&owner] { delete owner.data(); });
    dialog.setObjectName(QStringLiteral("velmorNewDocumentDialog"));
    dialog.setWindowTitle(QObject::tr("New Document"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    // Serves only to size and enable the clipboard preset; the picture handed over is read again
    // on OK.
    QImage const image_at_open = clipboard_image();


    widgets.preset = new QComboBox(&dialog);
    widgets.preset->setObjectName(QStringLiteral("newDocumentPresetCombo"));
    // Has to stay the first item: the flag set below and the disabling further down both address
    // index 0.
    add_new_document_preset(
        widgets.preset, QObject::tr("Clipboard"), image_at_open.isNull() ? QSize(-1, -1) : image_at_open.size(), 72.0);
    widgets.preset->setItemData(0, true, clipboard_role);
    add_new_document_preset(widgets.preset, QObject::tr("1024 x 768"), QSize(1024, 768), 300.0);
    add_new_document_preset(widgets.preset, QObject::tr("A4 300 ppi"), QSize(2480, 3508), 300.0);
    add_new_document_preset(widgets.preset, QObject::tr("A3 300 ppi"), QSize(3508, 4961), 300.0);
    add_new_document_preset(widgets.preset, QObject::tr("US Letter 300 ppi"), QSize(2550, 3300), 300.0);
    add_new_document_preset(widgets.preset, QObject::tr("1080p"), QSize(1920, 1080), 72.0);
    add_new_document_preset(widgets.preset, QObject::tr("4K"), QSize(3840, 2160), 72.0);
    // What the fields hold when they match no preset; choosing it keeps them.
    add_new_document_preset(widgets.preset, QObject::tr("Custom"), QSize(-1, -1), 0.0);
    if (image_at_open.isNull()) {
        if (auto* model = qobject_cast<QStandardItemModel*>(widgets.preset->model())) {
            if (QStandardItem* item = model->item(0)) {
                item->setEnabled(false);
            }
        }
    }
    // No handler is connected yet, so this only selects the item; the explicit call after the
    // connections fills the fields. Index 1 can be chosen even when the clipboard entry is
    // disabled.
    widgets.preset->setCurrentIndex(1);
    form->addRow(QObject::tr("Preset"), widgets.preset);

    widgets.width = new QDoubleSpinBox(&dialog);
    widgets.width->setObjectName(QStringLiteral("newDocumentWidthSpin"));
    widgets.unit = new QComboBox(&dialog);
    widgets.unit->setObjectName(QStringLiteral("newDocumentUnitCombo"));
    // The first unit added becomes the current one, so the dialog opens in Pixels.
    for (MeasurementUnit unit : {MeasurementUnit::Pixels, MeasurementUnit::Inches, MeasurementUnit::Centimeters,
             MeasurementUnit::Millimeters}) {
        widgets.unit->addItem(measurement_unit_name(unit), static_cast<int>(unit));
    }
    form->addRow(QObject::tr("Width"), spin_with_combo(&dialog, widgets.width, widgets.unit));

    widgets.height = new QDoubleSpinBox(&dialog);
    widgets.height->setObjectName(QStringLiteral("newDocumentHeightSpin"));
    form->addRow(QObject::tr("Height"), widgets.height);

    widgets.resolution = new QDoubleSpinBox(&dialog);
    widgets.resolution->setObjectName(QStringLiteral("newDocumentResolutionSpin"));
    widgets.resolution->setDecimals(2);
    // Needed before the value, as a new QDoubleSpinBox allows no more than 99.99.
    widgets.resolution->setRange(0.01, 9999.0);
    widgets.resolution->setValue(300.0);
    widgets.resolution_unit = new QComboBox(&dialog);
    widgets.resolution_unit->setObjectName(QStringLiteral("newDocumentResolutionUnitCombo"));
    widgets.resolution_unit->addItem(QObject::tr("Pixels/Inch"), 1.0);
    widgets.resolution_unit->addItem(QObject::tr("Pixels/Centimeter"), 2.54);
    form->addRow(QObject::tr("Resolution"), spin_with_combo(&dialog, widgets.resolution, widgets.resolution_unit));

    widgets.background = new QComboBox(&dialog);
    widgets.background->setObjectName(QStringLiteral("newDocumentBackgroundCombo"));
    widgets.background->addItem(QObject::tr("White"), QColor(255, 255, 255));
    widgets.background->addItem(QObject::tr("Black"), QColor(0, 0, 0));
    widgets.background->addItem(QObject::tr("Transparent"), QColor(0, 0, 0, 0));
    widgets.background->setCurrentIndex(0);
    form->addRow(QObject::tr("Background"), widgets.background);

    for (QDoubleSpinBox* spin : {widgets.width, widgets.height, widgets.resolution}) {
        configure_dialog_spinbox(spin, 92);
    }

    // `side` refers to the width or height in the working values, not to a local, so the handler
    // can use it after this factory has returned. Typing 5 inches at 300 ppi stores 1500 pixels.
    // The sides are independent here, and the typed field is not rewritten.
    auto side_changed = [&widgets, &values](int& side) {
        return [&widgets, &values, &side](double value) {
            side = clamped_pixel_count(measurement_unit_to_pixels(value, current_unit(widgets), values.resolution, 0.0));
            remember_printed_lengths(values);
            show_preset_of_values(widgets, values);
        };
    };
    QObject::connect(widgets.width, &QDoubleSpinBox::valueChanged, &dialog, side_changed(values.width));
    QObject::connect(widgets.height, &QDoubleSpinBox::valueChanged, &dialog, side_changed(values.height));
    QObject::connect(widgets.unit, &QComboBox::currentIndexChanged, &dialog,
        [&widgets, &values](int) { refresh_new_document_size_spins(widgets, values); });
    // With A4 at 300 ppi shown in inches, typing 150 halves 2480 x 3508 to 1240 x 1754. Shown in
    // Pixels, 2480 x 3508 stays and the printed size doubles.
    QObject::connect(widgets.resolution, &QDoubleSpinBox::valueChanged, &dialog, [&widgets, &values](double value) {
        double const resolution = clamped_resolution(value * resolution_factor(widgets), 0.01, 9999.0);
        if (measurement_unit_is_physical(current_unit(widgets))) {
            // A physical size stays what it was; the pixels follow the resolution.
            values.width = clamped_pixel_count(resolution * values.width_inches);
            values.height = clamped_pixel_count(resolution * values.height_inches);
            values.resolution = resolution;
            // The new pixel counts are rounded and limited, so the lengths shown are brought in
            // line with them.
            refresh_new_document_size_spins(widgets, values);
        } else {
            values.resolution = resolution;
            remember_printed_lengths(values);
        }
        // Comes after both branches, as either can leave the preset behind: 1024 x 768 at 150 ppi
        // matches none and shows Custom.
        show_preset_of_values(widgets, values);
    });
    QObject::connect(widgets.resolution_unit, &QComboBox::currentIndexChanged, &dialog,
        [&widgets, &values](int) { refresh_new_document_resolution_spin(widgets, values); });
    QObject::connect(widgets.preset, &QComboBox::currentIndexChanged, &dialog,
        [&widgets, &values](int index) { apply_new_document_preset(widgets, values, index); });
    // Called by hand because the preset was selected before its handler was connected. It needs
    // all the widgets it fills or enables, so it cannot move further up.
    apply_new_document_preset(widgets, values, widgets.preset->currentIndex());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Beyond this point the dialog is known to exist. The widget pointers must not be used before
    // the check, since closing the window could have deleted them during the wait.
    if (run_non_modal_dialog(dialog) != QDialog::Accepted || owner.isNull()) {
        return std::nullopt;
    }
    NewDocumentRequest request;
    request.from_clipboard = widgets.preset->currentData(clipboard_role).toBool();
    request.width = values.width;
    request.height = values.height;
    request.resolution = values.resolution;
    // Reads back the QColor stored with the item; Transparent is black with an alpha of 0.
    request.background = widgets.background->currentData().value<QColor>();
    if (request.from_clipboard) {
        // Read on OK, so the request carries what the clipboard holds now, which is a null image
        // if the picture has gone meanwhile.
        request.clipboard_image = clipboard_image();
    }
    return request;
}

} // namespace velmor::ui
