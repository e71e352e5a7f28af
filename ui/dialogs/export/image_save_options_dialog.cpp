/*
 * Asks for the format-specific options of a flat image write in one modal dialog built on the fly.
 * The extension picks a dialog kind, the kind picks the rows to build, and the row builders return
 * plain pointers to the widgets that are read back later. Wiring then ties the OK button to the
 * choices that would leave nothing usable, so it has to follow both the rows and the button box.
 * The caller's options are edited in a local copy only after the dialog is accepted. The radio
 * button ids double as enumeration values throughout, so the two must stay in step.
 */
#include "ui/dialogs/export/image_save_options_dialog.h"

#include "ui/dialogs/export/image_save_option_settings.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/settings/app_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct SaveOptionsText {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::ImageSaveOptionsDialog)
};

QString const export_scale_key = QStringLiteral("saveOptions/exportScale");

// The kind decides which rows are built. The scale row is separate from it: a JPEG or BMP dialog
// can carry one too, while export_scale means a dialog with that row and nothing else.
enum class OptionsDialogKind { jpeg, icon, cursor, bmp, export_scale };

// The title is kept as the untranslated source text and goes through SaveOptionsText::tr only when
// the dialog is built. The context named in each QT_TRANSLATE_NOOP therefore has to match the one
// declared in SaveOptionsText, or the lookup finds no translation and shows the English text.
struct OptionsDialogLook {
    char const* object_name;
    char const* title;
    int width;
    int height;
};

// The switch has no default label, so a compiler that checks enumerations can point out a kind
// added without a look. The export_scale case leaves the switch and takes the return below it,
// which also gives the function a value on every path.
OptionsDialogLook look_of(OptionsDialogKind kind)
{
    switch (kind) {
    case OptionsDialogKind::jpeg:
        return {
            "jpegSaveOptionsDialog", QT_TRANSLATE_NOOP("velmor::ui::ImageSaveOptionsDialog", "JPEG Options"), 320, 150};
    case OptionsDialogKind::icon:
        return {
            "icoSaveOptionsDialog", QT_TRANSLATE_NOOP("velmor::ui::ImageSaveOptionsDialog", "Icon Options"), 360, 280};
    case OptionsDialogKind::cursor:
        return {"curSaveOptionsDialog", QT_TRANSLATE_NOOP("velmor::ui::ImageSaveOptionsDialog", "Cursor Options"), 360,
            330};
    case OptionsDialogKind::bmp:
        return {
            "bmpSaveOptionsDialog", QT_TRANSLATE_NOOP("velmor::ui::ImageSaveOptionsDialog", "BMP Options"), 420, 360};
    case OptionsDialogKind::export_scale:
        break;
    }
    return {"exportScaleOptionsDialog", QT_TRANSLATE_NOOP("velmor::ui::ImageSaveOptionsDialog", "Export Options"), 320,
        150};
}

// The format is tested before the scale offer. With the offer set, "bmp" still gives the bmp kind
// and "png" gives export_scale; without it "png" gives an empty result, which the prompt treats as
// nothing to ask.
std::optional<OptionsDialogKind> dialog_kind_for(QString const& extension, bool offer_export_scale)
{
    QString const e = normalized_save_extension(extension);
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg")) {
        return OptionsDialogKind::jpeg;
    }
    if (e == QLatin1String("ico")) {
        return OptionsDialogKind::icon;
    }
    if (e == QLatin1String("cur")) {
        return OptionsDialogKind::cursor;
    }
    if (e == QLatin1String("bmp")) {
        return OptionsDialogKind::bmp;
    }
    if (offer_export_scale) {
        return OptionsDialogKind::export_scale;
    }
    return std::nullopt;
}

// The form has no parent yet. It becomes part of the dialog when the caller adds it to the content
// layout, so a caller that drops it would leak it.
QFormLayout* options_form()
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    return form;
}

// Passing the group to the constructor installs the layout on it, so the group owns the layout and
// the widgets added to it become the group's children.
QVBoxLayout* group_layout(QGroupBox* group, int spacing)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(spacing);
    return layout;
}

// Each item carries its factor as data, so the prompt reads the number back without parsing the
// translated text.
QComboBox* add_export_scale_row(QDialog& dialog, QVBoxLayout* content)
{
    auto* row = new QWidget(&dialog);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(SaveOptionsText::tr("Scale:"), row));
    auto* combo = new QComboBox(row);
    combo->setObjectName(QStringLiteral("exportScaleCombo"));
    for (int factor : {1, 2, 4, 8}) {
        combo->addItem(SaveOptionsText::tr("%1x (nearest neighbor)").arg(factor), factor);
    }
    // findData gives -1 when the stored factor is not on offer, and the maximum below turns that
    // into the first item. A stored 4 selects index 2; a stored 3 gives -1, then index 0, which is
    // 1x.
    int const remembered = combo->findData(app_settings().value(export_scale_key, 1).toInt());
    combo->setCurrentIndex(std::max(remembered, 0));
    layout->addWidget(combo, 1);
    content->addWidget(row);
    return combo;
}

// Slider and spin box show one value and are kept equal by the two connections below, so returning
// the spin box alone is enough for reading the result.
QSpinBox* add_jpeg_quality_row(QDialog& dialog, QFormLayout* form, int quality)
{
    auto* field = new QWidget(&dialog);
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* slider = new QSlider(Qt::Horizontal, field);
    slider->setObjectName(QStringLiteral("jpegQualitySlider"));
    slider->setRange(0, 100);
    slider->setMinimumWidth(160);
    auto* spin = new QSpinBox(field);
    spin->setObjectName(QStringLiteral("jpegQualitySpin"));
    spin->setRange(0, 100);
    spin->setSuffix(QStringLiteral("%"));
    configure_dialog_spinbox(spin, 88);
    // Both get the clamped value before they are connected, so they start out equal without
    // relying on the signals. A quality of 120 opens as 100.
    slider->setValue(std::clamp(quality, 0, 100));
    spin->setValue(std::clamp(quality, 0, 100));
    // The two connections form a loop that ends by itself: a Qt setValue with the value already
    // held emits nothing. Moving the slider to 70 sets the spin box to 70, which calls back with
    // 70 and stops there.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    layout->addWidget(slider, 1);
    layout->addWidget(spin);
    form->addRow(SaveOptionsText::tr("Quality:"), field);
    return spin;
}

// The starting value is clamped to the range of the spin box, so a hotspot of 300 opens as 255 and
// is returned as 255 if the user accepts it unchanged.
QSpinBox* add_hotspot_row(QDialog& dialog, QFormLayout* form, QString const& label, QString const& name, int value)
{
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(name);
    spin->setRange(0, 255);
    configure_dialog_spinbox(spin, 88);
    spin->setValue(std::clamp(value, 0, 255));
    form->addRow(label, spin);
    return spin;
}

// The pointers are borrowed: the dialog owns the widgets, so they are valid only while it lives.
// Each size is kept beside its box so that reading needs no parsing of labels. The two hotspot
// pointers are set together for a cursor and stay null for an icon.
struct IconControls {
    std::vector<std::pair<int, QCheckBox*>> sizes;
    QComboBox* resample = nullptr;
    QSpinBox* hotspot_x = nullptr;
    QSpinBox* hotspot_y = nullptr;
};

IconControls add_icon_controls(QDialog& dialog, QVBoxLayout* content, ImageSaveOptions const& options, bool cursor)
{
    IconControls controls;
    auto* group = new QGroupBox(SaveOptionsText::tr("Sizes"), &dialog);
    QVBoxLayout* boxes = group_layout(group, 4);
    // The boxes follow the order of allowed_icon_sizes, and the result is read in that order too,
    // whatever the order in options.ico_sizes. A size in the options that is not allowed gets no
    // box and so drops out on OK.
    for (int size : allowed_icon_sizes) {
        // One arg call replaces both places of %1, so 16 becomes "16 x 16".
        auto* box = new QCheckBox(SaveOptionsText::tr("%1 x %1").arg(size), group);
        box->setObjectName(QStringLiteral("icoSize%1Check").arg(size));
        box->setChecked(std::find(options.ico_sizes.begin(), options.ico_sizes.end(), size) != options.ico_sizes.end());
        boxes->addWidget(box);
        controls.sizes.emplace_back(size, box);
    }
    content->addWidget(group);
    QFormLayout* form = options_form();
    controls.resample = new QComboBox(&dialog);
    controls.resample->setObjectName(QStringLiteral("icoResampleCombo"));
    controls.resample->addItem(SaveOptionsText::tr("Auto (recommended)"), static_cast<int>(IcoResample::automatic));
    controls.resample->addItem(SaveOptionsText::tr("Nearest neighbor"), static_cast<int>(IcoResample::nearest));
    controls.resample->addItem(SaveOptionsText::tr("Smooth"), static_cast<int>(IcoResample::smooth));
    // A resample value without an item falls back to the first one, automatic, because findData
    // then gives -1.
    controls.resample->setCurrentIndex(std::max(controls.resample->findData(static_cast<int>(options.ico_resample)), 0));
    form->addRow(SaveOptionsText::tr("Scaling:"), controls.resample);
    if (cursor) {
        controls.hotspot_x = add_hotspot_row(dialog, form, SaveOptionsText::tr("Hotspot X:"),
            QStringLiteral("curHotspotXSpin"), options.cursor_hotspot_x);
        controls.hotspot_y = add_hotspot_row(dialog, form, SaveOptionsText::tr("Hotspot Y:"),
            QStringLiteral("curHotspotYSpin"), options.cursor_hotspot_y);
        auto* note = new QLabel(
            SaveOptionsText::tr("Hotspot is in pixels of the largest size; smaller sizes scale it."), &dialog);
        note->setWordWrap(true);
        form->addRow(note);
    }
    content->addLayout(form);
    return controls;
}

// All pointers stay null unless the BMP rows are built; the prompt tests depth to learn whether
// they were.
struct BmpControls {
    QButtonGroup* depth = nullptr;
    QButtonGroup* palette = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
};

// This relies on the indexed encodings being consecutive in BmpEncoding, from indexed8 to
// indexed2. An encoding put between them would count as indexed as well.
bool is_indexed_depth(int id)
{
    return id >= static_cast<int>(BmpEncoding::indexed8) && id <= static_cast<int>(BmpEncoding::indexed2);
}

// A palette file can give at most 16 colours to a 4-bit image; the 2-bit
// writer only takes the image's own or reduced colours.
bool depth_takes_palette_file(int id)
{
    return id == static_cast<int>(BmpEncoding::indexed8) || id == static_cast<int>(BmpEncoding::indexed4);
}

// The id is what ties the button to its enumerator: the readers cast checkedId straight to the
// enumeration. The group only tracks the buttons; the parent widget owns them.
void add_radio(QWidget* parent, QVBoxLayout* layout, QButtonGroup* group, int id, QString const& text, char const* name)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio, id);
    layout->addWidget(radio);
}

// A value without a button checks button 0, so an exclusive group never opens with nothing chosen.
// Button 0 must already be in the group when this is called.
void check_button(QButtonGroup* group, int id)
{
    QAbstractButton* button = group->button(id);
    (button != nullptr ? button : group->button(0))->setChecked(true);
}

// The ids given here have to equal the values of BmpEncoding and BmpPaletteMode, since the options
// are cast to ids to preselect a button and the ids are cast back on reading. Reordering either
// enumeration means renumbering these rows.
BmpControls add_bmp_controls(QDialog& dialog, QVBoxLayout* content, ImageSaveOptions const& options)
{
    BmpControls controls;
    auto* depth_box = new QGroupBox(SaveOptionsText::tr("Color depth"), &dialog);
    QVBoxLayout* depths = group_layout(depth_box, 4);
    controls.depth = new QButtonGroup(&dialog);
    controls.depth->setExclusive(true);
    add_radio(depth_box, depths, controls.depth, 0, SaveOptionsText::tr("32-bit with alpha"), "bmpEncodingRgba32Radio");
    add_radio(depth_box, depths, controls.depth, 1, SaveOptionsText::tr("24-bit RGB"), "bmpEncodingRgb24Radio");
    add_radio(depth_box, depths, controls.depth, 2, SaveOptionsText::tr("8-bit indexed"), "bmpEncodingIndexed8Radio");
    add_radio(depth_box, depths, controls.depth, 3, SaveOptionsText::tr("4-bit indexed"), "bmpEncodingIndexed4Radio");
    add_radio(depth_box, depths, controls.depth, 4, SaveOptionsText::tr("2-bit indexed (compatibility)"),
        "bmpEncodingIndexed2Radio");
    check_button(controls.depth, static_cast<int>(options.bmp_encoding));
    content->addWidget(depth_box);

    auto* palette_box = new QGroupBox(SaveOptionsText::tr("Indexed colors"), &dialog);
    palette_box->setObjectName(QStringLiteral("bmpIndexedColorsGroup"));
    QVBoxLayout* sources = group_layout(palette_box, 6);
    controls.palette = new QButtonGroup(&dialog);
    controls.palette->setExclusive(true);
    add_radio(palette_box, sources, controls.palette, 0, SaveOptionsText::tr("Exact colors"), "bmpPaletteExactRadio");
    add_radio(palette_box, sources, controls.palette, 1, SaveOptionsText::tr("Reduce colors automatically"),
        "bmpPaletteQuantizeRadio");
    add_radio(
        palette_box, sources, controls.palette, 2, SaveOptionsText::tr("Use palette file"), "bmpPaletteFileRadio");
    check_button(controls.palette, static_cast<int>(options.bmp_palette_mode));
    auto* path_row = new QWidget(palette_box);
    path_row->setObjectName(QStringLiteral("bmpPalettePathRow"));
    auto* path_layout = new QHBoxLayout(path_row);
    path_layout->setContentsMargins(0, 0, 0, 0);
    path_layout->setSpacing(8);
    controls.path = new QLineEdit(options.bmp_palette_path, path_row);
    controls.path->setObjectName(QStringLiteral("bmpPalettePathEdit"));
    controls.browse = new QPushButton(SaveOptionsText::tr("Browse..."), path_row);
    controls.browse->setObjectName(QStringLiteral("bmpPaletteBrowseButton"));
    path_layout->addWidget(controls.path, 1);
    path_layout->addWidget(controls.browse);
    sources->addWidget(path_row);
    content->addWidget(palette_box);
    return controls;
}

// Brings the BMP rows into a state that fits together after any change. Palette sources are
// enabled by depth, a source the depth cannot take is replaced by exact colours, and OK is refused
// while a palette file is chosen without a path. The browse button is left enabled, because its
// handler picks a depth and source that go with a file.
void refresh_bmp_states(BmpControls const& controls, QPushButton* ok)
{
    int const depth = controls.depth->checkedId();
    bool const indexed = is_indexed_depth(depth);
    bool const file_depth = depth_takes_palette_file(depth);
    controls.palette->button(0)->setEnabled(indexed);
    controls.palette->button(1)->setEnabled(indexed);
    controls.palette->button(2)->setEnabled(file_depth);
    // This has to come before path_used, which reads the checked source again. With the 2-bit
    // depth and the palette file checked, the choice moves to exact colours, the path is disabled
    // and OK stays available even when the path is empty.
    if (!indexed || (!file_depth && controls.palette->checkedId() == static_cast<int>(BmpPaletteMode::palette_file))) {
        controls.palette->button(0)->setChecked(true);
    }
    bool const path_used = file_depth && controls.palette->checkedId() == static_cast<int>(BmpPaletteMode::palette_file);
    controls.path->setEnabled(path_used);
    ok->setEnabled(!path_used || !controls.path->text().trimmed().isEmpty());
}

void wire_bmp_controls(QDialog& dialog, BmpControls const& controls, QPushButton* ok)
{
    // The controls are captured by value; the copy holds only pointers to widgets of the dialog,
    // which also own the connections' lifetime.
    auto refresh = [controls, ok] { refresh_bmp_states(controls, ok); };
    // idClicked reports clicks by the user, not setChecked from code. The refresh can therefore
    // move a choice without calling itself, and code that sets a button must call refresh on its
    // own, as the browse handler does.
    QObject::connect(controls.depth, &QButtonGroup::idClicked, &dialog, refresh);
    QObject::connect(controls.palette, &QButtonGroup::idClicked, &dialog, refresh);
    QObject::connect(controls.path, &QLineEdit::textChanged, &dialog, refresh);
    QObject::connect(controls.browse, &QPushButton::clicked, &dialog, [&dialog, controls, refresh] {
        // Browsing says the user wants a palette file: show the choice it
        // implies before the file dialog covers the options.
        controls.depth->button(static_cast<int>(BmpEncoding::indexed8))->setChecked(true);
        controls.palette->button(static_cast<int>(BmpPaletteMode::palette_file))->setChecked(true);
        refresh();
        QString const chosen = get_open_file_name(&dialog, SaveOptionsText::tr("Choose Palette"), controls.path->text(),
            SaveOptionsText::tr("Palette Files (*.bmp *.pal);;All Files (*.*)"));
        // A cancelled file dialog gives an empty name and keeps the old path, but the depth and
        // source chosen above stay. Setting a new path fires textChanged, and that refresh enables
        // OK.
        if (!chosen.isEmpty()) {
            controls.path->setText(chosen);
        }
    });
    // The preselected options need the same treatment as a click, or the rows would open with the
    // wrong ones enabled.
    refresh();
}

// Applies the same depth and source rule as the refresh, so the result is consistent by itself.
// The path is returned even when no palette file is used, so a change of depth does not lose it.
void read_bmp_controls(BmpControls const& controls, ImageSaveOptions& options)
{
    int const depth = controls.depth->checkedId();
    int palette = controls.palette->checkedId();
    if (!is_indexed_depth(depth) || (!depth_takes_palette_file(depth) && palette == static_cast<int>(BmpPaletteMode::palette_file))) {
        palette = static_cast<int>(BmpPaletteMode::exact);
    }
    // checkedId is -1 when no button is checked; the maximum turns that into value 0 instead of
    // casting -1 to the enumeration.
    options.bmp_encoding = static_cast<BmpEncoding>(std::max(depth, 0));
    options.bmp_palette_mode = static_cast<BmpPaletteMode>(std::max(palette, 0));
    options.bmp_palette_path = controls.path->text().trimmed();
}

// Keeps OK disabled while no size is ticked, since an icon file needs at least one image. The last
// call sets the state for the sizes ticked at the start.
void wire_icon_controls(IconControls const& controls, QPushButton* ok)
{
    auto refresh = [controls, ok] {
        ok->setEnabled(std::any_of(controls.sizes.begin(), controls.sizes.end(),
            [](auto const& entry) { return entry.second->isChecked(); }));
    };
    for (auto const& [size, box] : controls.sizes) {
        QObject::connect(box, &QCheckBox::toggled, ok, refresh);
    }
    refresh();
}

void read_icon_controls(IconControls const& controls, ImageSaveOptions& options)
{
    options.ico_sizes.clear();
    for (auto const& [size, box] : controls.sizes) {
        if (box->isChecked()) {
            options.ico_sizes.push_back(size);
        }
    }
    options.ico_resample = static_cast<IcoResample>(controls.resample->currentData().toInt());
    // Null for a plain icon, which leaves the hotspot in the options as the caller gave it.
    // Testing one pointer is enough, as both are set together.
    if (controls.hotspot_x != nullptr) {
        options.cursor_hotspot_x = controls.hotspot_x->value();
        options.cursor_hotspot_y = controls.hotspot_y->value();
    }
}

} // namespace

std::optional<ImageSaveOptions> prompt_image_save_options(
    QWidget* parent, QString const& extension, ImageSaveOptions options, bool offer_export_scale)
{
    // Reset before the early return, so a factor left in the caller's options never passes for a
    // choice made here.
    options.export_scale = 1;
    std::optional<OptionsDialogKind> const kind = dialog_kind_for(extension, offer_export_scale);
    if (!kind) {
        return options;
    }
    bool const icon = *kind == OptionsDialogKind::icon || *kind == OptionsDialogKind::cursor;
    OptionsDialogLook const look = look_of(*kind);
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(look.object_name));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content
        = install_dark_dialog_chrome(dialog, outer, SaveOptionsText::tr(look.title), DialogChromeCloseMode::Close);
    content->setSpacing(10);
    dialog.resize(look.width, look.height);

    // The row comes first so that it stands above the format's own rows. When the kind is
    // export_scale the offer is always set, so that dialog is never empty.
    QComboBox* scale = offer_export_scale && !icon ? add_export_scale_row(dialog, content) : nullptr;
    QSpinBox* quality = nullptr;
    IconControls icon_controls;
    BmpControls bmp_controls;
    if (*kind == OptionsDialogKind::jpeg) {
        QFormLayout* form = options_form();
        quality = add_jpeg_quality_row(dialog, form, options.jpeg_quality);
        content->addLayout(form);
    } else if (icon) {
        icon_controls = add_icon_controls(dialog, content, options, *kind == OptionsDialogKind::cursor);
    } else if (*kind == OptionsDialogKind::bmp) {
        bmp_controls = add_bmp_controls(dialog, content, options);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    content->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    if (icon) {
        wire_icon_controls(icon_controls, ok);
    } else if (bmp_controls.depth != nullptr) {
        wire_bmp_controls(dialog, bmp_controls, ok);
    }

    // The dialog is a local object, so its widgets are still alive after it closes and can be read
    // below.
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    if (quality != nullptr) {
        options.jpeg_quality = quality->value();
    }
    if (icon) {
        read_icon_controls(icon_controls, options);
    }
    if (bmp_controls.depth != nullptr) {
        read_bmp_controls(bmp_controls, options);
    }
    // The factor is remembered here only when the row was shown, so saving an icon leaves the
    // stored factor alone.
    if (scale != nullptr) {
        options.export_scale = scale->currentData().toInt();
        app_settings().setValue(export_scale_key, options.export_scale);
    }
    return options;
}

} // namespace velmor::ui
