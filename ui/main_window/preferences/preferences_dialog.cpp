/*
 * Builds the tabbed preferences dialog, runs it and collects the result, all within one function
 * call. The widgets start from the request's values, or straight from the stored settings for
 * options the request does not carry. On acceptance the latter are written back to the settings,
 * while the canvas, pen and wheel choices go into the returned outcome for the caller to apply.
 * Two controls act earlier: the language combo while the dialog is open, and the stress test
 * button, which stores its size and then accepts the dialog. Widget texts are bound to their
 * untranslated sources, so an open dialog can change language.
 */
#include "ui/main_window/preferences/preferences_dialog.h"

#include "ui/main_window/preferences/grid_overlay_preview.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/hotkeys/hotkey_editor_panel.h"
#include "ui/shell/localization/dialog_retranslation.h"
#include "ui/shell/localization/language_preferences.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/settings/app_settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// The two handles needed while a tab is being filled: the scroll area, which becomes the tab
// itself, and the layout of the widget inside it, which takes the panels. Both objects belong to
// Qt's parent chain, so copies of this struct own nothing.
struct Page {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* layout = nullptr;
};

// Creates the page without making it a tab yet. Fill it through `layout` and then call
// finish_page, which does the addTab; the order of those finish_page calls is the order of the
// tabs.
Page add_preferences_page(QTabWidget* tabs)
{
    Page page;
    page.scroll = new QScrollArea(tabs);
    page.scroll->setObjectName(QStringLiteral("preferencesTabScroll"));
    // The page widget follows the width of the viewport. With the horizontal bar switched off
    // below, content that is too tall scrolls and content that is too wide has no bar to reach it.
    page.scroll->setWidgetResizable(true);
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* widget = new QWidget(page.scroll);
    widget->setObjectName(QStringLiteral("preferencesTabPage"));
    page.layout = new QVBoxLayout(widget);
    page.layout->setContentsMargins(12, 12, 12, 12);
    page.layout->setSpacing(10);
    page.scroll->setWidget(widget);
    return page;
}

// The tab's title follows a language switch: its source stays on the page.
void finish_page(QTabWidget* tabs, Page const& page, char const* title)
{
    // The stretch takes up the spare height and keeps the panels at the top. It has to come after
    // the last panel, so nothing should be added to the page once it is finished.
    page.layout->addStretch(1);
    page.scroll->setProperty("velmor.tabTitle", QByteArray(title));
    tabs->addTab(page.scroll, WindowTexts::tr(title));
}

// Counterpart of finish_page: each tab's widget is the scroll area that carries the source text,
// so the title can be translated afresh without knowing which tabs exist. A tab without the
// property keeps its text.
void retranslate_tab_titles(QTabWidget* tabs)
{
    for (int index = 0; index < tabs->count(); ++index) {
        QByteArray const title = tabs->widget(index)->property("velmor.tabTitle").toByteArray();
        if (!title.isEmpty()) {
            tabs->setTabText(index, WindowTexts::tr(title.constData()));
        }
    }
}

// A label (or a form row's caption) that follows a language switch.
QLabel* bound_label(QWidget* parent, char const* source)
{
    auto* label = new QLabel(parent);
    bind_widget_text(label, source);
    return label;
}

// The caption is created on the panel that owns the form, and through bound_label it changes
// language with the rest. QFormLayout's own string overload would create a label that is not
// bound.
void add_row(QFormLayout* form, char const* caption, QWidget* field)
{
    form->addRow(bound_label(form->parentWidget(), caption), field);
}

// Adds one framed group to the page and returns its form. Callers get back to the frame with
// form->parentWidget() and use it as the parent of the fields.
QFormLayout* add_panel(Page const& page, char const* object_name)
{
    auto* panel = new QFrame(page.layout->parentWidget());
    panel->setObjectName(QString::fromLatin1(object_name));
    // The style rules select panels by this property, not by object name. It is set right after
    // construction because a style sheet does not re-evaluate a property that changes after the
    // widget has been polished.
    panel->setProperty("preferencesPanel", true);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(12, 12, 12, 12);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    page.layout->addWidget(panel);
    return form;
}

// The state is set before the caller can connect anything, so building the dialog triggers no
// toggled handlers.
QCheckBox* make_check(QWidget* parent, char const* text, char const* object_name, bool checked)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(object_name));
    bind_widget_text(box, text);
    box->setChecked(checked);
    return box;
}

QSpinBox* make_percent_spin(QWidget* parent, char const* object_name, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(object_name));
    // The range must come before the value: a new QSpinBox stops at 99, so a value of 100 set
    // first would be cut to 99.
    spin->setRange(1, 100);
    spin->setSuffix(QStringLiteral("%"));
    spin->setValue(value);
    return spin;
}

QComboBox* make_combo(QWidget* parent, char const* object_name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(object_name));
    return combo;
}

// The item whose data is `value`, else the first.
void select_data(QComboBox* combo, QVariant const& value)
{
    // Callers must pass the same kind of data the items were added with, a number or a token. A
    // value without an item is not reported: a stored scale of 130, for instance, selects the 100%
    // item.
    int const index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// Each text's position is the number of its PenButtonAction, stored as the item's data and cast
// back to the enum when the dialog is accepted. Position 0 is "None" and position 10 "Decrease
// brush size". The texts must therefore stay in the order of the enum, and a new action needs both
// an entry at its own number and a higher loop bound.
void fill_pen_button_combo(QComboBox* combo, PenButtonAction current)
{
    static char const* const texts[] = {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "None"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pan canvas"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Zoom canvas (drag)"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pick color"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Set clone source"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Swap colors"), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Undo"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Redo"), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Toggle eraser"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Increase brush size"),
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Decrease brush size")};
    for (int value = 0; value < 11; ++value) {
        add_bound_item(combo, texts[value], value);
    }
    select_data(combo, static_cast<int>(current));
}

// Holds the pen tab's widgets together so that their enabled states can be worked out in one
// place. It is a bundle of borrowed pointers: the widgets belong to the dialog, and copying the
// struct into a signal handler is cheap.
struct PenControls {
    QCheckBox* enabled = nullptr;
    QCheckBox* pressure_size = nullptr;
    QSpinBox* size_minimum = nullptr;
    QCheckBox* pressure_opacity = nullptr;
    QSpinBox* opacity_minimum = nullptr;
    QCheckBox* eraser_tip = nullptr;
    QComboBox* primary = nullptr;
    QComboBox* secondary = nullptr;
    QCheckBox* tilt = nullptr;
    QSpinBox* tilt_minimum = nullptr;
};

// Greys out what has no effect at the moment. The main switch governs everything here, and each
// minimum also needs its own check box: with the pen on and pressure size off, only the size
// minimum is greyed. Disabled widgets keep their values, so turning the pen off does not lose the
// other choices when the dialog is accepted. All pointers must be set before the first call.
void update_pen_control_states(PenControls const& pen)
{
    bool const on = pen.enabled->isChecked();
    // The element type is spelled out because the list mixes check boxes and combo boxes, from
    // which the compiler cannot deduce a common type.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             pen.pressure_size, pen.pressure_opacity, pen.eraser_tip, pen.primary, pen.secondary, pen.tilt}) {
        widget->setEnabled(on);
    }
    pen.size_minimum->setEnabled(on && pen.pressure_size->isChecked());
    pen.opacity_minimum->setEnabled(on && pen.pressure_opacity->isChecked());
    pen.tilt_minimum->setEnabled(on && pen.tilt->isChecked());
}

// Shows a colour as swatch and text together. It must be called again whenever the working colour
// changes, as the button holds no link to it.
void set_color_button(QPushButton* button, QColor const& color)
{
    button->setText(color_button_text(color));
    button->setToolTip(color_button_text(color));
    button->setIcon(QIcon(color_button_swatch(color)));
    // The size of the swatch pixmap; with the style's smaller default icon size it would be scaled
    // down.
    button->setIconSize(QSize(48, 24));
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

// Every selector begins with the dialog's object name, which keeps the rules from reaching other
// windows or child dialogs' unrelated widgets. In a comma-separated list the prefix has to be
// repeated for each part, since it applies only to the selector it precedes. The names after #
// must match the setObjectName calls in this file; a renamed widget silently loses its look.
QString preferences_style_rules()
{
    QString const d = QStringLiteral("QDialog#velmorPreferencesDialog ");
    QString const buttons = d + QStringLiteral("QPushButton#preferencesGridColorButton, ") + d
        + QStringLiteral("QPushButton#preferencesGuideColorButton");
    QString const hovered = d + QStringLiteral("QPushButton#preferencesGridColorButton:hover, ") + d
        + QStringLiteral("QPushButton#preferencesGuideColorButton:hover");
    return d + QStringLiteral("QTabWidget::pane { border: 1px solid #444444; background: #2b2b2b; top: -1px; }")
        + d
        + QStringLiteral("QTabBar::tab { background: #2b2b2b; border: 1px solid #444444; border-bottom-color: #2b2b2b; "
                         "color: #dcdcdc; padding: 7px 18px; min-width: 92px; }")
        + d + QStringLiteral("QTabBar::tab:hover:!selected { background: #343434; }") + d
        + QStringLiteral("QTabBar::tab:selected { background: #383838; color: #ffffff; border-bottom-color: #383838; }")
        + d
        + QStringLiteral("QFrame[preferencesPanel=\"true\"] { background: #303030; border: 1px solid #464646; "
                         "border-radius: 4px; }")
        + buttons
        + QStringLiteral(" { background: #3a3a3a; border: 1px solid #626262; border-radius: 3px; color: #f0f0f0; "
                         "min-height: 30px; min-width: 158px; padding: 3px 9px; text-align: left; }")
        + hovered + QStringLiteral(" { border-color: #80bfff; background: #404040; }") + d
        + QStringLiteral("QLabel#preferencesGridOverlayPreview { background: #202020; border: 1px solid #575757; "
                         "padding: 0; }")
        + d + QStringLiteral("QScrollArea#preferencesTabScroll, ") + d
        + QStringLiteral("QWidget#preferencesTabPage { background: transparent; }") + d
        + QStringLiteral("QWidget#preferencesVisibilityRow, ") + d
        + QStringLiteral("QWidget#preferencesSnapTargetsRow { background: transparent; }");
}

// Returns the container to put into a form row and hands its layout back through `grid`. Whatever
// `grid` pointed to before is simply replaced, so one variable can serve several rows in turn as
// long as each is filled before the next call.
QWidget* make_grid_row(QWidget* parent, char const* object_name, QGridLayout*& grid)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(object_name));
    grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    return row;
}

} // namespace

// Converts to whole 1/32 pixels: 18 pixels give 576, and 0.01 pixels round to 0 and are raised to
// 1. Results above 320000, which is 10000 pixels, are cut to that.
int grid_spacing32_from_pixels(double pixels)
{
    double const scaled = std::round(pixels * 32.0);
    // Checked before the cast, because std::clamp passes a NaN through and converting that to int
    // is undefined. Infinities take this exit too and give 1, not the upper limit.
    if (!std::isfinite(scaled)) {
        return 1;
    }
    return static_cast<int>(std::clamp(scaled, 1.0, 320000.0));
}

// Blocks until the dialog is closed. The order inside matters: the stored values are read first,
// the tabs are built next, the handlers that capture local variables by reference run only while
// exec_dialog does, and the commit follows at the end. `request` must stay valid throughout, as
// parts of it are used by reference.
PreferencesOutcome run_preferences_dialog(QWidget* parent, PreferencesRequest const& request)
{
    PreferencesOutcome outcome;
    // Copied up front for two reasons: a cancelled dialog returns the values it was given, and
    // after acceptance any field without a control here keeps its old value.
    outcome.values = request.values;
    QSettings settings = app_settings();
    ViewAidSettings const& aids = request.values.canvas_aids;
    PenInputSettings const& pen_input = request.values.pen_input;
    // Working copies that the colour buttons change and the preview draws from. They reach the
    // outcome only on acceptance, so cancelling drops the picked colours.
    QColor grid_color = aids.grid_color;
    QColor guide_color = aids.guide_color;

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("velmorPreferencesDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content
        = install_dark_dialog_chrome(dialog, outer, WindowTexts::tr("Preferences"), DialogChromeCloseMode::Close);
    dialog.setMinimumSize(650, 430);
    dialog.resize(700, 560);

    auto* tabs = new QTabWidget(&dialog);
    tabs->setObjectName(QStringLiteral("preferencesTabWidget"));
    tabs->setDocumentMode(true);
    suppress_native_tab_bar_base(*tabs);
    content->addWidget(tabs, 1);
    // Ok is the one button in the box. Closing the dialog in a way that does not accept it leaves
    // the function before anything is committed.
    auto* button_box = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    button_box->setObjectName(QStringLiteral("preferencesButtonBox"));
    QObject::connect(button_box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    content->addWidget(button_box);
    // Appended to the sheet the dialog already has, because setStyleSheet replaces the whole text
    // and would otherwise drop the earlier rules.
    dialog.setStyleSheet(dialog.styleSheet() + preferences_style_rules() + dialog_spinbox_button_style());

    // Application.
    Page const application = add_preferences_page(tabs);
    // `form` and `panel` are reused for every group below. After each add_panel, `panel` has to be
    // fetched again before fields are created, or they would be given the previous group as
    // parent.
    QFormLayout* form = add_panel(application, "preferencesApplicationGroup");
    QWidget* panel = form->parentWidget();
    // Each language in its own script, so the way back is found in any.
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Language:"),
        create_language_combo(panel, request.language_switched));

    QComboBox* scale = make_combo(panel, "preferencesGuiScaleCombo");
    for (int percent : {100, 125, 150, 175, 200}) {
        scale->addItem(QStringLiteral("%1%").arg(percent), percent);
    }
    // Kept unclamped, since the commit compares the chosen scale with it. A stored 250 is shown as
    // 200%, and accepting the dialog then counts as a change and stores 200.
    int const stored_scale = settings.value(QStringLiteral("preferences/guiScalePercent"), 100).toInt();
    select_data(scale, std::clamp(stored_scale, 100, 200));
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Interface scale:"), scale);

    // This option and the next three are read straight from the settings, as the request does not
    // carry them. The same keys are written on acceptance, and the fallback given here is what a
    // user sees before anything has been stored.
    QCheckBox* updates = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Check for updates on startup"),
        "preferencesCheckForUpdatesCheck", settings.value(QStringLiteral("updates/checkOnStartup"), true).toBool());
    form->addRow(updates);
    QCheckBox* psd_warnings = make_check(panel,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show import warnings and notes in a popup (status bar otherwise)"),
        "preferencesShowPsdImportWarningsCheck",
        settings.value(QStringLiteral("imports/showPsdWarningsAndInfo"), false).toBool());
    bind_tooltip(psd_warnings, QT_TRANSLATE_NOOP("velmor::ui::MainWindow","When enabled, opening a file shows the PSD compatibility report and an Import "
                        "Notes popup. When disabled, import notes appear only in the status bar."));
    form->addRow(psd_warnings);
    QCheckBox* raw_develop = make_check(panel,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show the develop dialog when opening camera raw files"),
        "preferencesShowRawDevelopCheck",
        settings.value(QStringLiteral("imports/showRawDevelopDialog"), true).toBool());
    bind_tooltip(raw_develop, QT_TRANSLATE_NOOP("velmor::ui::MainWindow","When disabled, camera raw files open immediately with neutral develop settings "
                        "(as-shot white balance, no adjustments)."));
    form->addRow(raw_develop);
    // The item data are the stored tokens, so the texts can be translated freely. An unknown token
    // selects the first item, "ask".
    QComboBox* indexed = make_combo(panel, "preferencesIndexedOpenCombo");
    add_bound_item(indexed, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Ask every time"), QStringLiteral("ask"));
    add_bound_item(indexed, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Always use the palette"), QStringLiteral("always"));
    add_bound_item(indexed, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Always edit as RGB"), QStringLiteral("never"));
    select_data(indexed, settings.value(QStringLiteral("imports/adoptIndexedPalette"), QStringLiteral("ask")).toString());
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Opening indexed images:"), indexed);

    form = add_panel(application, "preferencesDevelopmentGroup");
    panel = form->parentWidget();
    QLabel* heading = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Development"));
    // font() gives a copy, so the changed weight takes effect only once it is set back on the
    // label.
    QFont bold = heading->font();
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    form->addRow(heading);
    auto* explanation
        = bound_label(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow",
                                 "The profiling stress test builds a large scripted scene to measure rendering "
                                 "performance. It closes all open documents and takes several minutes. "
                                 "Primarily a development tool."));
    explanation->setWordWrap(true);
    form->addRow(explanation);
    QComboBox* stress = make_combo(panel, "preferencesStressSizeCombo");
    add_bound_item(stress, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Quick (1024 px)"), stress_preset_token(StressPreset::Quick));
    add_bound_item(stress, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Small (2048 px)"), stress_preset_token(StressPreset::Small));
    add_bound_item(stress, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Standard (4096 px)"), stress_preset_token(StressPreset::Standard));
    add_bound_item(stress, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Huge (8192 px, needs lots of RAM)"), stress_preset_token(StressPreset::Huge));
    // With nothing stored the quickest size is selected. Accepting with Ok does not save a change
    // made here; only the button below does.
    select_data(stress,
        settings.value(QStringLiteral("development/stressPreset"), stress_preset_token(StressPreset::Quick)).toString());
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Stress test size:"), stress);
    auto* run_stress = new QPushButton(panel);
    bind_widget_text(run_stress, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Run Profiling Stress Test..."));
    run_stress->setObjectName(QStringLiteral("preferencesRunStressTestButton"));
    // Without this the button could become the dialog's default and be pressed by the Enter key,
    // which would start the test by accident. The colour buttons are treated the same way.
    run_stress->setAutoDefault(false);
    form->addRow(run_stress);
    finish_page(tabs, application, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Application"));

    // Pen.
    Page const pen_page = add_preferences_page(tabs);
    form = add_panel(pen_page, "preferencesPenGroup");
    panel = form->parentWidget();
    PenControls pen;
    pen.enabled = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Enable pen and tablet input"),
        "preferencesPenEnabledCheck", pen_input.enabled);
    form->addRow(pen.enabled);
    pen.pressure_size = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pressure controls brush size"),
        "preferencesPenPressureSizeCheck", pen_input.pressure_size);
    form->addRow(pen.pressure_size);
    pen.size_minimum = make_percent_spin(panel, "preferencesPenPressureSizeMinSpin", pen_input.pressure_size_min_percent);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Minimum size:"), pen.size_minimum);
    pen.pressure_opacity = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pressure controls opacity"),
        "preferencesPenPressureOpacityCheck", pen_input.pressure_opacity);
    form->addRow(pen.pressure_opacity);
    pen.opacity_minimum =
        make_percent_spin(panel, "preferencesPenPressureOpacityMinSpin", pen_input.pressure_opacity_min_percent);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Minimum opacity:"), pen.opacity_minimum);
    pen.eraser_tip = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Use eraser tip as Eraser"),
        "preferencesPenEraserTipCheck", pen_input.use_eraser_tip);
    form->addRow(pen.eraser_tip);
    // Stands among the pen options but belongs to `wheel_zooms`, not to the pen record. It is left
    // out of PenControls and so stays usable when pen input is off.
    QCheckBox* wheel = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Scroll wheel zooms the canvas"),
        "preferencesPenWheelZoomCheck", request.values.wheel_zooms);
    bind_tooltip(wheel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow","Also applies to a pen button set to Scroll. Hold Ctrl or Shift while scrolling to pan."));
    form->addRow(wheel);
    pen.primary = make_combo(panel, "preferencesPenPrimaryButtonCombo");
    fill_pen_button_combo(pen.primary, pen_input.primary_button);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Upper pen button:"), pen.primary);
    pen.secondary = make_combo(panel, "preferencesPenSecondaryButtonCombo");
    fill_pen_button_combo(pen.secondary, pen_input.secondary_button);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lower pen button:"), pen.secondary);
    QLabel* hint = bound_label(panel,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow",
            "Set the pen buttons to Right Mouse Click and Middle Mouse Click in your tablet driver: while the pen is "
            "over the canvas, a right click triggers the Upper action and a middle click the Lower one. Buttons set to "
            "Scroll or Pan are handled by the driver and cannot trigger these actions. Tablet pad buttons (express "
            "keys) are also driver-only: map them to keyboard shortcuts such as Undo, Redo, [ and ] for brush size, "
            "and E for the eraser."));
    hint->setObjectName(QStringLiteral("preferencesPenPadButtonsHint"));
    hint->setWordWrap(true);
    // Disabled only to draw the text greyed; update_pen_control_states does not touch it.
    hint->setEnabled(false);
    form->addRow(hint);
    pen.tilt = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Tilt shapes brush dabs"),
        "preferencesPenTiltShapeCheck", pen_input.tilt_shape);
    form->addRow(pen.tilt);
    pen.tilt_minimum = make_percent_spin(panel, "preferencesPenTiltMinRoundnessSpin", pen_input.tilt_min_roundness_percent);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Minimum tilt roundness:"), pen.tilt_minimum);
    // The handlers connected below run only on later changes, so the state that matches the loaded
    // values has to be set once by hand.
    update_pen_control_states(pen);
    // Just the boxes that other widgets depend on. The eraser tip box governs nothing and needs no
    // handler. The struct is captured by copy, which copies pointers to the same widgets.
    for (QCheckBox* box : {pen.enabled, pen.pressure_size, pen.pressure_opacity, pen.tilt}) {
        QObject::connect(box, &QCheckBox::toggled, &dialog, [pen] { update_pen_control_states(pen); });
    }
    finish_page(tabs, pen_page, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Pen"));

    // Grid and Guides.
    Page const grid_page = add_preferences_page(tabs);
    form = add_panel(grid_page, "preferencesCanvasAidsGroup");
    panel = form->parentWidget();
    QComboBox* units = make_combo(panel, "preferencesRulerUnitsCombo");
    for (MeasurementUnit unit : {MeasurementUnit::Pixels, MeasurementUnit::Inches, MeasurementUnit::Centimeters,
             MeasurementUnit::Millimeters, MeasurementUnit::Points, MeasurementUnit::Percent}) {
        // Plain items, unlike the bound ones of the other combos: the name is fetched already
        // translated, so the language handler below has to set it again. The token kept as data
        // identifies the unit in any language.
        units->addItem(measurement_unit_name(unit), measurement_unit_settings_token(unit));
    }
    select_data(units, measurement_unit_settings_token(aids.ruler_unit));
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Ruler units:"), units);
    QGridLayout* grid = nullptr;
    QWidget* visibility = make_grid_row(panel, "preferencesVisibilityRow", grid);
    QCheckBox* rulers = make_check(visibility, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show rulers"),
        "preferencesShowRulersCheck", aids.rulers_visible);
    QCheckBox* grid_visible = make_check(visibility, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show grid"),
        "preferencesShowGridCheck", aids.grid_visible);
    QCheckBox* guides = make_check(visibility, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show guides"),
        "preferencesShowGuidesCheck", aids.guides_visible);
    QCheckBox* lock_guides = make_check(visibility, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lock guides"),
        "preferencesLockGuidesCheck", aids.guides_locked);
    // Two by two: rulers and grid in the upper row, the two guide options in the lower one.
    grid->addWidget(rulers, 0, 0);
    grid->addWidget(grid_visible, 0, 1);
    grid->addWidget(guides, 1, 0);
    grid->addWidget(lock_guides, 1, 1);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Default visibility:"), visibility);
    auto* spacing = new QDoubleSpinBox(panel);
    spacing->setObjectName(QStringLiteral("preferencesGridSpacingSpin"));
    // The same limits as in 1/32 pixel units: 0.03125 is 1 unit and 10000 is 320000 units.
    spacing->setRange(0.03125, 10000.0);
    // Three decimals cannot show every 1/32 exactly, but the error is too small to change the unit
    // on the way back: 0.03125 appears as 0.031, and 0.031 times 32 is 0.992, which rounds to 1.
    spacing->setDecimals(3);
    spacing->setSuffix(WindowTexts::tr(" px"));
    // One unit is 1/32 = 0.03125 pixels, so 576 shows as 18.
    spacing->setValue(request.values.grid_spacing32 * 0.03125);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid spacing:"), spacing);
    auto* subdivisions = new QSpinBox(panel);
    subdivisions->setObjectName(QStringLiteral("preferencesGridSubdivisionsSpin"));
    // The limits match those used when the setting is read. At 1 the preview draws main lines
    // only.
    subdivisions->setRange(1, 64);
    subdivisions->setValue(aids.grid_subdivisions);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid subdivisions:"), subdivisions);
    QComboBox* style = make_combo(panel, "preferencesGridStyleCombo");
    // The data are the style numbers, and they equal the item positions, which lets the style be
    // selected by index just below.
    add_bound_item(style, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Lines"), 0);
    add_bound_item(style, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Dots"), 1);
    style->setCurrentIndex(aids.grid_style > 0 ? 1 : 0);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid style:"), style);
    auto* grid_button = new QPushButton(panel);
    grid_button->setObjectName(QStringLiteral("preferencesGridColorButton"));
    grid_button->setAutoDefault(false);
    set_color_button(grid_button, grid_color);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid color:"), grid_button);
    auto* guide_button = new QPushButton(panel);
    guide_button->setObjectName(QStringLiteral("preferencesGuideColorButton"));
    guide_button->setAutoDefault(false);
    set_color_button(guide_button, guide_color);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Guide color:"), guide_button);
    auto* preview = new QLabel(panel);
    preview->setObjectName(QStringLiteral("preferencesGridOverlayPreview"));
    // The same size as the pixmap from render_grid_overlay_preview; change both together.
    preview->setFixedSize(218, 86);
    preview->setAlignment(Qt::AlignCenter);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Overlay preview:"), preview);
    // Reads the current state of the widgets and working colours each time, so callers just change
    // something and call it. The grid spacing plays no part, as the preview's main step is fixed;
    // that is why the spacing box is not connected.
    auto redraw = [&] {
        preview->setPixmap(render_grid_overlay_preview(
            grid_color, guide_color, subdivisions->value(), style->currentData().toInt()));
    };
    // Gives the label its first picture; the connections below fire only on changes.
    redraw();
    QObject::connect(subdivisions, &QSpinBox::valueChanged, &dialog, [&] { redraw(); });
    QObject::connect(style, &QComboBox::currentIndexChanged, &dialog, [&] { redraw(); });
    // Shared by both colour buttons: `working` refers to either grid_color or guide_color and is
    // updated in place, followed by the button and the preview.
    auto choose_color = [&](QColor& working, QPushButton* button, char const* title) {
        // The alpha channel is offered because the strength of the grid lines is derived from the
        // chosen colour's alpha.
        QColor const chosen
            = QColorDialog::getColor(working, &dialog, WindowTexts::tr(title), QColorDialog::ShowAlphaChannel);
        // Cancelling the colour picker returns an invalid colour, and the working colour then
        // stays as it was.
        if (chosen.isValid()) {
            working = chosen;
            set_color_button(button, working);
            redraw();
        }
    };
    QObject::connect(grid_button, &QPushButton::clicked, &dialog,
        [&] { choose_color(grid_color, grid_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid Color")); });
    QObject::connect(guide_button, &QPushButton::clicked, &dialog,
        [&] { choose_color(guide_color, guide_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Guide Color")); });
    finish_page(tabs, grid_page, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid and Guides"));

    // Snapping.
    Page const snap_page = add_preferences_page(tabs);
    form = add_panel(snap_page, "preferencesSnappingGroup");
    panel = form->parentWidget();
    // The main switch does not disable the targets below. They can be set while snapping is off
    // and are saved as they stand.
    QCheckBox* snap = make_check(panel, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Enable snapping"),
        "preferencesSnapCheck", aids.snap_enabled);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Snap:"), snap);
    // `grid` now refers to the layout of this new row; the visibility row has been filled by then.
    QWidget* targets = make_grid_row(panel, "preferencesSnapTargetsRow", grid);
    QCheckBox* snap_guides = make_check(targets, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Guides"),
        "preferencesSnapGuidesCheck", aids.snap_to_guides);
    QCheckBox* snap_grid = make_check(
        targets, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Grid"), "preferencesSnapGridCheck", aids.snap_to_grid);
    QCheckBox* snap_document
        = make_check(targets, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Document bounds and center"),
            "preferencesSnapDocumentCheck", aids.snap_to_document);
    QCheckBox* snap_layers
        = make_check(targets, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Layer bounds and centers"),
            "preferencesSnapLayersCheck", aids.snap_to_layers);
    QCheckBox* snap_selection
        = make_check(targets, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Selection bounds and center"),
            "preferencesSnapSelectionCheck", aids.snap_to_selection);
    grid->addWidget(snap_guides, 0, 0);
    grid->addWidget(snap_grid, 0, 1);
    // The longer captions span both columns, while guides and grid share the first row.
    grid->addWidget(snap_document, 1, 0, 1, 2);
    grid->addWidget(snap_layers, 2, 0, 1, 2);
    grid->addWidget(snap_selection, 3, 0, 1, 2);
    add_row(form, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Snap targets:"), targets);
    finish_page(tabs, snap_page, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Snapping"));

    // Hotkeys.
    HotkeyEditorPanel* hotkeys = nullptr;
    // Without hotkeys in the request there is no such tab, and `hotkeys` stays null, which the
    // commit checks for.
    if (request.hotkeys) {
        Page const hotkey_page = add_preferences_page(tabs);
        hotkeys = new HotkeyEditorPanel(*request.hotkeys, request.menu_bar, hotkey_page.layout->parentWidget());
        hotkey_page.layout->addWidget(hotkeys);
        finish_page(tabs, hotkey_page, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Hotkeys"));
    }

    // The language combo switches at once, while the dialog stays open; what
    // the dialog shows follows.
    QLabel* const title_label = dialog.findChild<QLabel*>(QStringLiteral("dialogChromeTitleLabel"));
    // The label is looked up by object name and may be absent, in which case only the window title
    // follows the language.
    if (title_label != nullptr) {
        bind_widget_text(title_label, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Preferences"));
    }
    // Bound widgets take care of themselves; this handler covers the texts that were set directly:
    // the window title, the tab titles, the unit names and the spacing suffix. A new text set
    // through WindowTexts::tr on a widget of this dialog has to be added here as well.
    retranslate_on_language_change(&dialog, [&dialog, tabs, units, spacing] {
        dialog.setWindowTitle(WindowTexts::tr("Preferences"));
        retranslate_tab_titles(tabs);
        // Keeps the combo from emitting signals while its texts are rewritten. Neither the item
        // data nor the current item changes, so the user's choice survives the switch.
        QSignalBlocker const blocker(units);
        for (int index = 0; index < units->count(); ++index) {
            units->setItemText(index,
                measurement_unit_name(measurement_unit_from_settings_token(
                    units->itemData(index).toString(), MeasurementUnit::Pixels)));
        }
        spacing->setSuffix(WindowTexts::tr(" px"));
    });
    // Takes the normal way out: accepting the dialog commits all other changes too, and the caller
    // finds the chosen preset in `stress_request`. The size is stored before that, at the moment
    // of the click.
    QObject::connect(run_stress, &QPushButton::clicked, &dialog, [&] {
        QString const token = stress->currentData().toString();
        app_settings().setValue(QStringLiteral("development/stressPreset"), token);
        // Should the token not parse, the standard size is requested, although the combo itself
        // falls back on the quick one.
        outcome.stress_request = stress_preset_from_string(token).value_or(StressPreset::Standard);
        dialog.accept();
    });

    // Everything below happens only on acceptance. Up to here `accepted` is still false and the
    // values equal the request's.
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return outcome;
    }
    outcome.accepted = true;
    // The hotkey panel applies its own edits; it is told to do so only now, so that this function
    // does not commit them for a cancelled dialog.
    if (hotkeys) {
        hotkeys->commit();
    }
    int const spacing32 = grid_spacing32_from_pixels(spacing->value());
    // The options that came from the settings go back under the keys they were read from. The
    // canvas, pen and wheel values are handed to the caller instead, apart from the ruler unit,
    // which takes both ways.
    settings.setValue(QStringLiteral("updates/checkOnStartup"), updates->isChecked());
    settings.setValue(QStringLiteral("imports/showPsdWarningsAndInfo"), psd_warnings->isChecked());
    settings.setValue(QStringLiteral("imports/showRawDevelopDialog"), raw_develop->isChecked());
    settings.setValue(QStringLiteral("imports/adoptIndexedPalette"), indexed->currentData().toString());
    int const chosen_scale = scale->currentData().toInt();
    // Compared with the raw stored number, so that the restart message appears only when the
    // stored scale really changes.
    if (chosen_scale != stored_scale) {
        settings.setValue(QStringLiteral("preferences/guiScalePercent"), chosen_scale);
        // Writes the settings out before the message suggests a restart, so that the new scale is
        // not left waiting in memory.
        settings.sync();
        // Shown on `parent`, because the preferences dialog itself has already been closed.
        show_information_message(parent, WindowTexts::tr("Interface Scale"),
            WindowTexts::tr("Restart Velmor for the new interface scale to take effect."),
            QStringLiteral("preferencesInterfaceScaleMessageBox"));
    }
    // The token is stored directly and also converted back into the unit for the outcome, so that
    // both come from the same choice.
    QString const unit_token = units->currentData().toString();
    settings.setValue(QStringLiteral("view/rulerUnits"), unit_token);

    // From here on only the outcome is filled, field by field. A control added to a tab above
    // needs its line here, or the caller gets the old value back.
    PreferencesValues& values = outcome.values;
    values.canvas_aids.ruler_unit = measurement_unit_from_settings_token(unit_token, MeasurementUnit::Pixels);
    values.pen_input.enabled = pen.enabled->isChecked();
    values.pen_input.pressure_size = pen.pressure_size->isChecked();
    values.pen_input.pressure_size_min_percent = pen.size_minimum->value();
    values.pen_input.pressure_opacity = pen.pressure_opacity->isChecked();
    values.pen_input.pressure_opacity_min_percent = pen.opacity_minimum->value();
    values.pen_input.use_eraser_tip = pen.eraser_tip->isChecked();
    // Reverses fill_pen_button_combo, whose item data are the numbers of the enum.
    values.pen_input.primary_button = static_cast<PenButtonAction>(pen.primary->currentData().toInt());
    values.pen_input.secondary_button = static_cast<PenButtonAction>(pen.secondary->currentData().toInt());
    values.pen_input.tilt_shape = pen.tilt->isChecked();
    values.pen_input.tilt_min_roundness_percent = pen.tilt_minimum->value();
    values.wheel_zooms = wheel->isChecked();
    values.canvas_aids.rulers_visible = rulers->isChecked();
    values.canvas_aids.grid_visible = grid_visible->isChecked();
    values.canvas_aids.guides_visible = guides->isChecked();
    values.canvas_aids.guides_locked = lock_guides->isChecked();
    values.canvas_aids.snap_enabled = snap->isChecked();
    values.canvas_aids.snap_to_guides = snap_guides->isChecked();
    values.canvas_aids.snap_to_grid = snap_grid->isChecked();
    values.canvas_aids.snap_to_document = snap_document->isChecked();
    values.canvas_aids.snap_to_layers = snap_layers->isChecked();
    values.canvas_aids.snap_to_selection = snap_selection->isChecked();
    // The spin box value already converted to 1/32 pixels, not the pixel number it shows.
    values.grid_spacing32 = spacing32;
    values.canvas_aids.grid_subdivisions = subdivisions->value();
    values.canvas_aids.grid_style = style->currentData().toInt();
    // Taken from the working copies, since a button holds only the colour's text and picture.
    values.canvas_aids.grid_color = grid_color;
    values.canvas_aids.guide_color = guide_color;
    return outcome;
}

} // namespace velmor::ui
