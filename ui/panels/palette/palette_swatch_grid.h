#pragma once

#include "core/pixels/colors.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace velmor::ui {

class PalettePanel;

// The Palette panel's swatches: 12 to a row, 18 x 18 pixels on a 20-pixel
// pitch, so a 2-pixel gap between swatches belongs to no entry. A press
// selects, a release without a drag picks the entry, a double-click asks
// for an edit, and a drag onto another entry asks the panel to swap the two.
class PaletteSwatchGrid : public QWidget {
public:
    static constexpr int columns = 12;
    static constexpr int pitch = 20;
    static constexpr int swatch_size = 18;

    explicit PaletteSwatchGrid(PalettePanel* panel);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Keeps the selection inside the new list (the last entry when it fell
    // off the end, the first when there was none); true when it moved.
    bool set_colors(std::vector<RgbColor> colors);
    std::vector<RgbColor> const& colors() const { return colors_; }
    void set_highlight_color(std::optional<RgbColor> color);
    // Selects the first entry of that colour, unless the selected one has it
    // already. When no entry has it the selection stays, or with `reset`
    // goes back to the first entry, as for a palette shown afresh.
    void select_color(std::optional<RgbColor> color, bool reset);
    void set_selection_changed_callback(std::function<void()> callback) { selection_changed_ = std::move(callback); }

    int selected_index() const { return selected_; }
    int color_count() const { return static_cast<int>(colors_.size()); }
    // The entry under a point of the grid, or -1 on a gap or off the entries.
    int entry_at(QPoint point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void select(int index);

    PalettePanel* panel_;
    std::vector<RgbColor> colors_;
    std::optional<RgbColor> highlight_;
    std::function<void()> selection_changed_;
    QPoint press_position_;
    int selected_ = -1;
    int drop_target_ = -1;
    bool dragging_ = false;
};

} // namespace velmor::ui
