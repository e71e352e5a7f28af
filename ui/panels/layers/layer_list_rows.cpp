/*
 * Brings the layer list in line with a document while reusing as many row widgets as possible. The
 * layer tree is flattened into the wanted rows, each with a byte signature of what it shows; items
 * whose stored signature matches are kept and moved into place, and the rest are built anew.
 * Selection and scroll position are set again at the end. A lighter path only changes which
 * thumbnail is marked as the edit target and leaves the rows alone.
 */
#include "ui/panels/layers/layer_list_rows.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/localization/localization_manager.h"

#include <QDataStream>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <cstring>
#include <unordered_map>

namespace velmor::ui {
namespace {

// Item data holding what the row widget was built from; equal bytes mean
// the widget still shows the layer as it is.
constexpr int layer_row_signature_role = Qt::UserRole + 16;

// One row the list should show. The layer pointer is borrowed from the document, so these live
// only within one rebuild, during which the layers must not change.
struct DesiredRow {
    Layer const* layer = nullptr;
    LayerRowState state;
    QByteArray signature;
};

// Packs the layer and row state that a row is built from into bytes that are only compared, never
// read back. Something a row shows but this leaves out would not trigger a rebuild when it
// changes, so a new row detail needs its value here too. The filter stack counts by its address,
// not its content.
QByteArray row_signature(Layer const& layer, LayerRowState const& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<quint64>(layer.id()) << static_cast<quint64>(layer.render_revision())
        << static_cast<quint64>(layer.content_revision()) << QByteArray::fromStdString(layer.name())
        << layer.visible() << layer.clipped() << layer.opacity() << static_cast<qint32>(layer.blend_mode())
        << static_cast<quint32>(layer_lock_flags(layer)) << static_cast<qint32>(layer.kind())
        << static_cast<quint64>(layer.children().size()) << static_cast<quint64>(layer_descendant_count(layer))
        << layer.mask().has_value() << (layer.mask() && layer.mask()->disabled) << layer_mask_linked(layer)
        << layer.layer_style().empty() << static_cast<quint64>(reinterpret_cast<quintptr>(layer.smart_filter_stack()));
    out << state.depth << state.parent_visible << state.expanded << static_cast<quint32>(state.inherited_lock_flags)
        << state.content_target << state.mask_target << state.smart_filter_mask_target
        << state.smart_filter_mask_editing_supported << state.clip_badge << state.active;
    // The row's tips and details are translated: a row built in another
    // language is built again.
    out << LocalizationManager::instance().current_language();
    return bytes;
}

// Appends the rows in screen order: siblings run from last to first, and an expanded group's
// children follow it one level deeper. Siblings A, G with child B inside G give G, B, A. Children
// of a collapsed group get no row at all.
void collect_rows(std::vector<Layer> const& siblings, int depth, bool parent_visible, unsigned int inherited_locks,
    LayerListRebuildInputs const& inputs, bool editing_supported, std::vector<DesiredRow>& rows)
{
    Document const& document = *inputs.document;
    std::optional<unsigned long long> const active = document.active_layer_id();
    for (std::size_t n = siblings.size(); n-- > 0;) {
        Layer const& layer = siblings[n];
        bool const group = layer.kind() == LayerKind::group;
        LayerRowState state;
        state.depth = depth;
        state.parent_visible = parent_visible;
        state.inherited_lock_flags = inherited_locks;
        // Layers that are not groups count as expanded, and without a set of collapsed groups
        // every group does.
        state.expanded = !group || inputs.collapsed_groups == nullptr || !inputs.collapsed_groups->contains(layer.id());
        state.clip_badge = layer.clipped() && effective_clip_base(siblings, n) != nullptr;
        state.active = active && *active == layer.id();
        state.content_target = state.active && inputs.edit_target == 0;
        state.mask_target = state.active && inputs.edit_target == 1;
        state.smart_filter_mask_target = state.active && inputs.edit_target == 6;
        state.smart_filter_mask_editing_supported = editing_supported;
        // The signature must be taken after the last state field is set, or a change in a later
        // field would go unnoticed.
        rows.push_back({&layer, state, row_signature(layer, state)});
        if (group && state.expanded) {
            // Visibility and locks add up on the way down: one hidden ancestor makes
            // parent_visible false for everything below it, and lock flags from each level are
            // joined.
            collect_rows(layer.children(), depth + 1, parent_visible && layer.visible(),
                inherited_locks | layer_lock_flags(layer), inputs, editing_supported, rows);
        }
    }
}

// Stores the signature together with the new widget, so the next rebuild can tell whether the
// widget is still current. The list takes ownership of the widget.
void build_row(LayerListWidget* list, QListWidgetItem* item, DesiredRow const& row, LayerRowCallbacks const& callbacks)
{
    configure_layer_list_item(item, *row.layer, row.state);
    item->setData(layer_row_signature_role, row.signature);
    QWidget* widget = create_layer_row_widget(*row.layer, item, list, row.state, callbacks);
    list->setItemWidget(item, widget);
}

int restore_clamped(QScrollBar* bar, int value)
{
    if (bar != nullptr) {
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    }
    return value;
}

} // namespace

// Returns the row of the active layer, or -1 without a list, a document or a row for it, for
// instance when it sits in a collapsed group.
int rebuild_layer_list_rows(LayerListWidget* list, LayerListRebuildInputs const& inputs)
{
    if (list == nullptr) {
        return -1;
    }
    // Read before any change, since removing rows shrinks the scroll range and would lose the old
    // values.
    int const vertical = list->verticalScrollBar() ? list->verticalScrollBar()->value() : 0;
    int const horizontal = list->horizontalScrollBar() ? list->horizontalScrollBar()->value() : 0;
    // Keeps the list's own signals quiet while rows and selection are in flux. The earlier state
    // is put back on each way out, so a caller that had already blocked them stays blocked.
    bool const was_blocked = list->blockSignals(true);
    if (inputs.document == nullptr) {
        list->clear();
        list->blockSignals(was_blocked);
        return -1;
    }
    Document const& document = *inputs.document;
    // Forgets collapsed ids that no longer belong to a group in this document. This changes the
    // caller's set, and must come before collect_rows reads it.
    if (inputs.collapsed_groups != nullptr) {
        std::set<unsigned long long> groups;
        collect_layer_group_ids(document.layers(), groups);
        std::erase_if(*inputs.collapsed_groups, [&](unsigned long long id) { return !groups.contains(id); });
    }
    std::vector<DesiredRow> rows;
    rows.reserve(static_cast<std::size_t>(list->count()) + 8);
    collect_rows(document.layers(), 0, true, 0, inputs,
        smart_filter_mask_document_editing_supported(document.width(), document.height()), rows);

    // No return may be added between here and the matching call near the end, or the list would
    // stay frozen.
    list->setUpdatesEnabled(false);
    // Rows whose widget still shows its layer are kept; the others go
    // first. When most rows change (another document came to the front) a
    // clear is far cheaper than replacing or inserting among old rows, which
    // shifts every index widget below each change.
    std::unordered_map<std::uint64_t, QByteArray> wanted;
    for (DesiredRow const& row : rows) {
        wanted.emplace(row.layer->id(), row.signature);
    }
    // A row can stay if its layer is still wanted, it has a widget that is not marked unsynced,
    // and its signature is the same.
    auto keepable = [&](QListWidgetItem* item) {
        auto const found = wanted.find(item->data(layer_id_role).toULongLong());
        return found != wanted.end() && list->itemWidget(item) != nullptr && !layer_row_unsynced(list->itemWidget(item))
            && item->data(layer_row_signature_role).toByteArray() == found->second;
    };
    int kept = 0;
    for (int index = 0; index < list->count(); ++index) {
        kept += keepable(list->item(index)) ? 1 : 0;
    }
    // Clears when fewer than half of the wanted rows can be kept: with 10 wanted, 4 kept gives 8 <
    // 10 and clears, while 5 kept gives 10 and goes on to remove single rows.
    if (kept * 2 < static_cast<int>(rows.size())) {
        list->clear();
    } else {
        // Runs backwards so that removing an item does not shift the indexes still to be visited.
        // takeItem gives up ownership, hence the delete.
        for (int index = list->count(); index-- > 0;) {
            if (!keepable(list->item(index))) {
                delete list->takeItem(index);
            }
        }
    }
    // Bring the existing items into the new order, moving rows that are
    // still wanted and making the rest anew.
    QAbstractItemModel* model = list->model();
    // After each pass, rows 0 to index are in their final order, so the search need only look
    // further down. With A, B, C present and C, A, B wanted, C moves to the front and the other
    // two already fit.
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        std::uint64_t const wanted = rows[static_cast<std::size_t>(index)].layer->id();
        if (index < list->count() && list->item(index)->data(layer_id_role).toULongLong() == wanted) {
            continue;
        }
        int found = -1;
        for (int other = index + 1; other < list->count(); ++other) {
            if (list->item(other)->data(layer_id_role).toULongLong() == wanted) {
                found = other;
                break;
            }
        }
        // Moving keeps the item and its widget. If the model refuses, a new item is inserted, and
        // the old one is pushed down until the trimming below removes it.
        if (found >= 0 && model->moveRow(QModelIndex(), found, QModelIndex(), index)) {
            continue;
        }
        auto* item = new QListWidgetItem;
        list->insertItem(index, item);
    }
    while (list->count() > static_cast<int>(rows.size())) {
        delete list->takeItem(list->count() - 1);
    }
    int current_row = -1;
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        DesiredRow const& row = rows[static_cast<std::size_t>(index)];
        QListWidgetItem* item = list->item(index);
        if (row.state.active) {
            current_row = index;
        }
        // New items have no widget yet and are filled here; kept rows pass all three tests and are
        // left as they are.
        if (list->itemWidget(item) == nullptr || layer_row_unsynced(list->itemWidget(item))
            || item->data(layer_row_signature_role).toByteArray() != row.signature) {
            build_row(list, item, row, inputs.callbacks);
        }
    }

    // Clears the current index as well as the selection, so afterwards at most the active layer's
    // row is selected.
    list->selectionModel()->clear();
    if (current_row >= 0) {
        list->setCurrentRow(current_row);
    }
    restyle_layer_rows(list);
    list->refresh_row_widths();
    // Comes after selecting and resizing, because setCurrentRow can scroll to its row and new
    // widths change the range. A value past the new range is clamped.
    restore_clamped(list->verticalScrollBar(), vertical);
    restore_clamped(list->horizontalScrollBar(), horizontal);
    list->setUpdatesEnabled(true);
    list->viewport()->update();
    list->blockSignals(was_blocked);
    return current_row;
}

// Marks the thumbnail being edited in the active layer's row and unmarks the others, without
// rebuilding rows. The target values 0, 1 and 6 match those in collect_rows and must be kept in
// step with it. Without an active layer, every mark is removed.
void update_layer_target_styles(QListWidget* list, std::optional<std::uint64_t> active_layer_id, int edit_target)
{
    if (list == nullptr) {
        return;
    }
    static std::pair<char const*, int> const targets[] = {
        {"layerContentThumbnail", 0}, {"layerMaskThumbnail", 1}, {"layerSmartFilterMaskThumbnail", 6}};
    for (int index = 0; index < list->count(); ++index) {
        QListWidgetItem* item = list->item(index);
        QWidget* row = list->itemWidget(item);
        if (row == nullptr) {
            continue;
        }
        bool const active = active_layer_id && item->data(layer_id_role).toULongLong() == *active_layer_id;
        for (auto const& [name, target] : targets) {
            if (auto* label = row->findChild<QWidget*>(QString::fromLatin1(name))) {
                bool const marked = active && edit_target == target;
                // Re-polishing under the window's style sheet is costly: only
                // the labels whose mark changes.
                if (label->property("layerTargetActive").toBool() == marked) {
                    continue;
                }
                label->setProperty("layerTargetActive", marked);
                label->style()->unpolish(label);
                label->style()->polish(label);
                label->update();
            }
        }
    }
}

} // namespace velmor::ui
