#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace velmor::ui {

// The widget inside the Channels dock. It owns no document data: the window
// hands it the complete list of rows and hears back through three callbacks
// what the user picked, Ctrl-clicked or reordered. Every callback may rebuild
// the list through set_rows, so nothing of the old list is used after one.
class ChannelPanel : public QWidget {
    Q_OBJECT

public:
    // Stored in item data and passed through the callbacks.
    enum RowKind : int {
        Composite = 0,
        Red = 1,
        Green = 2,
        Blue = 3,
        Alpha = 4,
        Spot = 5,
        QuickMask = 6,
    };

    struct Row {
        RowKind kind = Composite;
        std::uint64_t channel_id = 0; // alpha and spot rows only
        QString name;
        QPixmap thumbnail;            // 42 x 30
        bool overlay = false;         // alpha and spot: shown as a coloured overlay
    };

    static constexpr int kind_role = 257;
    static constexpr int channel_id_role = 258;

    using TargetCallback = std::function<void(RowKind, std::uint64_t, bool)>;
    using LoadSelectionCallback = std::function<void(RowKind, std::uint64_t)>;
    using ReorderCallback = std::function<void(std::vector<std::uint64_t>)>;

    explicit ChannelPanel(QWidget* parent = nullptr);

    // Replaces every row; the row matching `selected` by kind and id becomes
    // current, else the first row. No callback runs during the rebuild.
    void set_rows(std::vector<Row> rows, std::optional<Row> selected);
    // False also withdraws channel creation and disables the list.
    void set_document_available(bool available);
    void set_channel_creation_available(bool available);
    // Binds the window's actions to the six buttons, in button order. The
    // panel sets their enabled state from the current row, so menus holding
    // the same actions follow it.
    void set_actions(QAction* new_channel, QAction* save_selection, QAction* load_selection, QAction* rename,
        QAction* invert, QAction* remove);

    void set_target_callback(TargetCallback callback) { target_callback_ = std::move(callback); }
    void set_load_selection_callback(LoadSelectionCallback callback) { load_selection_callback_ = std::move(callback); }
    void set_reorder_callback(ReorderCallback callback) { reorder_callback_ = std::move(callback); }

    std::optional<Row> selected_row() const;
    // A null item reads as a Composite row with id 0 and nothing else.
    Row row_from_item(QListWidgetItem const* item) const;
    // The ids of the alpha and spot rows, top to bottom.
    std::vector<std::uint64_t> saved_channel_order() const;

    void retranslate_ui();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh_action_states();
    void handle_current_item_changed(QListWidgetItem* item);
    void handle_item_changed(QListWidgetItem* item);
    void handle_rows_moved();
    void show_context_menu(QPoint const& pos);
    void uncheck_all_overlays(QListWidgetItem const* except);
    bool drag_keeps_fixed_rows() const;
    QRect check_indicator_rect(QListWidgetItem const* item) const;

    QListWidget* list_ = nullptr;
    std::array<QToolButton*, 6> buttons_{};
    std::array<QPointer<QAction>, 6> actions_{};
    TargetCallback target_callback_;
    LoadSelectionCallback load_selection_callback_;
    ReorderCallback reorder_callback_;
    std::vector<Row> kept_rows_;
    // (index among the alpha and spot rows, channel id) of every spot row.
    std::vector<std::pair<std::size_t, std::uint64_t>> spot_positions_;
    bool rebuilding_ = false;
    bool press_consumed_ = false;
    bool document_available_ = false;
    bool channel_creation_available_ = false;
};

// Alpha and spot rows: the document's saved channels.
inline bool is_saved_channel_row(int kind)
{
    return kind == ChannelPanel::Alpha || kind == ChannelPanel::Spot;
}

} // namespace velmor::ui
