#pragma once

#include <QCheckBox>
#include <QLayout>
#include <QList>
#include <QWidget>

#include <functional>

namespace velmor::ui {

// The single widget of the options tool bar. It reports the height its
// layout needs at its present width, so the bar grows by a row when the
// window is too narrow for one row of controls.
class OptionsFlowContainer : public QWidget {
public:
    explicit OptionsFlowContainer(QWidget* parent = nullptr);

    // Width: the current one, or 1200 before the widget has a width; height:
    // the layout's height for that width.
    QSize sizeHint() const override;
    // The widest single control plus margins, at the height the current width needs.
    QSize minimumSizeHint() const override;

    // The least height the container reports for a width, on top of what the
    // shown controls need: the bar keeps the height of its tallest tool, so
    // the workspace under it stays put when another tool's controls show.
    void set_height_floor(std::function<int(int width)> floor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int height_for(int width) const;

    std::function<int(int)> height_floor_;
};

// Places items left to right at their preferred size, each centred on its
// row's line, and wraps them into rows. An item whose widget was hidden explicitly takes no room, which is
// how the options bar shows only the current tool's controls. Every pass
// walks the items afresh, so visibility changes need no notification.
class FlowLayout : public QLayout {
public:
    // Installs itself on the parent; no items, spacing 5 across and 4
    // between rows, zero margins.
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    // The largest minimum width and height among visible items plus the
    // margins; both maxima start at -1.
    QSize minimumSize() const override;
    void setGeometry(QRect const& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The height the items that `counted` accepts would need at `width`, as
    // if they were the ones shown.
    int height_for_width_of(int width, std::function<bool(QLayoutItem const*)> const& counted) const;

    int horizontal_spacing() const { return horizontal_spacing_; }
    int vertical_spacing() const { return vertical_spacing_; }

private:
    // The one walk of both setGeometry and heightForWidth: places the items
    // when `place` is set, and returns the bottom of the last row (excluding
    // the bottom margin).
    int walk(QRect const& area, bool place, std::function<bool(QLayoutItem const*)> const& counted) const;

    QList<QLayoutItem*> items_;
    int horizontal_spacing_ = 5;
    int vertical_spacing_ = 4;
};

// Whether the flow layout counts the item: not a widget hidden explicitly.
bool flow_item_visible(QLayoutItem const* item);

// The options bar's check box: paints its own indicator, check mark and text
// in the bar's dark look; checking and signals stay the base class's.
class CheckGlyphBox : public QCheckBox {
public:
    CheckGlyphBox(QString const& text, QWidget* parent = nullptr);

    // Text advance plus 34, at least 92 (58 for "shapeFillCheck"); height 24.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The 14 x 14 indicator square of a CheckGlyphBox of the given height, and
// the three points of its check mark.
QRect check_glyph_indicator_rect(int height);
QList<QPointF> check_glyph_mark_points(int height);

// Runs a callback on a left-button double-click of the watched object and
// swallows that double-click; every other event passes. Dies with the
// watched object; the caller installs it with installEventFilter.
class MouseDoubleClickFilter : public QObject {
public:
    MouseDoubleClickFilter(std::function<void()> callback, QObject* watched);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> callback_;
};

} // namespace velmor::ui
