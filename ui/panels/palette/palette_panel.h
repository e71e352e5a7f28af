#pragma once

#include "core/pixels/colors.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velmor::ui {

class PaletteSwatchGrid;

// The content of the Palette dock. It holds no document: the window pushes
// the displayed palette in with set_palette and acts on the requests the
// panel emits. Requests that need a selection are only emitted with one.
class PalettePanel : public QWidget {
    Q_OBJECT

public:
    explicit PalettePanel(QWidget* parent = nullptr);

    // `editable`: the document is in palette mode.
    void set_palette(std::vector<RgbColor> const& colors, bool editable);
    void update_selection_readout();
    void set_highlight_color(std::optional<RgbColor> color);
    // The selection and its "Index n" read-out follow this colour (the
    // foreground) to its first entry. When the palette lacks it the
    // selection stays, or for another document's palette (`fresh`) starts
    // at the first entry.
    void follow_color(std::optional<RgbColor> color, bool fresh);

    int selected_index() const;
    int color_count() const;
    std::optional<RgbColor> selected_color() const;

    // `point` in grid coordinates.
    void show_grid_context_menu(QPoint const& point);

    PaletteSwatchGrid* swatch_grid() const { return grid_; }

signals:
    void entry_clicked(int index);
    void entry_edit_requested(int index);
    void entry_swap_requested(int source, int target);
    void copy_color_requested(int index);
    void add_from_foreground_requested();
    void remove_entry_requested(int index);
    void preset_requested(QString const& preset_id);
    void load_from_file_requested();
    void save_to_file_requested();
    void extract_from_image_requested();
    void convert_requested();

protected:
    // The bound texts follow the window's retranslation; the first preset
    // item and the count readout are rebuilt here.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_wrapped_labels();

    PaletteSwatchGrid* grid_ = nullptr;
    QComboBox* preset_combo_ = nullptr;
    QLabel* count_label_ = nullptr;
    QLabel* empty_hint_ = nullptr;
    QPushButton* convert_button_ = nullptr;
    QToolButton* remove_button_ = nullptr;
    QToolButton* copy_button_ = nullptr;
    std::vector<RgbColor> colors_;
    bool has_duplicates_ = false;
    bool editable_ = false;
};

} // namespace velmor::ui
