#include "ui/dialogs/filter_gallery/gallery_context.h"

#include "ui/dialogs/filters/filter_display_names.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace velmor::ui {

namespace {

QString applied_effect_text(VisualFilterGalleryContext const& context, GalleryAppliedEffect const& effect)
{
    std::string const& id = effect.entry.invocation.filter_id;
    FilterDefinition const* definition = context.registry->find(id);
    return definition ? filter_display_name(*definition) : QString::fromStdString(id);
}

std::uint64_t applied_row_uid(QListWidgetItem const* item)
{
    return item->data(GalleryEffectUidRole).toULongLong();
}

void select_applied_row(VisualFilterGalleryContext& context, QListWidgetItem* current)
{
    if (current == nullptr || context.rebuilding) {
        return;
    }
    context.selected = applied_row_uid(current);
    sync_browser_to_selection(context);
    rebuild_parameter_editor(context);
    refresh_spatial_overlays(context);
}

void toggle_applied_effect(VisualFilterGalleryContext& context, QListWidgetItem* item)
{
    if (item == nullptr || context.rebuilding) {
        return;
    }
    std::uint64_t const uid = applied_row_uid(item);
    auto const found = std::find_if(context.stack.begin(), context.stack.end(), [&](auto const& e) { return e.uid == uid; });
    if (found == context.stack.end()) {
        return;
    }
    clear_gallery_overlays(context);
    found->entry.enabled = item->checkState() == Qt::Checked;
    reset_looks_combo_to_custom(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

void finish_applied_reorder(VisualFilterGalleryContext& context)
{
    if (context.rebuilding) {
        return;
    }
    std::map<std::uint64_t, GalleryAppliedEffect const*> by_uid;
    for (GalleryAppliedEffect const& effect : context.stack) {
        by_uid[effect.uid] = &effect;
    }
    std::vector<GalleryAppliedEffect> reordered;
    for (int row = context.applied->count() - 1; row >= 0; --row) {
        auto const found = by_uid.find(applied_row_uid(context.applied->item(row)));
        if (found != by_uid.end()) {
            reordered.push_back(*found->second);
        }
    }
    if (reordered.size() != context.stack.size()) {
        rebuild_applied_list(context);
        return;
    }
    context.stack = std::move(reordered);
    reset_looks_combo_to_custom(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

std::optional<std::size_t> selected_effect_index(VisualFilterGalleryContext const& context)
{
    if (!context.selected) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < context.stack.size(); ++i) {
        if (context.stack[i].uid == *context.selected) {
            return i;
        }
    }
    return std::nullopt;
}

void duplicate_applied_effect(VisualFilterGalleryContext& context)
{
    std::optional<std::size_t> const index = selected_effect_index(context);
    if (!index) {
        return;
    }
    GalleryAppliedEffect copy = context.stack[*index];
    copy.uid = context.next_uid++;
    context.stack.insert(context.stack.begin() + static_cast<std::ptrdiff_t>(*index + 1), copy);
    context.selected = copy.uid;
    refresh_after_stack_change(context, true, true);
}

void remove_applied_effect(VisualFilterGalleryContext& context)
{
    std::optional<std::size_t> const index = selected_effect_index(context);
    if (!index) {
        return;
    }
    context.stack.erase(context.stack.begin() + static_cast<std::ptrdiff_t>(*index));
    if (context.stack.empty()) {
        context.selected.reset();
    } else {
        context.selected = context.stack[*index == 0 ? 0 : *index - 1].uid;
    }
    refresh_after_stack_change(context, true, true);
}

} // namespace

void rebuild_applied_list(VisualFilterGalleryContext& context)
{
    context.rebuilding = true;
    {
        QSignalBlocker blocker(context.applied);
        context.applied->clear();
        QListWidgetItem* current = nullptr;
        for (auto it = context.stack.rbegin(); it != context.stack.rend(); ++it) {
            auto* item = new QListWidgetItem(applied_effect_text(context, *it));
            item->setData(GalleryEffectUidRole, QVariant::fromValue<qulonglong>(it->uid));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(it->entry.enabled ? Qt::Checked : Qt::Unchecked);
            context.applied->addItem(item);
            if (context.selected && *context.selected == it->uid) {
                current = item;
            }
        }
        if (current == nullptr && context.applied->count() > 0) {
            current = context.applied->item(0);
            context.selected = applied_row_uid(current);
        }
        context.applied->setCurrentItem(current);
        bool const has_selection = selected_effect_index(context).has_value();
        context.duplicate->setEnabled(has_selection);
        context.remove->setEnabled(has_selection);
    }
    context.rebuilding = false;
}

void connect_gallery_effect_stack(VisualFilterGalleryContext& context)
{
    VisualFilterGalleryContext* owner = &context;
    QObject::connect(context.applied, &QListWidget::currentItemChanged, context.dialog,
        [owner](QListWidgetItem* current, QListWidgetItem*) { select_applied_row(*owner, current); });
    QObject::connect(context.applied, &QListWidget::itemChanged, context.dialog,
        [owner](QListWidgetItem* item) { toggle_applied_effect(*owner, item); });
    QObject::connect(context.applied->model(), &QAbstractItemModel::rowsMoved, context.dialog, [owner] {
        if (owner->rebuilding) {
            return;
        }
        clear_gallery_overlays(*owner);
        // The list finishes its move after this signal; read it afterwards.
        QTimer::singleShot(0, owner->dialog, [owner] { finish_applied_reorder(*owner); });
    });
    QObject::connect(context.duplicate, &QPushButton::clicked, context.dialog, [owner] { duplicate_applied_effect(*owner); });
    QObject::connect(context.remove, &QPushButton::clicked, context.dialog, [owner] { remove_applied_effect(*owner); });
}

} // namespace velmor::ui
