#pragma once

#include "ui/shell/color/color_picker.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velmor::ui {

class ColorChannelSlider;
class ColorPlaneWidget;
class ColorPreviewFrame;
class ColorWellButton;
class ColorWheelWidget;
class HueSliderWidget;
class PickerPaletteGrid;
struct LoadedPaletteFile;

// The state and the operations behind one picker; its widgets call into it.
class VelmorColorPickerPrivate {
public:
    explicit VelmorColorPickerPrivate(VelmorColorPicker* owner);

    VelmorColorPicker* owner = nullptr;
    QColor color{0, 0, 0};
    int hue = 0;        // kept while the colour is grey
    int saturation = 0;
    int value = 0;
    bool syncing = false;
    int selected_custom = -1;
    QTabWidget* tabs = nullptr;
    QComboBox* palette_combo = nullptr;
    PickerPaletteGrid* palette_grid = nullptr;
    std::vector<QColor> file_palette_colors;
    QString file_palette_name;
    QString last_palette_choice = QStringLiteral("basic");
    ColorPlaneWidget* plane = nullptr;
    HueSliderWidget* hue_slider = nullptr;
    ColorWheelWidget* wheel = nullptr;
    std::array<ColorChannelSlider*, 6> channel_sliders{}; // Hue, Sat, Val, Red, Green, Blue
    std::vector<QWidget*> views;
    ColorPreviewFrame* preview = nullptr;
    QSpinBox* hue_spin = nullptr;
    QSpinBox* saturation_spin = nullptr;
    QSpinBox* value_spin = nullptr;
    QSpinBox* red_spin = nullptr;
    QSpinBox* green_spin = nullptr;
    QSpinBox* blue_spin = nullptr;
    QLineEdit* html_edit = nullptr;
    QPushButton* set_custom_button = nullptr;
    std::array<ColorWellButton*, 16> custom_buttons{};
    std::array<QColor, 16> custom_colors{};
    QPointer<QWidget> screen_overlay;
    // On X11 without a compositor the overlay itself would show in a grab
    // taken after hiding it, so the screens are read once before it shows.
    struct ScreenPicture {
        QRect geometry;
        QImage image;
    };
    std::vector<ScreenPicture> screen_pictures;

    // Colour model.
    void set_color(QColor color, bool emit_change);
    void apply_hsv();
    void set_hue(int hue);
    void set_hue_from_point(QPoint point, QSize area);
    void set_saturation_value_from_point(QPoint point, QSize area);
    void sync_controls();
    void set_html_color();

    // Custom colours.
    QColor custom_color(int index) const;
    void set_custom_slot_color(int index, QColor color);
    void select_custom_color(int index);
    void set_selected_custom_color();
    void refresh_custom_swatch(int index);
    void refresh_custom_controls();
    void load_custom_colors();
    void save_custom_colors() const;

    // Clipboard.
    QColor copy_color_to_clipboard();
    QColor cut_color_to_clipboard(bool& cut);
    std::optional<QColor> paste_color_from_clipboard();

    // Screen picking.
    void start_screen_pick();
    void finish_screen_pick(QPoint global_point, bool accept);
    void sample_screen_color(QPoint global_point);

    // Construction.
    void build_ui();
    QSpinBox* create_spin(QWidget* parent, QString const& object_name, int maximum);
    void connect_controls();

    // Palettes.
    void populate_palette_combo();
    void retranslate_palette_combo();
    void retranslate_texts();
    void set_current_palette_row_enabled();
    void select_initial_palette();
    void palette_choice_changed(int row);
    std::vector<QColor> colors_for_palette_choice(QString const& key) const;
    void refresh_palette_grid();
    bool palette_choice_is_editable(QString const& key) const;
    bool palette_grid_accepts_color_drops() const;
    void write_palette_entry(int index, QColor color);
    void adopt_loaded_palette_file(LoadedPaletteFile const& file);
    int ensure_file_palette_row();
    void restore_last_real_palette_choice();
    void run_load_palette_file_action();
    void run_save_palette_file_action();
    void document_palette_changed(bool entered_palette_mode);
    QString current_palette_choice() const;
    void clear_palette_grid_selection();
};

// Every existing picker, in order of construction.
std::vector<VelmorColorPickerPrivate*>& live_color_pickers();

// The 32 colours of the palette choice "basic", in rows of eight.
std::vector<QColor> const& basic_palette_colors();

} // namespace velmor::ui
