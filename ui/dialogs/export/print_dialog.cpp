// The "Print" dialog: preview on the left, printer, position and size on the
// right; prints one page or saves it as a PDF file.

#include "ui/dialogs/export/print_dialogs.h"

#include "formats/export/print_pdf.h"
#include "ui/dialogs/export/print_preview_pane.h"
#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct PrintDialogText {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::PrintDialog)
};

// Borrowed pointers to widgets the dialog owns. The two group builders and run_print_dialog fill
// them between them, and all have to be set before the first refresh_print_dialog, which uses them
// without testing for null.
struct PrintDialogControls {
    QComboBox* printer = nullptr;
    QPushButton* page_setup = nullptr;
    QComboBox* area = nullptr;
    QCheckBox* center = nullptr;
    QDoubleSpinBox* offset_x = nullptr;
    QDoubleSpinBox* offset_y = nullptr;
    QCheckBox* fit = nullptr;
    QDoubleSpinBox* percent = nullptr;
    QLabel* scaled_size = nullptr;
    QLabel* image_size = nullptr;
    QLabel* resolution = nullptr;
    QComboBox* units = nullptr;
    QLabel* paper_notice = nullptr;
    QCheckBox* crop_marks = nullptr;
    QPushButton* print = nullptr;
    QPushButton* pdf = nullptr;
    PrintPreviewPane* preview = nullptr;
};

// What one run of the dialog works on; the preview points into it.
struct PrintDialogState {
    // Borrowed from the caller of run_print_dialog, and only read during the run.
    Document const* document = nullptr;
    // Starts from the document's defaults, but the area, scale, position and crop mark fields are
    // overwritten from the controls at each refresh. To change one of these for good, change its
    // control.
    PrintSettings settings;
    QPageLayout layout;
    PrintDialogControls controls;
};

// Sizes come in as inches whatever the unit. 8.5 by 11 inches give "21.59 x 27.94 cm"; a unit
// other than cm or mm is shown with the inch figures unchanged.
QString format_print_size(double width_inches, double height_inches, QString const& unit)
{
    double const factor = unit == QLatin1String("cm") ? 2.54 : unit == QLatin1String("mm") ? 25.4 : 1.0;
    return QStringLiteral("%1 x %2 %3")
        .arg(width_inches * factor, 0, 'f', 2)
        .arg(height_inches * factor, 0, 'f', 2)
        .arg(unit);
}

// Printing smaller packs the same pixels closer, so the resolution is divided by the scale: 300
// PPI at 50% gives 600, at 200% it gives 150. One number is shown when both directions round to
// the same value.
QString effective_resolution_text(Document const& document, double scale_percent)
{
    // The floor of one percent keeps a scale of zero from dividing by zero.
    double const scale = std::max(scale_percent / 100.0, 0.01);
    long long const horizontal =
        std::llround(usable_print_resolution(document.print_settings().horizontal_resolution) / scale);
    long long const vertical =
        std::llround(usable_print_resolution(document.print_settings().vertical_resolution) / scale);
    return horizontal == vertical ? PrintDialogText::tr("%1 PPI").arg(horizontal)
                                  : PrintDialogText::tr("%1 x %2 PPI").arg(horizontal).arg(vertical);
}

// Measures the picture at its actual size against the printable rectangle, both in points. The
// settings are taken by value, so forcing the scale mode here does not reach the dialog's own
// settings.
bool fits_printable_area(Document const& document, PrintSettings settings, QPageLayout const& layout)
{
    settings.scale_mode = PrintScaleMode::actual_size;
    PrintPlacement const actual = calculate_print_placement(document, settings, layout);
    QRectF const printable = print_layout_or_default(layout).paintRect(QPageLayout::Point);
    // Half a point of slack keeps rounding from counting as too large. On a printable width of 540
    // points, 540.4 still fits and 541 does not.
    return actual.width <= printable.width() + 0.5 && actual.height <= printable.height() + 0.5;
}

// The one route from the controls to everything else: it reads the widgets into the settings,
// computes the placement from them, then updates the labels, the paper notice and the preview.
// Each handler ends up here, and printing and PDF saving call it first so that they work on what
// the dialog shows.
void refresh_print_dialog(PrintDialogState& state)
{
    PrintDialogControls const& c = state.controls;
    PrintSettings& settings = state.settings;
    // The item data is 1 for the selection and 0 for the document, so the test does not depend on
    // translated text or on the item's position.
    settings.use_region = c.area->currentData().toInt() == 1;
    settings.scale_mode = c.fit->isChecked() ? PrintScaleMode::fit_to_media : PrintScaleMode::percent;
    settings.scale_percent = c.percent->value();
    settings.center = c.center->isChecked();
    settings.offset_x_inches = c.offset_x->value();
    settings.offset_y_inches = c.offset_y->value();
    settings.crop_marks = c.crop_marks->isChecked();
    c.percent->setEnabled(!c.fit->isChecked());
    c.offset_x->setEnabled(!c.center->isChecked());
    c.offset_y->setEnabled(!c.center->isChecked());

    PrintPlacement const placement = calculate_print_placement(*state.document, settings, state.layout);
    {
        // Without the blocker, writing the box would fire valueChanged and start another refresh
        // from within this one. While fitting, this is how the computed scale becomes visible. The
        // box keeps one decimal, so 33.333 shows as 33.3, while the labels below use the unrounded
        // placement.
        QSignalBlocker const quiet(c.percent);
        c.percent->setValue(placement.scale_percent);
    }
    // The data holds the plain unit code that format_print_size compares; the visible text may be
    // translated.
    QString const unit = c.units->currentData().toString();
    c.scaled_size->setText(format_print_size(placement.width_inches, placement.height_inches, unit));
    c.resolution->setText(effective_resolution_text(*state.document, placement.scale_percent));
    // A copy at actual size gives the unscaled dimensions for the image label. Changing the
    // settings themselves would alter what is printed.
    PrintSettings actual = settings;
    actual.scale_mode = PrintScaleMode::actual_size;
    actual.scale_percent = 100;
    PrintPlacement const natural = calculate_print_placement(*state.document, actual, state.layout);
    c.image_size->setText(format_print_size(natural.width_inches, natural.height_inches, unit));
    PaperOverlap const overlap = placement_on_paper(placement, state.layout);
    c.paper_notice->setText(overlap == PaperOverlap::none
            ? PrintDialogText::tr("The picture lies wholly off the paper, so nothing of it will print.")
            : overlap == PaperOverlap::partly
            ? PrintDialogText::tr("Part of the picture lies off the paper and will not print.")
            : QString());
    // Hidden when the whole picture is on the paper, so the empty label takes no room under the
    // preview.
    c.paper_notice->setVisible(overlap != PaperOverlap::whole);
    // The preview works from pointers to the settings and layout changed above, so it needs a
    // repaint but no new data.
    c.preview->update();
}

// A disabled combo is the sign fill_printer_combo leaves when no printer is installed. The empty
// name then stands for the system default, as it also does for a listed printer that has no name.
QString chosen_printer_name(PrintDialogControls const& controls)
{
    return controls.printer->isEnabled() ? controls.printer->currentData().toString() : QString();
}

// The chosen printer (or the system's default without one), set up on the
// dialog's layout.
std::unique_ptr<QPrinter> prepare_chosen_printer(PrintDialogState const& state)
{
    // An empty name, or one that printerInfo no longer finds, leaves info null, and the printer is
    // then built without it.
    QString const name = chosen_printer_name(state.controls);
    QPrinterInfo const info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The test matters because QPrinter takes an empty name as a request for PDF output.
    if (!name.isEmpty()) {
        printer->setPrinterName(name);
    }
    // Comes last so that the layout is applied to the printer finally selected.
    configure_print_device(*printer, state.layout, QStringLiteral("Velmor Print"));
    return printer;
}

// Needs the print button to exist already, because it disables it when there is nothing to print
// on. It is therefore called after the button box is built, not with the output group.
void fill_printer_combo(QComboBox& combo, QPushButton& print)
{
    QList<QPrinterInfo> const printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        combo.addItem(PrintDialogText::tr("No printers installed"), QString());
        // Also read by chosen_printer_name, which would otherwise go by the data of this
        // placeholder item.
        combo.setEnabled(false);
        // A disabled button alone does not say why it is; the tip does, and
        // points at the output that still works.
        print.setEnabled(false);
        print.setToolTip(PrintDialogText::tr("No printer is installed. Save PDF... writes the page as a PDF file."));
        return;
    }
    int chosen = -1;
    for (QPrinterInfo const& info : printers) {
        QString text = info.printerName().isEmpty() ? PrintDialogText::tr("Unnamed Printer") : info.printerName();
        if (info.isDefault()) {
            text += PrintDialogText::tr(" (Default)");
            // The item is added just below, so the count before that is the index it will get.
            chosen = combo.count();
        }
        // The bare name is kept as data, since the text may carry the default mark or the wording
        // for an unnamed printer and would not find the device.
        combo.addItem(text, info.printerName());
    }
    // With no default printer the index is still -1, and the first printer is selected.
    combo.setCurrentIndex(std::max(chosen, 0));
}

// Range and decimals are set before the value, because the spin box fits a value to the limits it
// has at that moment. With Qt's own upper limit of 99.99, a starting scale of 100 would become
// 99.99.
QDoubleSpinBox* print_dialog_spin(QDialog& dialog, char const* name, double minimum, double maximum, int decimals,
    QString const& suffix, double value, int min_width)
{
    auto* spin = new QDoubleSpinBox(&dialog);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setValue(value);
    configure_dialog_spinbox(spin, min_width);
    return spin;
}

// Builds the printer combo empty; fill_printer_combo adds the names once the print button exists.
QWidget* build_output_group(QDialog& dialog, PrintDialogControls& c)
{
    auto* group = new QGroupBox(PrintDialogText::tr("Output"), &dialog);
    auto* column = new QVBoxLayout(group);
    auto* form = new QFormLayout;
    c.printer = new QComboBox(group);
    c.printer->setObjectName(QStringLiteral("printPrinterCombo"));
    // Its names arrive after it is built ("No printers installed" among them):
    // the box keeps the width they need instead of giving way to the form.
    c.printer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.printer->setSizePolicy(QSizePolicy::Minimum, c.printer->sizePolicy().verticalPolicy());
    // The toolkit's hint leaves a longer name cut under the window's style
    // sheet ("No printers installed" in Japanese).
    keep_wide_enough_for_choices(c.printer);
    form->addRow(PrintDialogText::tr("Printer"), c.printer);
    column->addLayout(form);
    c.page_setup = new QPushButton(PrintDialogText::tr("Page Setup..."), group);
    c.page_setup->setObjectName(QStringLiteral("printPageSetupButton"));
    column->addWidget(c.page_setup);
    return group;
}

// Only builds and presets the widgets. Nothing is connected yet, so the presets trigger no
// refresh; the first one in run_print_dialog enables or greys the fields to match them.
QWidget* build_position_group(QDialog& dialog, PrintDialogControls& c, bool has_selection, bool starts_fitted)
{
    auto* group = new QGroupBox(PrintDialogText::tr("Position and Size"), &dialog);
    auto* form = new QFormLayout(group);
    c.area = new QComboBox(group);
    c.area->setObjectName(QStringLiteral("printAreaCombo"));
    c.area->addItem(PrintDialogText::tr("Document"), 0);
    // Without a usable selection the item is missing, so use_region can only become false.
    if (has_selection) {
        c.area->addItem(PrintDialogText::tr("Selection"), 1);
    }
    // The dialog opens on the whole document even when there is a selection, and the first refresh
    // writes that into the settings.
    c.area->setCurrentIndex(0);
    form->addRow(PrintDialogText::tr("Print"), c.area);
    c.center = new QCheckBox(PrintDialogText::tr("Center Image"), group);
    c.center->setObjectName(QStringLiteral("printCenterCheck"));
    c.center->setChecked(true);
    form->addRow(c.center);
    QString const inches = QStringLiteral(" in");
    // Offsets are in inches, as the suffix says; the units combo changes only the size labels. A
    // negative value is allowed, which can move the picture past the paper's edge and bring up the
    // notice.
    c.offset_x = print_dialog_spin(dialog, "printOffsetXSpin", -100, 100, 2, inches, 0, 92);
    c.offset_y = print_dialog_spin(dialog, "printOffsetYSpin", -100, 100, 2, inches, 0, 92);
    form->addRow(PrintDialogText::tr("X"), c.offset_x);
    form->addRow(PrintDialogText::tr("Y"), c.offset_y);
    auto* heading = new QLabel(PrintDialogText::tr("Scaled Print Size"), group);
    heading->setObjectName(QStringLiteral("printScaledSizeTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    form->addRow(heading);
    c.fit = new QCheckBox(PrintDialogText::tr("Scale to fit media"), group);
    c.fit->setObjectName(QStringLiteral("printScaleToFitCheck"));
    // Decided by the caller from the picture's actual size, so a picture too large for the page
    // opens fitted and a smaller one opens unscaled.
    c.fit->setChecked(starts_fitted);
    form->addRow(c.fit);

    auto* scale_row = new QWidget(group);
    auto* scale_layout = new QHBoxLayout(scale_row);
    scale_layout->setContentsMargins(0, 0, 0, 0);
    scale_layout->setSpacing(8);
    // The lower limit of 1 matches the one percent floor in effective_resolution_text, so a scale
    // typed here is never raised there.
    c.percent = print_dialog_spin(dialog, "printScalePercentSpin", 1, 1000, 1, QStringLiteral("%"), 100, 82);
    c.scaled_size = new QLabel(scale_row);
    c.scaled_size->setObjectName(QStringLiteral("printScaleSizeLabel"));
    c.scaled_size->setMinimumWidth(112);
    scale_layout->addWidget(c.percent);
    scale_layout->addWidget(c.scaled_size, 1);
    form->addRow(PrintDialogText::tr("Scale"), scale_row);
    c.image_size = new QLabel(group);
    c.image_size->setObjectName(QStringLiteral("printImageSizeLabel"));
    form->addRow(PrintDialogText::tr("Image"), c.image_size);
    auto* divider = new QFrame(group);
    divider->setObjectName(QStringLiteral("printSizeDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    form->addRow(divider);

    auto* resolution_row = new QWidget(group);
    auto* resolution_layout = new QHBoxLayout(resolution_row);
    resolution_layout->setContentsMargins(0, 0, 0, 0);
    resolution_layout->setSpacing(10);
    c.resolution = new QLabel(resolution_row);
    c.resolution->setObjectName(QStringLiteral("printResolutionValueLabel"));
    c.units = new QComboBox(resolution_row);
    c.units->setObjectName(QStringLiteral("printUnitsCombo"));
    // Text and data look alike, but only the text is translated. The data must stay one of the
    // codes format_print_size knows.
    c.units->addItem(PrintDialogText::tr("in"), QStringLiteral("in"));
    c.units->addItem(PrintDialogText::tr("cm"), QStringLiteral("cm"));
    c.units->addItem(PrintDialogText::tr("mm"), QStringLiteral("mm"));
    keep_wide_enough_for_choices(c.units);
    resolution_layout->addWidget(c.resolution);
    resolution_layout->addStretch(1);
    resolution_layout->addWidget(new QLabel(PrintDialogText::tr("Units:"), resolution_row));
    resolution_layout->addWidget(c.units);
    form->addRow(PrintDialogText::tr("Print Resolution"), resolution_row);
    c.crop_marks = new QCheckBox(PrintDialogText::tr("Print crop marks"), group);
    c.crop_marks->setObjectName(QStringLiteral("printCropMarksCheck"));
    form->addRow(c.crop_marks);
    return group;
}

void show_print_failure(QDialog& dialog, QString const& title, QString const& object_name, char const* text)
{
    show_critical_message(&dialog, title, QString::fromUtf8(text), object_name);
}

// The setup dialog works on a temporary printer that starts with the current layout. Only the
// layout is copied back, and only on acceptance, so a cancel changes nothing and the combo keeps
// its printer. The refresh is needed because placement and paper notice depend on the layout.
void run_page_setup_inside(QDialog& dialog, PrintDialogState& state)
{
    std::unique_ptr<QPrinter> const printer = prepare_chosen_printer(state);
    if (exec_page_setup_dialog(*printer, &dialog, QStringLiteral("printPageSetupDialog"))) {
        state.layout = printer->pageLayout();
        refresh_print_dialog(state);
    }
}

// Sends the page and closes the dialog only on success. After a failure the dialog stays open with
// its settings, so the user can pick another printer or save a PDF.
void print_on_chosen_printer(QDialog& dialog, PrintDialogState& state, QPageLayout* caller_layout)
{
    refresh_print_dialog(state);
    try {
        std::unique_ptr<QPrinter> const printer = prepare_chosen_printer(state);
        // Thrown rather than shown directly, so that a bad printer, a refused page and an
        // exception from painting all end in the one message box below.
        if (!printer->isValid()) {
            throw std::runtime_error("Selected printer is not available");
        }
        if (!paint_print_page_to_device(*printer, *state.document, state.settings)) {
            throw std::runtime_error("Selected printer did not accept the page");
        }
        // Read back from the printer, whose layout may differ from the one asked for. It runs only
        // after the page was accepted, so a failed attempt leaves the dialog's layout as it was.
        state.layout = printer->pageLayout();
    } catch (std::exception const& error) {
        show_print_failure(
            dialog, PrintDialogText::tr("Print failed"), QStringLiteral("printFailedMessageBox"), error.what());
        return;
    }
    // Reached only on success, so the caller's layout is untouched after a failure. Null means the
    // caller does not want it back.
    if (caller_layout != nullptr) {
        *caller_layout = state.layout;
    }
    dialog.accept();
}

// Writes the page from the settings and layout alone, without a printer, so it also works when
// none is installed. Cancelling, refusing to replace a file or a failed write each return before
// accept and leave the dialog open.
void save_print_pdf(QDialog& dialog, PrintDialogState& state, QPageLayout* caller_layout)
{
    refresh_print_dialog(state);
    // The dialog adds the suffix to a bare name before it asks about
    // replacing a file, so an existing PDF is never replaced unasked.
    QString path = get_save_file_name(&dialog, PrintDialogText::tr("Save Print PDF"), print_pdf_initial_path(),
        PrintDialogText::tr("PDF Document (*.pdf)"), nullptr, QStringLiteral("savePrintPdfFileDialog"), {},
        QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return;
    }
    // The comparison ignores case, so "proof.PDF" is kept as it is and does not become
    // "proof.PDF.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // A name with another extension ("proof.png") keeps it and gets ".pdf"
        // after it; the dialog confirmed only the name without, so the file
        // about to be replaced is asked about here.
        path += QStringLiteral(".pdf");
        // No is the preselected answer, and only an explicit Yes goes on; closing the question
        // counts as a refusal.
        if (QFileInfo::exists(path)
            && show_warning_message(&dialog, PrintDialogText::tr("Save Print PDF"),
                   PrintDialogText::tr("%1 already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QStringLiteral("printPdfReplaceMessageBox"))
                != QMessageBox::Yes) {
            return;
        }
    }
    try {
        // A false result is turned into an exception so that it shares the message box with errors
        // thrown by the writer.
        if (!write_print_pdf(path, *state.document, state.settings, state.layout)) {
            throw std::runtime_error("Could not write PDF");
        }
    } catch (std::exception const& error) {
        show_print_failure(
            dialog, PrintDialogText::tr("PDF failed"), QStringLiteral("pdfFailedMessageBox"), error.what());
        return;
    }
    if (caller_layout != nullptr) {
        *caller_layout = state.layout;
    }
    dialog.accept();
}

// The handlers hold state by reference and caller_layout as a pointer. Both outlast the dialog's
// run, because state is a local of run_print_dialog and the caller's layout belongs to its caller.
// Connect after the first refresh, so that setting up the controls does not run the handlers.
void connect_print_dialog(QDialog& dialog, PrintDialogState& state, QPageLayout* caller_layout)
{
    PrintDialogControls const& c = state.controls;
    auto refresh = [&state] { refresh_print_dialog(state); };
    QObject::connect(c.area, &QComboBox::currentIndexChanged, &dialog, refresh);
    // A change of unit alters only label text, but it takes the same route as the rest so that
    // there is one place that writes the labels.
    QObject::connect(c.units, &QComboBox::currentIndexChanged, &dialog, refresh);
    QObject::connect(c.percent, &QDoubleSpinBox::valueChanged, &dialog, refresh);
    QObject::connect(c.offset_x, &QDoubleSpinBox::valueChanged, &dialog, refresh);
    QObject::connect(c.offset_y, &QDoubleSpinBox::valueChanged, &dialog, refresh);
    for (QCheckBox* box : {c.center, c.crop_marks}) {
        QObject::connect(box, &QCheckBox::toggled, &dialog, refresh);
    }
    // Leaving the fit goes back to 100% instead of keeping the fitted figure: a picture fitted at
    // 37.5% returns to its actual size. The blocker keeps that write from refreshing once on its
    // own before the refresh below.
    QObject::connect(c.fit, &QCheckBox::toggled, &dialog, [&state](bool fitted) {
        if (!fitted) {
            QSignalBlocker const quiet(state.controls.percent);
            state.controls.percent->setValue(100);
        }
        refresh_print_dialog(state);
    });
    QObject::connect(
        c.page_setup, &QPushButton::clicked, &dialog, [&dialog, &state] { run_page_setup_inside(dialog, state); });
    QObject::connect(c.print, &QPushButton::clicked, &dialog,
        [&dialog, &state, caller_layout] { print_on_chosen_printer(dialog, state, caller_layout); });
    QObject::connect(c.pdf, &QPushButton::clicked, &dialog,
        [&dialog, &state, caller_layout] { save_print_pdf(dialog, state, caller_layout); });
}

} // namespace

// Returns true after a page was printed or a PDF was written, false when the dialog was dismissed.
// A null layout means starting from the default one and handing nothing back.
bool run_print_dialog(QWidget* parent, Document const& document, std::optional<QRect> selection, QPageLayout* layout)
{
    // Declared before the dialog, so it is destroyed after it. The preview and the handlers point
    // into it and must not outlive it.
    PrintDialogState state;
    state.document = &document;
    state.settings = default_print_settings(document, selection);
    state.layout = print_layout_or_default(layout != nullptr ? *layout : QPageLayout());
    // Uses the default settings before any control exists, because the fit box has to be built
    // with the answer. A picture 720 points wide on a printable width of 540 starts fitted.
    bool const starts_fitted = !fits_printable_area(document, state.settings, state.layout);

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("velmorPrintDialog"));
    dialog.setWindowTitle(PrintDialogText::tr("Print"));
    dialog.resize(760, 520);
    auto* top = new QHBoxLayout(&dialog);
    top->setContentsMargins(12, 12, 12, 12);
    top->setSpacing(14);
    PrintDialogControls& c = state.controls;
    c.preview = new PrintPreviewPane(&dialog);
    // The preview's own word for a picture it shows off the paper.
    c.paper_notice = new QLabel(&dialog);
    c.paper_notice->setObjectName(QStringLiteral("printPaperNoticeLabel"));
    c.paper_notice->setWordWrap(true);
    c.paper_notice->setVisible(false);
    auto* preview_column = new QVBoxLayout;
    preview_column->setContentsMargins(0, 0, 0, 0);
    preview_column->addWidget(c.preview, 1);
    preview_column->addWidget(c.paper_notice, 0);
    top->addLayout(preview_column, 1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    top->addLayout(column, 0);
    column->addWidget(build_output_group(dialog, c));
    // A rectangle with no width or height is not valid, so an empty selection counts as none and
    // is not offered.
    column->addWidget(build_position_group(dialog, c, selection.has_value() && selection->isValid(), starts_fitted));
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(&dialog);
    c.print = buttons->addButton(PrintDialogText::tr("Print"), QDialogButtonBox::AcceptRole);
    c.print->setObjectName(QStringLiteral("printDialogPrintButton"));
    c.pdf = buttons->addButton(PrintDialogText::tr("Save PDF..."), QDialogButtonBox::ActionRole);
    c.pdf->setObjectName(QStringLiteral("printDialogPdfButton"));
    buttons->addButton(QDialogButtonBox::Cancel);
    // Only the reject side of the box is connected. The print button has the accept role, but the
    // dialog must not close by that alone: its own handler calls accept once the page has gone
    // out.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    fill_printer_combo(*c.printer, *c.print);

    c.preview->set_sources(state.document, &state.settings, &state.layout);
    // The sources have to be set before this first refresh, which ends by repainting the preview.
    // It also fills the labels and enabled states that the builders left open.
    refresh_print_dialog(state);
    connect_print_dialog(dialog, state, layout);
    return exec_dialog(dialog) == QDialog::Accepted;
}

} // namespace velmor::ui
