/*
 * Holds the state of a colour picker widget and keeps its views in step with it. The state is one
 * 8-bit RGB colour plus a separately stored hue, saturation and value, because RGB alone cannot
 * remember a hue for greys or black. Input arrives by two routes: set_color takes a whole colour
 * and derives HSV from it, while apply_hsv builds the colour from the stored HSV numbers. Both
 * finish with sync_controls, which writes the result back to the controls without triggering them,
 * and then signal if the RGB colour changed. Custom slots are stored in the application settings,
 * and a screen pick runs asynchronously through an overlay that reports back to
 * finish_screen_pick.
 */
#include "ui/shell/color/color_picker.h"

#include "ui/shell/settings/app_settings.h"
#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/color/color_picker_widgets.h"
#include "ui/shell/color/screen_color_overlay.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/localization/dialog_retranslation.h"
#include "ui/shell/localization/translation_binding.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Both keys name values already saved in users' settings: renaming one makes the picker start from
// defaults again.
QString const custom_colors_key = QStringLiteral("colorPanel/customColors");
QString const last_tab_key = QStringLiteral("colorPanel/lastTab");

// Supplies tr() in the "QWidget" context, the one the QT_TRANSLATE_NOOP entries are registered
// under. Tab titles need it because they are set by index on the tab widget instead of being bound
// to a widget of their own.
struct ColorPickerTexts {
    Q_DECLARE_TR_FUNCTIONS(QWidget)
};

// A text or tip bound to its source, so that it follows a language switch.
template <typename Widget>
Widget* with_text(Widget* widget, char const* source)
{
    // The context must match the one in QT_TRANSLATE_NOOP at the call, or the lookup finds no
    // translation. Binding does not rely on a later language switch to show the text: the next
    // line applies it at once.
    bind_translated_text(widget, source, "QWidget");
    apply_bound_translation(widget);
    return widget;
}

// Tooltip counterpart of with_text. A widget may carry both bindings, as the "Set Custom Color"
// button does.
void with_tip(QWidget* widget, char const* source)
{
    bind_translated_tooltip(widget, source, "QWidget");
    apply_bound_translation(widget);
}

// Six digits without alpha, the same form color_mime_data puts on the clipboard. The HTML field,
// the swatch tips and the saved custom colours share it, so what is saved here parses again in
// load_custom_colors.
QString upper_hex(QColor const& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

QString const tab_bar_style = QStringLiteral(
    "QTabBar::tab { background: #343434; color: #c8c8c8; border: 1px solid #2a2a2a; padding: 5px 14px; "
    "min-height: 20px; } "
    "QTabBar::tab:hover:!selected { background: #404040; } "
    "QTabBar::tab:selected { background: #5a5a5a; color: #ffffff; border-bottom-color: #5a5a5a; }");

} // namespace

// Registry of the pickers that exist now. The pointers are not owned: build_ui adds one as its
// last step and the widget's destructor removes it, so an entry never outlasts its picker.
std::vector<VelmorColorPickerPrivate*>& live_color_pickers()
{
    static std::vector<VelmorColorPickerPrivate*> pickers;
    return pickers;
}

// Built once on the first call, so the returned reference stays valid for the rest of the run. The
// 32 entries fill the eight by four swatches that the palette area has room for.
std::vector<QColor> const& basic_palette_colors()
{
    static std::vector<QColor> const colors = [] {
        char const* const names[] = {"#000000", "#303030", "#606060", "#808080", "#A0A0A0", "#C0C0C0", "#E0E0E0",
            "#FFFFFF", "#FF0000", "#FF8000", "#FFFF00", "#00C800", "#00C8C8", "#0060FF", "#8000FF", "#FF00FF", "#800000",
            "#804000", "#808000", "#006400", "#006464", "#0000A0", "#400080", "#800060", "#FFA0A0", "#FFC880",
            "#FFFFA0", "#A0E6A0", "#A0E0E0", "#A0C8FF", "#C8A0FF", "#FFB4E0"};
        std::vector<QColor> made;
        for (char const* name : names) {
            made.push_back(QColor::fromString(QLatin1String(name)));
        }
        return made;
    }();
    return colors;
}

VelmorColorPickerPrivate::VelmorColorPickerPrivate(VelmorColorPicker* picker)
    : owner(picker)
{
}

// --- colour model -----------------------------------------------------------

void VelmorColorPickerPrivate::set_color(QColor requested, bool emit_change)
{
    // An invalid request leaves colour, HSV and controls as they were.
    if (!requested.isValid()) {
        return;
    }
    QColor const next = normalized_picker_color(requested);
    QColor const previous = color;
    int h = -1;
    int s = 0;
    int v = 0;
    next.getHsv(&h, &s, &v);
    // Qt reports hue -1 for colours without one. Keeping the old hue stops the hue slider jumping
    // to red: with hue 200, setting #808080 gives saturation 0 and value 128 but leaves hue at
    // 200.
    if (h >= 0) {
        hue = std::min(h, 359);
    }
    saturation = std::clamp(s, 0, 255);
    value = std::clamp(v, 0, 255);
    color = next;
    sync_controls();
    // Compared after normalising, so a colour that rounds to the same RGB is no change. The signal
    // comes after sync_controls, so a listener finds the controls already showing the new colour,
    // and one that sets the same colour back causes no second signal.
    if (emit_change && color != previous) {
        emit owner->currentColorChanged(color);
    }
}

// Builds the colour from the stored HSV and does not read HSV back from the result. Taking value
// down to 0 makes the colour black, yet hue and saturation survive, so raising value again brings
// the former colour back; going through set_color would reset saturation to 0.
void VelmorColorPickerPrivate::apply_hsv()
{
    QColor const previous = color;
    color = normalized_picker_color(
        QColor::fromHsv(std::clamp(hue, 0, 359), std::clamp(saturation, 0, 255), std::clamp(value, 0, 255), 255));
    sync_controls();
    // Moving the hue while saturation is 0 leaves the RGB colour alike: the controls follow, but
    // no signal is sent.
    if (color != previous) {
        emit owner->currentColorChanged(color);
    }
}

void VelmorColorPickerPrivate::set_hue(int number)
{
    hue = std::clamp(number, 0, 359);
    apply_hsv();
}

void VelmorColorPickerPrivate::set_hue_from_point(QPoint point, QSize area)
{
    // The last row is height - 1, and the minimum of 2 keeps the divisor at 1 or more. In an area
    // 256 high, y = 128 gives 128 * 359 / 255 = 180.2, so hue 180. A drag that leaves the area
    // holds at 0 or 359.
    int const a = std::max(area.height(), 2) - 1;
    hue = std::clamp(static_cast<int>(std::lround(std::clamp(point.y(), 0, a) * 359.0 / a)), 0, 359);
    apply_hsv();
}

// Saturation grows from left to right and value falls from top to bottom; the hue is not touched.
// Points outside the area are pulled to its edge, so a drag may leave the widget.
void VelmorColorPickerPrivate::set_saturation_value_from_point(QPoint point, QSize area)
{
    int const w = std::max(area.width(), 2);
    int const h = std::max(area.height(), 2);
    int const x = std::clamp(point.x(), 0, w - 1);
    int const y = std::clamp(point.y(), 0, h - 1);
    // Three-pixel bands along the edges snap to the extremes, so white, black
    // and full saturation are easy to hit.
    if (x < 3) {
        saturation = 0;
    } else if (x >= w - 3) {
        saturation = 255;
    } else {
        // Between the bands the scale is linear over w - 1 steps: in an area 256 wide, x = 128
        // gives saturation 128, while x = 253 already falls in the right band and gives 255.
        saturation = std::clamp(static_cast<int>(std::lround(x * 255.0 / (w - 1))), 0, 255);
    }
    if (y <= 2) {
        value = 255;
    } else if (y >= h - 3) {
        value = 0;
    } else {
        // Inverted because y grows downwards: with a height of 256, y = 128 gives 255 - 128 = 127.
        value = 255 - std::clamp(static_cast<int>(std::lround(y * 255.0 / (h - 1))), 0, 255);
    }
    apply_hsv();
}

// Pushes the state into the controls. The signal blockers and the syncing flag keep setValue from
// coming back through the handlers in connect_controls; without them, setting the red spin box
// would start a new set_color from a half-updated set of values.
void VelmorColorPickerPrivate::sync_controls()
{
    syncing = true;
    {
        // QSignalBlocker accepts null, so together with the null checks below this may run before
        // the controls have been made.
        QSignalBlocker const b1(hue_spin);
        QSignalBlocker const b2(saturation_spin);
        QSignalBlocker const b3(value_spin);
        QSignalBlocker const b4(red_spin);
        QSignalBlocker const b5(green_spin);
        QSignalBlocker const b6(blue_spin);
        QSignalBlocker const b7(html_edit);
        // One check stands for all six spin boxes, which build_ui creates together. The HSV boxes
        // show the stored numbers, not values recomputed from the RGB colour, so a grey keeps its
        // hue on display.
        if (hue_spin != nullptr) {
            hue_spin->setValue(hue);
            saturation_spin->setValue(saturation);
            value_spin->setValue(value);
            red_spin->setValue(color.red());
            green_spin->setValue(color.green());
            blue_spin->setValue(color.blue());
        }
        if (html_edit != nullptr) {
            html_edit->setText(upper_hex(color));
        }
        if (preview != nullptr) {
            preview->setStyleSheet(
                QStringLiteral("QFrame { background: rgb(%1, %2, %3); border: 1px solid #747b86; }")
                    .arg(color.red())
                    .arg(color.green())
                    .arg(color.blue()));
        }
        // update() schedules a repaint for later, by which time the state is settled.
        for (QWidget* view : views) {
            view->update();
        }
    }
    syncing = false;
}

// Accepts the forms Qt parses after a "#": "1af" becomes "#1af" and then #11AAFF, while the name
// "red" becomes "#red" and is refused. Either branch rewrites the field, giving the six-digit form
// after valid input and the current colour after invalid input.
void VelmorColorPickerPrivate::set_html_color()
{
    QString text = html_edit->text().trimmed();
    if (!text.startsWith(QLatin1Char('#'))) {
        text.prepend(QLatin1Char('#'));
    }
    QColor const parsed = QColor::fromString(text);
    if (parsed.isValid()) {
        set_color(parsed, true);
    } else {
        sync_controls();
    }
}

// --- custom colours ---------------------------------------------------------

QColor VelmorColorPickerPrivate::custom_color(int index) const
{
    // An index outside 0 to 15 and an unset slot both read as white, so callers get a valid colour
    // in each case.
    if (index < 0 || index > 15) {
        return QColor(Qt::white);
    }
    QColor const stored = custom_colors[static_cast<std::size_t>(index)];
    return stored.isValid() ? stored : QColor(Qt::white);
}

// Fills a slot and selects it, without changing the picker's current colour. The full refresh is
// needed because the selection frame may move away from another slot.
void VelmorColorPickerPrivate::set_custom_slot_color(int index, QColor requested)
{
    if (index < 0 || index > 15 || !requested.isValid()) {
        return;
    }
    custom_colors[static_cast<std::size_t>(index)] = normalized_picker_color(requested);
    selected_custom = index;
    refresh_custom_controls();
    save_custom_colors();
}

void VelmorColorPickerPrivate::select_custom_color(int index)
{
    // The selection is stored before set_color signals, so a listener sees the clicked slot as
    // selected. The clamp keeps the later array accesses in range.
    selected_custom = std::clamp(index, 0, 15);
    refresh_custom_controls();
    set_color(custom_color(selected_custom), true);
}

void VelmorColorPickerPrivate::set_selected_custom_color()
{
    if (selected_custom < 0 || selected_custom > 15) {
        return;
    }
    // The current colour is already normalised. The selection stays where it is, so redrawing this
    // one swatch is enough.
    custom_colors[static_cast<std::size_t>(selected_custom)] = color;
    refresh_custom_swatch(selected_custom);
    save_custom_colors();
}

void VelmorColorPickerPrivate::refresh_custom_swatch(int index)
{
    if (index < 0 || index > 15 || custom_buttons[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    QColor const c = custom_color(index);
    // The selection frame is part of the style sheet, so when the selection moves both the old and
    // the new slot must be restyled.
    bool const selected = index == selected_custom;
    QPushButton* button = custom_buttons[static_cast<std::size_t>(index)];
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2; border-radius: %3px; padding: 0; }"
                                         "QPushButton:hover { border: 2px solid #63a6ff; }")
                              .arg(QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()),
                                  selected ? QStringLiteral("2px solid #63a6ff") : QStringLiteral("1px solid #747b86"),
                                  selected ? QStringLiteral("1") : QStringLiteral("2")));
    button->setToolTip(upper_hex(c));
}

void VelmorColorPickerPrivate::refresh_custom_controls()
{
    for (int i = 0; i < 16; ++i) {
        refresh_custom_swatch(i);
    }
    if (set_custom_button != nullptr) {
        // The unsigned cast tests both ends at once: -1 turns into a huge number and fails the
        // comparison, so the button is disabled while no slot is selected.
        set_custom_button->setEnabled(static_cast<unsigned>(selected_custom) < 16u);
    }
}

// Slots with a missing, empty or unreadable entry keep what they hold, which is the white build_ui
// fills in beforehand. A saved list of 10 colours thus leaves slots 10 to 15 white, and entries
// past the sixteenth are ignored.
void VelmorColorPickerPrivate::load_custom_colors()
{
    QStringList const stored = app_settings().value(custom_colors_key).toStringList();
    for (int i = 0; i < 16 && i < stored.size(); ++i) {
        QColor const parsed = stored[i].isEmpty() ? QColor() : QColor::fromString(stored[i]);
        if (parsed.isValid()) {
            custom_colors[static_cast<std::size_t>(i)] = normalized_picker_color(parsed);
        }
    }
}

void VelmorColorPickerPrivate::save_custom_colors() const
{
    QStringList names;
    for (int i = 0; i < 16; ++i) {
        // Reading through custom_color writes an unset slot as #FFFFFF, so the list has sixteen
        // parseable entries and positions match slot numbers on loading.
        names.append(upper_hex(custom_color(i)));
    }
    app_settings().setValue(custom_colors_key, names);
}

// --- clipboard --------------------------------------------------------------

QColor VelmorColorPickerPrivate::copy_color_to_clipboard()
{
    // The clipboard takes ownership of the new mime data object.
    QGuiApplication::clipboard()->setMimeData(color_mime_data(color));
    return color;
}

// With a slot selected, takes that slot's colour and turns the slot white, wherever the focus is;
// the current colour stays. With none selected it acts as a copy of the current colour, and `cut`
// stays false to tell the caller nothing was removed.
QColor VelmorColorPickerPrivate::cut_color_to_clipboard(bool& cut)
{
    cut = false;
    QColor taken = color;
    if (selected_custom >= 0 && selected_custom <= 15) {
        // Must be read before the next line overwrites the slot.
        taken = custom_color(selected_custom);
        custom_colors[static_cast<std::size_t>(selected_custom)] = QColor(Qt::white);
        cut = true;
        refresh_custom_controls();
        save_custom_colors();
    }
    QGuiApplication::clipboard()->setMimeData(color_mime_data(taken));
    return taken;
}

// The focused widget decides what else receives the colour: a custom slot stores it and becomes
// selected, and a palette grid that has a selected swatch and accepts changes writes it there. In
// every case with a readable colour, it also becomes the current one. A slot that is selected but
// not focused is left alone.
std::optional<QColor> VelmorColorPickerPrivate::paste_color_from_clipboard()
{
    std::optional<QColor> const pasted = color_from_mime_data(QGuiApplication::clipboard()->mimeData());
    if (!pasted) {
        return std::nullopt;
    }
    QWidget* focus = QApplication::focusWidget();
    auto const box = std::find(custom_buttons.begin(), custom_buttons.end(), focus);
    if (focus != nullptr && box != custom_buttons.end()) {
        int const k = static_cast<int>(box - custom_buttons.begin());
        custom_colors[static_cast<std::size_t>(k)] = *pasted;
        selected_custom = k;
        refresh_custom_controls();
        save_custom_colors();
    } else if (focus != nullptr && focus == palette_grid && palette_grid->selected_swatch() >= 0
        && palette_grid_accepts_color_drops()) {
        write_palette_entry(palette_grid->selected_swatch(), *pasted);
    }
    set_color(*pasted, true);
    return pasted;
}

// --- screen picking ---------------------------------------------------------

void VelmorColorPickerPrivate::start_screen_pick()
{
    // One pick at a time: a second click while the overlay is up does nothing.
    if (screen_overlay) {
        return;
    }
    // On X11 the screens are captured before the overlay appears, so it cannot be in the pictures.
    // Elsewhere the list stays empty and sample_screen_color grabs the pixel after the overlay is
    // hidden.
    screen_pictures.clear();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        for (QScreen* screen : QGuiApplication::screens()) {
            screen_pictures.push_back({screen->geometry(), screen->grabWindow(0).toImage()});
        }
    }
    // The overlay is created without a parent and its callback uses this object, so
    // finish_screen_pick has to dispose of it, also when the picker is destroyed during a pick.
    auto* overlay = new ScreenColorOverlay([this](QPoint point, bool accept) { finish_screen_pick(point, accept); });
    screen_overlay = overlay;
    overlay->show();
    overlay->raise();
    overlay->activateWindow();
    overlay->setFocus(Qt::OtherFocusReason);
    // Paired with releaseKeyboard in finish_screen_pick.
    overlay->grabKeyboard();
}

void VelmorColorPickerPrivate::finish_screen_pick(QPoint global_point, bool accept)
{
    if (!screen_overlay) {
        return;
    }
    QWidget* overlay = screen_overlay;
    // Cleared first, so that a nested call during the hiding below stops at the check above.
    screen_overlay = nullptr;
    overlay->releaseKeyboard();
    overlay->hide();
    // This call may come from the overlay's own callback, so deletion waits for the event loop
    // instead of destroying the object whose code is still running.
    overlay->deleteLater();
    if (accept) {
        // Sampling waits for a later turn of the event loop, after the overlay has been told to
        // hide. With owner as context, the call is dropped if the picker is destroyed in between.
        QTimer::singleShot(0, owner, [this, global_point] { sample_screen_color(global_point); });
    } else {
        screen_pictures.clear();
    }
}

void VelmorColorPickerPrivate::sample_screen_color(QPoint global_point)
{
    // Takes the pictures out of the member, so the large images are freed on every way out of this
    // method.
    std::vector<ScreenPicture> pictures = std::move(screen_pictures);
    screen_pictures.clear();
    for (ScreenPicture const& picture : pictures) {
        if (!picture.geometry.contains(global_point) || picture.image.isNull()) {
            continue;
        }
        // Screen geometry is in logical pixels and the image in device pixels. With a screen
        // starting at (1920, 0) and a ratio of 2, the point (2020, 50) is local (100, 50) and
        // pixel (200, 100).
        QPointF const local = QPointF(global_point - picture.geometry.topLeft()) * picture.image.devicePixelRatio();
        QPoint const pixel(static_cast<int>(local.x()), static_cast<int>(local.y()));
        if (picture.image.rect().contains(pixel)) {
            set_color(picture.image.pixelColor(pixel), true);
        }
        // The first usable picture that covers the point settles the matter, even if the scaled
        // pixel falls outside the image; the live grab below serves the case where no picture
        // matched.
        return;
    }
    // A point that lies on no screen falls back to the primary one.
    QScreen* screen = QGuiApplication::screenAt(global_point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    QPoint const local = global_point - screen->geometry().topLeft();
    QPixmap const grab = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    // A platform may refuse the grab; the colour then stays as it was.
    if (grab.isNull()) {
        return;
    }
    QImage const image = grab.toImage();
    if (image.rect().contains(0, 0)) {
        set_color(image.pixelColor(0, 0), true);
    }
}

// --- construction -----------------------------------------------------------

QSpinBox* VelmorColorPickerPrivate::create_spin(QWidget* parent, QString const& object_name, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(object_name);
    spin->setRange(0, maximum);
    configure_dialog_spinbox(spin, 44);
    return spin;
}

void VelmorColorPickerPrivate::build_ui()
{
    owner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    owner->setMinimumSize(470, 360);
    // White must be in place before loading, which overwrites just the slots that have a valid
    // saved colour.
    custom_colors.fill(QColor(Qt::white));
    load_custom_colors();

    auto* root = new QHBoxLayout(owner);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(14);
    auto* left = new QWidget(owner);
    auto* right = new QWidget(owner);
    root->addWidget(left, 0);
    root->addWidget(right, 1);
    auto* left_box = new QVBoxLayout(left);
    left_box->setContentsMargins(0, 0, 0, 0);
    left_box->setSpacing(7);
    auto* right_box = new QVBoxLayout(right);
    right_box->setContentsMargins(0, 0, 0, 0);
    right_box->setSpacing(12);

    palette_combo = new QComboBox(left);
    palette_combo->setObjectName(QStringLiteral("velmorColorPaletteCombo"));
    with_tip(palette_combo, QT_TRANSLATE_NOOP("QWidget", "Choose which palette the swatches below show"));
    left_box->addWidget(palette_combo);

    auto* scroll = new QScrollArea(left);
    scroll->setObjectName(QStringLiteral("velmorColorPaletteScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Eight columns and four rows of 24-pixel swatches at a 29-pixel pitch.
    scroll->setMinimumWidth(scroll->verticalScrollBar()->sizeHint().width() + 227);
    // 3 * 29 + 24 = 111: three pitches and the last swatch. The 227 in the width is likewise 7 *
    // 29 + 24, with the scroll bar's width added so that it does not cover the last column.
    scroll->setMinimumHeight(111);
    palette_grid = new PickerPaletteGrid(this, scroll);
    palette_grid->setObjectName(QStringLiteral("velmorColorPaletteGrid"));
    scroll->setWidget(palette_grid);
    left_box->addWidget(scroll, 1);

    auto* pick_button = with_text(new QPushButton(left), QT_TRANSLATE_NOOP("QWidget", "Pick Screen Color"));
    pick_button->setObjectName(QStringLiteral("velmorPickScreenColorButton"));
    QObject::connect(pick_button, &QPushButton::clicked, owner, [this] { start_screen_pick(); });
    left_box->addWidget(pick_button);
    left_box->addWidget(with_text(new QLabel(left), QT_TRANSLATE_NOOP("QWidget", "Custom colors")));

    auto* custom_grid = new QGridLayout;
    custom_grid->setContentsMargins(0, 0, 0, 0);
    custom_grid->setVerticalSpacing(5);
    custom_grid->setHorizontalSpacing(0);
    for (int i = 0; i < 16; ++i) {
        auto* box = new ColorWellButton(this, i, left);
        box->setObjectName(QStringLiteral("velmorCustomColorSwatch"));
        custom_buttons[static_cast<std::size_t>(i)] = box;
        // Boxes take the even columns, leaving the odd ones as gaps: box 11 goes to row 1, column
        // 6.
        custom_grid->addWidget(box, i / 8, 2 * (i % 8));
        refresh_custom_swatch(i);
        QObject::connect(box, &QPushButton::clicked, owner, [this, i] { select_custom_color(i); });
    }
    // The seven gaps between eight boxes share the spare width and never shrink below 5 pixels.
    for (int column = 1; column <= 13; column += 2) {
        custom_grid->setColumnStretch(column, 1);
        custom_grid->setColumnMinimumWidth(column, 5);
    }
    left_box->addLayout(custom_grid);

    set_custom_button = with_text(new QPushButton(left), QT_TRANSLATE_NOOP("QWidget", "Set Custom Color"));
    set_custom_button->setObjectName(QStringLiteral("velmorSetCustomColorButton"));
    with_tip(set_custom_button,
        QT_TRANSLATE_NOOP("QWidget", "Set the selected custom color box to the current color (click a box to select it)"));
    QObject::connect(set_custom_button, &QPushButton::clicked, owner, [this] { set_selected_custom_color(); });
    left_box->addWidget(set_custom_button);
    // Repeated now that the button exists, because its enabled state depends on the selection.
    refresh_custom_controls();

    tabs = new QTabWidget(right);
    tabs->setObjectName(QStringLiteral("velmorColorPickerTabs"));
    right_box->addWidget(tabs, 1);

    auto* square_page = new QWidget;
    auto* square_box = new QHBoxLayout(square_page);
    square_box->setContentsMargins(2, 6, 2, 2);
    square_box->setSpacing(10);
    plane = new ColorPlaneWidget(this, square_page);
    plane->setObjectName(QStringLiteral("velmorColorPlane"));
    hue_slider = new HueSliderWidget(this, square_page);
    hue_slider->setObjectName(QStringLiteral("velmorHueSlider"));
    square_box->addWidget(plane);
    square_box->addWidget(hue_slider);
    square_box->addStretch();
    // Pages are added untitled; retranslate_texts names them by position, so their order must
    // match its title list.
    tabs->addTab(square_page, QString());

    auto* wheel_page = new QWidget;
    auto* wheel_box = new QHBoxLayout(wheel_page);
    wheel_box->setContentsMargins(4, 6, 4, 4);
    wheel_box->setSpacing(0);
    wheel = new ColorWheelWidget(this, wheel_page);
    wheel->setObjectName(QStringLiteral("velmorColorWheel"));
    wheel_box->addWidget(wheel);
    tabs->addTab(wheel_page, QString());

    auto* sliders_page = new QWidget;
    auto* sliders_grid = new QGridLayout(sliders_page);
    sliders_grid->setContentsMargins(8, 10, 8, 8);
    sliders_grid->setHorizontalSpacing(10);
    sliders_grid->setVerticalSpacing(8);
    sliders_grid->setColumnStretch(1, 1);
    struct SliderRow {
        char const* label;
        char const* name;
        ColorChannelSlider::Channel channel;
    };
    SliderRow const rows[] = {{QT_TRANSLATE_NOOP("QWidget", "Hue"), "velmorChannelSliderHue", ColorChannelSlider::hue},
        {QT_TRANSLATE_NOOP("QWidget", "Sat"), "velmorChannelSliderSat", ColorChannelSlider::saturation},
        {QT_TRANSLATE_NOOP("QWidget", "Val"), "velmorChannelSliderVal", ColorChannelSlider::value},
        {QT_TRANSLATE_NOOP("QWidget", "Red"), "velmorChannelSliderRed", ColorChannelSlider::red},
        {QT_TRANSLATE_NOOP("QWidget", "Green"), "velmorChannelSliderGreen", ColorChannelSlider::green},
        {QT_TRANSLATE_NOOP("QWidget", "Blue"), "velmorChannelSliderBlue", ColorChannelSlider::blue}};
    for (int row = 0; row < 6; ++row) {
        auto* label = with_text(new QLabel(sliders_page), rows[row].label);
        label->setMinimumWidth(40);
        auto* slider = new ColorChannelSlider(this, rows[row].channel, sliders_page);
        slider->setObjectName(QLatin1String(rows[row].name));
        channel_sliders[static_cast<std::size_t>(row)] = slider;
        sliders_grid->addWidget(label, row, 0);
        sliders_grid->addWidget(slider, row, 1);
    }
    // An empty seventh row takes the spare height and keeps the sliders together at the top.
    sliders_grid->setRowStretch(6, 1);
    tabs->addTab(sliders_page, QString());
    retranslate_texts();
    tabs->tabBar()->setStyleSheet(tab_bar_style);
    // Restored before the connection below, so opening a picker does not write the setting. The
    // clamp handles a stored index that no longer fits: with three tabs, 7 selects the last one.
    tabs->setCurrentIndex(std::clamp(app_settings().value(last_tab_key, 0).toInt(), 0, tabs->count() - 1));
    QObject::connect(tabs, &QTabWidget::currentChanged, owner, [](int index) { app_settings().setValue(last_tab_key, index); });

    auto* values_row = new QHBoxLayout;
    values_row->setContentsMargins(0, 0, 0, 0);
    values_row->setSpacing(10);
    preview = new ColorPreviewFrame(this, right);
    preview->setObjectName(QStringLiteral("velmorColorPreview"));
    with_tip(preview, QT_TRANSLATE_NOOP("QWidget", "Current color: drag it to a custom color slot, or drop a color here"));
    values_row->addWidget(preview);
    auto* spins = new QGridLayout;
    spins->setContentsMargins(0, 0, 0, 0);
    spins->setHorizontalSpacing(6);
    spins->setVerticalSpacing(6);
    spins->setColumnMinimumWidth(2, 12);
    hue_spin = create_spin(right, QStringLiteral("velmorColorHueSpin"), 359);
    saturation_spin = create_spin(right, QStringLiteral("velmorColorSaturationSpin"), 255);
    value_spin = create_spin(right, QStringLiteral("velmorColorValueSpin"), 255);
    red_spin = create_spin(right, QStringLiteral("velmorColorRedSpin"), 255);
    green_spin = create_spin(right, QStringLiteral("velmorColorGreenSpin"), 255);
    blue_spin = create_spin(right, QStringLiteral("velmorColorBlueSpin"), 255);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Hue:")), 0, 0);
    spins->addWidget(hue_spin, 0, 1);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Red:")), 0, 3);
    spins->addWidget(red_spin, 0, 4);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Sat:")), 1, 0);
    spins->addWidget(saturation_spin, 1, 1);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Green:")), 1, 3);
    spins->addWidget(green_spin, 1, 4);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Val:")), 2, 0);
    spins->addWidget(value_spin, 2, 1);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "Blue:")), 2, 3);
    spins->addWidget(blue_spin, 2, 4);
    html_edit = new QLineEdit(right);
    html_edit->setObjectName(QStringLiteral("velmorColorHtmlEdit"));
    html_edit->setMinimumWidth(90);
    spins->addWidget(with_text(new QLabel(right), QT_TRANSLATE_NOOP("QWidget", "HTML:")), 3, 0);
    spins->addWidget(html_edit, 3, 1, 1, 4);
    values_row->addLayout(spins);
    values_row->addStretch();
    right_box->addLayout(values_row);

    // sync_controls repaints what is listed here; a new view that draws the colour must be added
    // or it goes stale.
    views = {plane, hue_slider, wheel};
    for (ColorChannelSlider* slider : channel_sliders) {
        views.push_back(slider);
    }

    connect_controls();
    // The combo box is filled and given its first choice before its signal is connected, so
    // neither step counts as a choice by the user.
    populate_palette_combo();
    select_initial_palette();
    QObject::connect(palette_combo, &QComboBox::currentIndexChanged, owner, [this](int row) { palette_choice_changed(row); });
    // The panel stays open across a language switch and follows it.
    retranslate_on_language_change(owner, [this] { retranslate_texts(); });
    // Last, so that the registry holds no picker whose controls are still missing.
    live_color_pickers().push_back(this);
}

void VelmorColorPickerPrivate::retranslate_texts()
{
    static char const* const tab_titles[]
        = {QT_TRANSLATE_NOOP("QWidget", "Square"), QT_TRANSLATE_NOOP("QWidget", "Wheel"),
            QT_TRANSLATE_NOOP("QWidget", "Sliders")};
    for (int tab = 0; tab < tabs->count() && tab < 3; ++tab) {
        tabs->setTabText(tab, ColorPickerTexts::tr(tab_titles[tab]));
    }
    // During build_ui this runs before the combo box is filled; there is nothing to translate in
    // it yet.
    if (palette_combo->count() > 0) {
        retranslate_palette_combo();
    }
}

// HSV boxes change one stored number and go through apply_hsv, which preserves the other two
// exactly. RGB boxes change one channel of a copy and go through set_color, which derives HSV
// anew: with #102030, entering 255 for red gives #FF2030.
void VelmorColorPickerPrivate::connect_controls()
{
    auto on_hsv = [this](QSpinBox* spin, int VelmorColorPickerPrivate::*field, int maximum) {
        QObject::connect(spin, &QSpinBox::valueChanged, owner, [this, field, maximum](int v) {
            if (syncing) {
                return;
            }
            this->*field = std::clamp(v, 0, maximum);
            apply_hsv();
        });
    };
    on_hsv(hue_spin, &VelmorColorPickerPrivate::hue, 359);
    on_hsv(saturation_spin, &VelmorColorPickerPrivate::saturation, 255);
    on_hsv(value_spin, &VelmorColorPickerPrivate::value, 255);
    auto on_rgb = [this](QSpinBox* spin, void (QColor::*setter)(int)) {
        QObject::connect(spin, &QSpinBox::valueChanged, owner, [this, setter](int v) {
            if (syncing) {
                return;
            }
            QColor changed = color;
            (changed.*setter)(v);
            set_color(changed, true);
        });
    };
    on_rgb(red_spin, &QColor::setRed);
    on_rgb(green_spin, &QColor::setGreen);
    on_rgb(blue_spin, &QColor::setBlue);
    QObject::connect(html_edit, &QLineEdit::editingFinished, owner, [this] {
        if (!syncing) {
            set_html_color();
        }
    });
}

// --- public widget ----------------------------------------------------------

VelmorColorPicker::VelmorColorPicker(QColor initial, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<VelmorColorPickerPrivate>(this))
{
    setObjectName(QStringLiteral("velmorAdvancedColorPicker"));
    // The controls must exist before the first set_color, which fills them. That call does not
    // signal, as the initial colour is not a change.
    d->build_ui();
    d->set_color(initial, false);
}

// The order matters. The picker leaves the registry first, then an open overlay is closed because
// its callback uses the private state. The direct children are deleted here because `d` is
// destroyed before the QWidget base would delete them; they take their own children along, so a
// recursive search would delete some twice.
VelmorColorPicker::~VelmorColorPicker()
{
    auto& pickers = live_color_pickers();
    pickers.erase(std::remove(pickers.begin(), pickers.end(), d.get()), pickers.end());
    d->finish_screen_pick({}, false);
    // The controls point at the private state: they go first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QColor VelmorColorPicker::currentColor() const
{
    return d->color;
}

// Signals like a change by the user, provided the normalised colour differs from the current one.
void VelmorColorPicker::setCurrentColor(QColor color)
{
    d->set_color(color, true);
}

QColor VelmorColorPicker::copy_color_to_clipboard()
{
    return d->copy_color_to_clipboard();
}

QColor VelmorColorPicker::cut_color_to_clipboard(bool& cut)
{
    return d->cut_color_to_clipboard(cut);
}

std::optional<QColor> VelmorColorPicker::paste_color_from_clipboard()
{
    return d->paste_color_from_clipboard();
}

} // namespace velmor::ui
