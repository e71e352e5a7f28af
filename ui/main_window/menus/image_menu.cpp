// Image: colour mode, palette snapping, adjustments, image and canvas size,
// crop and the quarter turns.

#include "ui/main_window/main_window.h"

#include "ui/main_window/menus/menu_action_helpers.h"
#include "ui/main_window/menus/menu_rows.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace velmor::ui {

namespace {

using Icon = MenuIcon;

} // namespace

// Adds a row that applies a registered filter directly. The filter id does double duty: it is the
// hotkey id and the argument of apply_filter(), so changing it affects both the key binding and
// the filter that runs. The English text also has two uses, as the source for translation and for
// the icon letters.
void MainWindow::add_filter_adjustment_action(
    QMenu* menu, char const* text, char const* object_name, QString const& filter_id, QKeySequence const& keys)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(object_name));
    bind_action_text(action, text);
    // The icon's letters come from the English name, so it is the same
    // picture in every language.
    action->setIcon(simple_icon(icon_code_from_text(QString::fromLatin1(text)), menu_icon_tint));
    // An empty key sequence is accepted here: Threshold, for example, passes one and is registered
    // without a default key.
    register_hotkey(action, filter_id, keys);
    // The id is captured by value, since the parameter is a reference that ends with this call.
    // Going through the guard sends a failure to the status bar.
    connect_guarded_trigger(action, this, [this, filter_id](bool) { apply_filter(filter_id); }, status_report(*this));
    register_document_action(action);
}

// Unlike the File and Layer menus, the rows here carry their hotkey ids and default keys
// themselves, so there is no registration block at the end. What is done at the end instead is
// setting icons and registering the document actions, for the rows that did not have this settled
// when they were made.
void MainWindow::build_image_menu(QMenu* menu)
{
    QMenu* mode = add_submenu(*this, menu, QT_TR_NOOP("&Mode"), "imageModeMenu", false, true);
    palette_actions_.image_mode_rgb = add_menu_row(*this, mode,
        {QT_TR_NOOP("&RGB Color"), "imageModeRgbAction", "image.mode_rgb", {}, false, false, true},
        [this](bool) { convert_document_to_rgb(); });
    // RGB is the starting mode. It is ticked before it joins the group, which then takes it over
    // as its current action.
    palette_actions_.image_mode_rgb->setChecked(true);
    palette_actions_.image_mode_indexed = add_menu_row(*this, mode,
        {QT_TR_NOOP("&Indexed (Palette)..."), "imageModeIndexedAction", "image.mode_indexed", {}, false, false, true},
        [this](bool) { convert_document_to_indexed(); });
    // The window owns the group. Since it is exclusive, ticking one mode clears the other, and
    // picking the mode already ticked leaves the tick but still triggers its handler. The tick
    // moves before the conversion command runs, so it shows the user's choice and not yet a
    // finished conversion; both actions are kept in palette_actions_ so that other code can set
    // them.
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    modes->addAction(palette_actions_.image_mode_rgb);
    modes->addAction(palette_actions_.image_mode_indexed);
    // Both snap rows call the same method; true is the layer row and false the image row.
    palette_actions_.snap_layer_to_palette = add_menu_row(*this, menu,
        {QT_TR_NOOP("Snap &Layer to Palette"), "imageSnapLayerToPaletteAction", "image.snap_layer_to_palette"},
        [this](bool) { snap_layers_to_palette(true); });
    palette_actions_.snap_image_to_palette = add_menu_row(*this, menu,
        {QT_TR_NOOP("Snap Image to &Palette"), "imageSnapImageToPaletteAction", "image.snap_image_to_palette"},
        [this](bool) { snap_layers_to_palette(false); });
    // A submenu is represented by its menuAction(), the entry that opens it, so registering that
    // covers the Mode entry itself. The two modes inside are registered one by one as well.
    for (QAction* action : {mode->menuAction(), palette_actions_.image_mode_rgb, palette_actions_.image_mode_indexed,
             palette_actions_.snap_layer_to_palette, palette_actions_.snap_image_to_palette}) {
        register_document_action(action);
    }
    menu->addSeparator();

    QMenu* adjustments = add_submenu(*this, menu, QT_TR_NOOP("&Adjustments"), "imageAdjustmentsMenu", false, true);
    // Two kinds of row share this submenu. Those made by add_filter_adjustment_action() run a
    // registered filter by its id, while Levels, Curves, Hue/Saturation and Color Balance open the
    // window's own dialogs and have ids of the form "image.levels".
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("&Invert"), "imageAdjustInvertAction",
        QStringLiteral("velmor.filters.invert"), QKeySequence(QStringLiteral("Ctrl+I")));
    add_menu_row(*this, adjustments,
        {QT_TR_NOOP("&Levels..."), "imageAdjustLevelsAction", "image.levels", portable_keys({"Ctrl+L"}), true, false,
            false, true, Icon::of_code("LVL")},
        [this](bool) { levels_dialog(); });
    add_menu_row(*this, adjustments,
        {QT_TR_NOOP("&Curves..."), "imageAdjustCurvesAction", "image.curves", portable_keys({"Ctrl+M"}), true, false,
            false, true, Icon::of_code("CRV")},
        [this](bool) { curves_dialog(); });
    add_menu_row(*this, adjustments,
        {QT_TR_NOOP("&Hue/Saturation..."), "imageAdjustHueSaturationAction", "image.hue_saturation",
            portable_keys({"Ctrl+U"}), true, false, false, true, Icon::of_code("HSL")},
        [this](bool) { hue_saturation_dialog(); });
    add_menu_row(*this, adjustments,
        {QT_TR_NOOP("Color &Balance..."), "imageAdjustColorBalanceAction", "image.color_balance",
            portable_keys({"Ctrl+B"}), true, false, false, true, Icon::of_code("CB")},
        [this](bool) { color_balance_dialog(); });
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("&Desaturate"), "imageAdjustDesaturateAction",
        QStringLiteral("velmor.filters.desaturate"), QKeySequence(QStringLiteral("Ctrl+Shift+U")));
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("A&uto Contrast"), "imageAdjustAutoContrastAction",
        QStringLiteral("velmor.filters.auto_contrast"), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+L")));
    adjustments->addSeparator();
    // The last three adjustments pass an empty sequence: they have an id to bind a key to, but
    // claim none by default.
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("B&rightness/Contrast..."),
        "imageAdjustBrightnessContrastAction", QStringLiteral("velmor.filters.brightness_contrast"), QKeySequence());
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("&Threshold"), "imageAdjustThresholdAction",
        QStringLiteral("velmor.filters.threshold"), QKeySequence());
    add_filter_adjustment_action(adjustments, QT_TR_NOOP("&Posterize"), "imageAdjustPosterizeAction",
        QStringLiteral("velmor.filters.posterize"), QKeySequence());
    menu->addSeparator();

    // The five rows from here to the end keep their actions in locals, because they get their
    // icons and their document registration below.
    QAction* size = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Image Size..."), "imageSizeAction", "image.size", portable_keys({"Ctrl+Alt+I"}), false, false,
            false, true},
        [this](bool) { resize_image_dialog(); });
    QAction* canvas_size = add_menu_row(*this, menu,
        {QT_TR_NOOP("&Canvas Size..."), "imageCanvasSizeAction", "image.canvas_size", portable_keys({"Ctrl+Alt+C"}),
            false, false, false, true},
        [this](bool) { resize_canvas_dialog(); });
    // The default key is a bare C with no modifier, so any other command that wants that letter
    // competes with this one.
    QAction* crop = add_menu_row(*this, menu,
        {QT_TR_NOOP("C&rop to Selection"), "imageCropToSelectionAction", "image.crop_to_selection",
            portable_keys({"C"}), false, false, false, true},
        [this](bool) { crop_to_selection(); });
    menu->addSeparator();
    QAction* clockwise = add_menu_row(*this, menu,
        {QT_TR_NOOP("Rotate 90 Clock&wise"), "imageRotateClockwiseAction", "image.rotate_cw", portable_keys({"Ctrl+]"}),
            false, false, false, true},
        [this](bool) { rotate_canvas_clockwise(); });
    QAction* counterclockwise = add_menu_row(*this, menu,
        {QT_TR_NOOP("Rotate 90 Counterclockwise"), "imageRotateCounterclockwiseAction", "image.rotate_ccw",
            portable_keys({"Ctrl+["}), false, false, false, true},
        [this](bool) { rotate_canvas_counterclockwise(); });
    // Image Size and Canvas Size show two letters; the other three pass a word as the icon code.
    // Both rotations use the same one, so only their texts tell them apart.
    size->setIcon(simple_icon(QStringLiteral("IS"), menu_icon_tint));
    canvas_size->setIcon(simple_icon(QStringLiteral("CS"), menu_icon_tint));
    crop->setIcon(simple_icon(QStringLiteral("crop"), menu_icon_tint));
    clockwise->setIcon(simple_icon(QStringLiteral("rotate"), menu_icon_tint));
    counterclockwise->setIcon(simple_icon(QStringLiteral("rotate"), menu_icon_tint));
    // The Mode entry, its two modes and the snap rows were registered further up and are not
    // repeated. A new row made like these five has to be added to this list by hand.
    for (QAction* action : {adjustments->menuAction(), size, canvas_size, crop, clockwise, counterclockwise}) {
        register_document_action(action);
    }
}

} // namespace velmor::ui
