#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"

#include "ui/dialogs/filter_gallery/gallery_context.h"
#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/settings/app_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct GalleryText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

QString const size_key = QStringLiteral("filters/gallery/size");
QString const canvas_preview_key = QStringLiteral("filters/gallery/liveCanvasPreview");
QString const category_key = QStringLiteral("filters/gallery/category");
QString const last_filter_key = QStringLiteral("filters/gallery/lastFilterId");

QString const applied_list_style = QStringLiteral(
    "QListWidget#filterGalleryAppliedEffectsList::item { min-height: 30px; padding: 0 4px; }"
    "QListWidget#filterGalleryAppliedEffectsList::indicator { width: 13px; height: 13px; min-width: 13px;"
    " min-height: 13px; max-width: 13px; max-height: 13px; margin-left: 4px; margin-right: 5px;"
    " background: #4a4a4a; border: 1px solid #8a8a8a; }"
    "QListWidget#filterGalleryAppliedEffectsList::indicator:checked { background: #1473e6;"
    " border-color: #9ccfff; image: url(:/velmor/icons/checkmark.svg); }");

QSize restored_gallery_size()
{
    QSize const saved = app_settings().value(size_key).toSize();
    bool const fits = saved.width() >= 880 && saved.width() <= 3200 && saved.height() >= 560 && saved.height() <= 2400;
    return fits ? saved : QSize(1120, 720);
}

QToolButton* zoom_button(QWidget* parent, QString const& text, char const* name, char const* tip)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(GalleryText::tr(tip));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Never narrower than its text, in the row of a dialog at its least
    // width too.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

QPushButton* named_button(QWidget* parent, QString const& text, char const* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QDialogButtonBox* build_gallery_layout(VisualFilterGalleryContext& context)
{
    QDialog* dialog = context.dialog;
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(8);
    auto* main_row = new QHBoxLayout;
    main_row->setSpacing(10);
    outer->addLayout(main_row, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(GalleryText::tr("Filters"), dialog));
    context.search = new QLineEdit(dialog);
    context.search->setObjectName(QStringLiteral("filterGallerySearchEdit"));
    context.search->setPlaceholderText(GalleryText::tr("Search filters"));
    context.search->setClearButtonEnabled(true);
    left->addWidget(context.search);
    context.category = new QComboBox(dialog);
    context.category->setObjectName(QStringLiteral("filterGalleryCategoryCombo"));
    left->addWidget(context.category);
    context.browser = new QListWidget(dialog);
    context.browser->setObjectName(QStringLiteral("filterGalleryLooksList"));
    context.browser->setIconSize(QSize(gallery_icon_width, gallery_icon_height));
    context.browser->setMinimumWidth(260);
    context.browser->setMaximumWidth(280);
    context.browser->setSpacing(3);
    left->addWidget(context.browser, 1);
    context.empty_label = new QLabel(GalleryText::tr("No filters match this view."), dialog);
    context.empty_label->setObjectName(QStringLiteral("filterGalleryEmptyLabel"));
    context.empty_label->setWordWrap(true);
    context.empty_label->hide();
    left->addWidget(context.empty_label);
    main_row->addLayout(left, 0);

    auto* centre = new QVBoxLayout;
    context.preview = new ZoomableImagePreview(dialog);
    context.preview->setObjectName(QStringLiteral("filterGalleryPreview"));
    context.preview->set_image(context.live_image);
    context.preview->setProperty("filterGallerySpatialOverlay", true);
    context.preview->setProperty("filterGalleryRenderedFilterId", QString());
    context.preview->setProperty("filterGalleryExactPreview", false);
    centre->addWidget(context.preview, 1);
    auto* preview_row = new QHBoxLayout;
    preview_row->setSpacing(4);
    context.before = named_button(dialog, GalleryText::tr("Before"), "filterGalleryBeforeButton");
    context.before->setToolTip(GalleryText::tr("Hold to compare with the unadjusted image"));
    preview_row->addWidget(context.before);
    context.canvas_check = new QCheckBox(GalleryText::tr("Live Canvas Preview"), dialog);
    context.canvas_check->setObjectName(QStringLiteral("filterGalleryCanvasPreviewCheck"));
    context.canvas_check->setChecked(app_settings().value(canvas_preview_key, true).toBool());
    // The row's texts keep their width: the dialog grows instead when a
    // language needs more room than the English texts.
    context.canvas_check->setMinimumWidth(context.canvas_check->sizeHint().width());
    preview_row->addWidget(context.canvas_check);
    preview_row->addStretch();
    QToolButton* fit = zoom_button(dialog, GalleryText::tr("Fit"), "filterGalleryZoomFit",
        QT_TRANSLATE_NOOP("QObject", "Fit the image in the preview"));
    QToolButton* actual = zoom_button(dialog, GalleryText::tr("100%"), "filterGalleryZoom100",
        QT_TRANSLATE_NOOP("QObject", "Zoom to 100% (1 image pixel = 1 screen pixel)"));
    QToolButton* out
        = zoom_button(dialog, QStringLiteral("-"), "filterGalleryZoomOut", QT_TRANSLATE_NOOP("QObject", "Zoom out"));
    QToolButton* in
        = zoom_button(dialog, QStringLiteral("+"), "filterGalleryZoomIn", QT_TRANSLATE_NOOP("QObject", "Zoom in"));
    for (QToolButton* button : {fit, actual, out, in}) {
        preview_row->addWidget(button);
    }
    context.zoom_label = new QLabel(dialog);
    context.zoom_label->setObjectName(QStringLiteral("filterGalleryZoomLabel"));
    context.zoom_label->setMinimumWidth(std::max(78,
        context.zoom_label->fontMetrics().horizontalAdvance(GalleryText::tr("%1%").arg(1600))
            + 2 * context.zoom_label->margin() + 4));
    context.zoom_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    preview_row->addWidget(context.zoom_label);
    centre->addLayout(preview_row);
    main_row->addLayout(centre, 1);

    auto* panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("filterGalleryParameters"));
    panel->setFixedWidth(340);
    auto* right = new QVBoxLayout(panel);
    right->setContentsMargins(10, 8, 10, 8);
    auto* saved_label = new QLabel(GalleryText::tr("Saved Looks"), panel);
    saved_label->setObjectName(QStringLiteral("filterGallerySavedLooks"));
    right->addWidget(saved_label);
    context.looks_combo = new QComboBox(panel);
    context.looks_combo->setObjectName(QStringLiteral("filterGallerySavedLooksCombo"));
    right->addWidget(context.looks_combo);
    auto* look_buttons = new QHBoxLayout;
    look_buttons->setContentsMargins(0, 0, 0, 4);
    look_buttons->setSpacing(5);
    context.save_look = named_button(panel, GalleryText::tr("Save Look..."), "filterGallerySaveLookButton");
    context.rename_look = named_button(panel, GalleryText::tr("Rename..."), "filterGalleryRenameLookButton");
    context.delete_look = named_button(panel, GalleryText::tr("Delete"), "filterGalleryDeleteLookButton");
    for (QPushButton* button : {context.save_look, context.rename_look, context.delete_look}) {
        look_buttons->addWidget(button);
    }
    right->addLayout(look_buttons);
    auto* settings_row = new QHBoxLayout;
    settings_row->addWidget(new QLabel(GalleryText::tr("Settings"), panel));
    settings_row->addStretch();
    context.favorite = new QToolButton(panel);
    context.favorite->setObjectName(QStringLiteral("filterGalleryFavoriteButton"));
    context.favorite->setCheckable(true);
    context.favorite->setAutoRaise(true);
    context.favorite->setAccessibleName(GalleryText::tr("Favorite filter"));
    context.favorite->setToolTip(GalleryText::tr("Add or remove this filter from Favorites"));
    settings_row->addWidget(context.favorite);
    right->addLayout(settings_row);
    context.parameter_host = new QWidget(panel);
    context.parameter_host->setObjectName(QStringLiteral("filterGalleryParameterEditor"));
    right->addWidget(context.parameter_host, 0);
    auto* effects = new QWidget(panel);
    effects->setObjectName(QStringLiteral("filterGalleryAppliedEffects"));
    auto* effects_layout = new QVBoxLayout(effects);
    effects_layout->setContentsMargins(0, 6, 0, 0);
    effects_layout->setSpacing(5);
    effects_layout->addWidget(new QLabel(GalleryText::tr("Applied Effects"), effects));
    context.applied = new QListWidget(effects);
    context.applied->setObjectName(QStringLiteral("filterGalleryAppliedEffectsList"));
    context.applied->setSelectionMode(QAbstractItemView::SingleSelection);
    context.applied->setDragEnabled(true);
    context.applied->setAcceptDrops(true);
    context.applied->setDropIndicatorShown(true);
    context.applied->setDragDropOverwriteMode(false);
    context.applied->setDragDropMode(QAbstractItemView::InternalMove);
    context.applied->setDefaultDropAction(Qt::MoveAction);
    context.applied->setMinimumHeight(110);
    context.applied->setStyleSheet(applied_list_style);
    effects_layout->addWidget(context.applied, 1);
    auto* stack_buttons = new QHBoxLayout;
    stack_buttons->setContentsMargins(0, 0, 0, 0);
    stack_buttons->setSpacing(6);
    context.duplicate = named_button(effects, GalleryText::tr("Duplicate"), "filterGalleryDuplicateEffectButton");
    context.duplicate->setToolTip(GalleryText::tr("Duplicate the selected effect"));
    context.remove = named_button(effects, GalleryText::tr("Remove"), "filterGalleryRemoveEffectButton");
    context.remove->setToolTip(GalleryText::tr("Remove the selected effect"));
    stack_buttons->addWidget(context.duplicate);
    stack_buttons->addWidget(context.remove);
    effects_layout->addLayout(stack_buttons);
    right->addWidget(effects, 1);
    main_row->addWidget(panel, 0);

    auto* bottom = new QHBoxLayout;
    context.status = new QLabel(GalleryText::tr("Ready"), dialog);
    context.status->setObjectName(QStringLiteral("filterGalleryStatusLabel"));
    bottom->addWidget(context.status, 1);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, dialog);
    buttons->setObjectName(QStringLiteral("filterGalleryButtonBox"));
    buttons->button(QDialogButtonBox::Ok)->setText(GalleryText::tr("Apply"));
    bottom->addWidget(buttons);
    outer->addLayout(bottom);

    VisualFilterGalleryContext* owner = &context;
    QObject::connect(fit, &QToolButton::clicked, dialog, [owner] { owner->preview->zoom_to_fit(); });
    // One layer pixel to a screen pixel: the reduced proxy enlarged by as
    // much as it was reduced.
    QObject::connect(actual, &QToolButton::clicked, dialog,
        [owner] { owner->preview->zoom_to(1.0 / std::max(owner->live_proxy.scale, 1e-6)); });
    QObject::connect(out, &QToolButton::clicked, dialog, [owner] { owner->preview->zoom_step(-1); });
    QObject::connect(in, &QToolButton::clicked, dialog, [owner] { owner->preview->zoom_step(1); });
    return buttons;
}

void choose_browser_filter(VisualFilterGalleryContext& context)
{
    if (context.browser_sync) {
        return;
    }
    std::string const id = current_browser_filter_id(context);
    if (id.empty()) {
        context.stack.clear();
        context.selected.reset();
    } else {
        auto const found = context.filter_invocations.find(id);
        if (found == context.filter_invocations.end()) {
            return;
        }
        if (GalleryAppliedEffect* effect = gallery_selected_effect(context)) {
            effect->entry.invocation = found->second;
        } else {
            GalleryAppliedEffect added{context.next_uid++, FilterRecipeEntry{found->second, true, 1.0, BlendMode::normal}};
            context.selected = added.uid;
            context.stack.push_back(std::move(added));
        }
    }
    refresh_after_stack_change(context, false, true);
}

void click_browser_item(VisualFilterGalleryContext& context, QListWidgetItem* item)
{
    if (item == nullptr || context.browser_sync || !item->data(GalleryFilterIdRole).toString().isEmpty()
        || context.stack.empty()) {
        return;
    }
    context.stack.clear();
    context.selected.reset();
    refresh_after_stack_change(context, false, true);
}

void reset_selected_effect(VisualFilterGalleryContext& context)
{
    if (GalleryAppliedEffect* effect = gallery_selected_effect(context)) {
        std::string const id = effect->entry.invocation.filter_id;
        try {
            effect->entry.invocation = context.registry->default_invocation(id, context.foreground, context.background);
            context.filter_invocations[id] = effect->entry.invocation;
            mark_thumbnail_stale(context, id);
            restart_thumbnails(context);
        } catch (std::invalid_argument const&) {
            // A Look may hold a filter this registry does not catalogue; it keeps its settings.
        }
        reset_looks_combo_to_custom(context);
    }
    rebuild_parameter_editor(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

void show_before(VisualFilterGalleryContext& context)
{
    context.live_timer->stop();
    invalidate_live_preview(context);
    context.latest_exact.reset();
    Rect const r = context.preview_rect;
    if (!context.live_image.isNull() && r.width > 0 && r.height > 0) {
        QImage cut(r.width, r.height, QImage::Format_RGBA8888);
        cut.fill(Qt::transparent);
        QPainter painter(&cut);
        painter.drawImage(QPoint(-r.x, -r.y), context.live_image);
        painter.end();
        context.preview->set_image(cut);
    } else {
        context.preview->set_image(context.live_image);
    }
    clear_gallery_overlays(context);
    context.status->setText(GalleryText::tr("Before"));
}

void connect_gallery_widgets(VisualFilterGalleryContext& context, QDialogButtonBox* buttons)
{
    VisualFilterGalleryContext* owner = &context;
    QDialog* dialog = context.dialog;
    QObject::connect(context.live_timer, &QTimer::timeout, dialog, [owner] { request_proxy_render(*owner); });
    QObject::connect(context.before, &QPushButton::pressed, dialog, [owner] { show_before(*owner); });
    QObject::connect(context.before, &QPushButton::released, dialog, [owner] { schedule_live_preview(*owner); });
    QObject::connect(context.canvas_check, &QCheckBox::toggled, dialog, [owner](bool checked) {
        emit_live_canvas_preview(*owner);
        if (owner->exact_preview && owner->latest_exact) {
            owner->latest_exact->enabled = checked;
            owner->exact_preview(*owner->latest_exact);
        }
    });
    QObject::connect(context.browser, &QListWidget::currentItemChanged, dialog, [owner] { choose_browser_filter(*owner); });
    QObject::connect(context.browser, &QListWidget::itemClicked, dialog,
        [owner](QListWidgetItem* item) { click_browser_item(*owner, item); });
    QObject::connect(context.search, &QLineEdit::textChanged, dialog, [owner] { apply_browser_filter(*owner); });
    QObject::connect(context.category, &QComboBox::currentIndexChanged, dialog, [owner] { apply_browser_filter(*owner); });
    QObject::connect(context.favorite, &QToolButton::toggled, dialog,
        [owner](bool checked) { toggle_gallery_favorite(*owner, checked); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, dialog,
        [owner] { reset_selected_effect(*owner); });
    connect_gallery_effect_stack(context);
    connect_gallery_looks(context);
    context.thumbnail_timer = new QTimer(dialog);
    context.thumbnail_timer->setInterval(1);
    QObject::connect(context.thumbnail_timer, &QTimer::timeout, dialog, [owner] { render_next_thumbnail(*owner); });
    context.thumbnail_state = std::make_shared<GalleryThumbnailRenderState>();
    watch_gallery_workers_at_quit(context.thumbnail_state);
}

// Workers still running can no longer reach the dialog; then the settings.
// A dialog whose parent window went away meanwhile took its widgets with it:
// only what needs none is written.
void close_gallery(VisualFilterGalleryContext& context, bool dialog_alive)
{
    GalleryProxyPreviewState& preview = *context.preview_state;
    preview.cancelled = true;
    preview.generation.fetch_add(1, std::memory_order_acq_rel);
    preview.pending.reset();
    preview.start = nullptr;
    preview.on_result = nullptr;
    preview.on_status = nullptr;
    context.thumbnail_state->cancelled = true;
    context.thumbnail_state->generation.fetch_add(1, std::memory_order_acq_rel);
    store_gallery_favorites(context);
    QSettings settings = app_settings();
    if (!dialog_alive) {
        settings.sync();
        return;
    }
    context.thumbnail_timer->stop();
    context.live_timer->stop();
    settings.setValue(category_key, context.category->currentData().toString());
    GalleryAppliedEffect const* selected = gallery_selected_effect(context);
    std::string const last = selected && !selected->entry.invocation.filter_id.empty()
        ? selected->entry.invocation.filter_id
        : current_browser_filter_id(context);
    settings.setValue(last_filter_key, QString::fromStdString(last));
    settings.setValue(canvas_preview_key, context.canvas_check->isChecked());
    settings.setValue(size_key, context.dialog->size());
    settings.sync();
}

} // namespace

FilterRecipe gallery_stack_recipe(VisualFilterGalleryContext const& context)
{
    FilterRecipe recipe;
    for (GalleryAppliedEffect const& effect : context.stack) {
        recipe.entries.push_back(effect.entry);
    }
    return recipe;
}

GalleryAppliedEffect* gallery_selected_effect(VisualFilterGalleryContext& context)
{
    if (!context.selected) {
        return nullptr;
    }
    auto const found = std::find_if(
        context.stack.begin(), context.stack.end(), [&](auto const& effect) { return effect.uid == *context.selected; });
    return found == context.stack.end() ? nullptr : &*found;
}

void clear_gallery_overlays(VisualFilterGalleryContext& context)
{
    context.effect_input_rects.clear();
    context.preview->set_center_radius_overlay(std::nullopt);
    context.preview->set_tilt_shift_overlay(std::nullopt);
}

void refresh_after_stack_change(VisualFilterGalleryContext& context, bool sync_browser, bool reset_look)
{
    clear_gallery_overlays(context);
    if (reset_look) {
        reset_looks_combo_to_custom(context);
    }
    rebuild_applied_list(context);
    if (sync_browser) {
        sync_browser_to_selection(context);
    } else {
        update_favorite_button(context);
    }
    rebuild_parameter_editor(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

void schedule_live_preview(VisualFilterGalleryContext& context)
{
    invalidate_live_preview(context);
    context.latest_exact.reset();
    context.status->setText(GalleryText::tr("Rendering preview..."));
    context.live_timer->start();
}

void emit_live_canvas_preview(VisualFilterGalleryContext& context)
{
    if (!context.live_canvas_preview) {
        return;
    }
    VisualFilterGalleryPreview preview;
    preview.enabled = context.canvas_check->isChecked();
    if (!context.stack.empty()) {
        preview.recipe = gallery_stack_recipe(context);
    }
    context.live_canvas_preview(preview);
}

void sync_browser_to_selection(VisualFilterGalleryContext& context)
{
    context.browser_sync = true;
    {
        QSignalBlocker blocker(context.browser);
        GalleryAppliedEffect const* effect = gallery_selected_effect(context);
        QListWidgetItem* target = context.browser->count() > 0 ? context.browser->item(0) : nullptr;
        if (effect) {
            auto const found = context.items_by_filter_id.find(effect->entry.invocation.filter_id);
            if (found != context.items_by_filter_id.end()) {
                target = found->second;
            }
        }
        context.browser->setCurrentItem(target);
    }
    context.browser_sync = false;
    update_favorite_button(context);
}

VisualFilterGalleryResult request_visual_filter_gallery(QWidget* parent, PixelBuffer const& source, Rect source_rect,
    QRegion const& selection, FilterRegistry const& registry, RgbColor foreground, RgbColor background,
    VisualFilterGalleryLivePreview live_canvas_preview, FilterLookLibrary* look_library,
    VisualFilterGalleryExactRenderer exact_renderer, VisualFilterGalleryExactPreviewCallback exact_preview)
{
    VisualFilterGalleryContext context;
    context.registry = &registry;
    context.foreground = foreground;
    context.background = background;
    context.live_canvas_preview = std::move(live_canvas_preview);
    context.exact_renderer = std::move(exact_renderer);
    context.exact_preview = std::move(exact_preview);
    context.source_rect = Rect{source_rect.x, source_rect.y, source.width(), source.height()};

    QPoint const origin(source_rect.x, source_rect.y);
    context.live_proxy = build_gallery_proxy(source, origin, selection, gallery_live_proxy_limit);
    context.live_image = qimage_from_pixels(context.live_proxy.pixels);
    context.thumbnail_proxy = build_gallery_proxy(source, origin, selection, gallery_thumbnail_proxy_limit);
    context.thumbnail_image = qimage_from_pixels(context.thumbnail_proxy.pixels);
    context.preview_rect = Rect::from_size(context.live_proxy.pixels.width(), context.live_proxy.pixels.height());
    context.gallery_filters = collect_gallery_filters(registry);
    if (look_library == nullptr) {
        context.own_looks = std::make_unique<FilterLookLibrary>();
        look_library = context.own_looks.get();
    }
    context.looks = look_library;
    load_gallery_favorites(context);

    auto* dialog = new QDialog(parent);
    context.dialog = dialog;
    dialog->setObjectName(QStringLiteral("filterGalleryDialog"));
    dialog->setWindowTitle(GalleryText::tr("Visual Filters & Looks"));
    dialog->setMinimumSize(880, 560);
    dialog->resize(restored_gallery_size());
    QDialogButtonBox* buttons = build_gallery_layout(context);
    fill_gallery_browser(context);
    reload_looks_combo(context, QString());

    install_gallery_live_preview(context);
    context.worker_registry = std::make_shared<FilterRegistry const>(registry);
    context.live_timer = new QTimer(dialog);
    context.live_timer->setSingleShot(true);
    context.live_timer->setInterval(gallery_live_render_delay_ms);
    VisualFilterGalleryContext* owner = &context;
    context.preview->set_zoom_changed_callback([owner] {
        // The preview shows the reduced proxy: its zoom times the proxy's
        // reduction is how large the layer's own pixels appear.
        int const percent = static_cast<int>(std::lround(owner->preview->zoom() * owner->live_proxy.scale * 100));
        // The Fit button beside it already names the fitted view: the label
        // reads the zoom alone, so the row shows the word once.
        owner->zoom_label->setText(GalleryText::tr("%1%").arg(percent));
    });
    install_gallery_overlay_callbacks(context);
    context.dialog_style_sheet = dialog->styleSheet() + dialog_spinbox_button_style();
    connect_gallery_widgets(context, buttons);

    rebuild_applied_list(context);
    rebuild_parameter_editor(context);

    QString const saved_category = app_settings().value(category_key, QStringLiteral("all")).toString();
    int category_row = 0;
    for (int row = 0; row < context.category->count(); ++row) {
        if (context.category->itemData(row).toString() == saved_category) {
            category_row = row;
            break;
        }
    }
    {
        QSignalBlocker blocker(context.category);
        context.category->setCurrentIndex(category_row);
    }
    apply_browser_filter(context);

    std::string const last = app_settings().value(last_filter_key).toString().toStdString();
    auto const last_item = context.items_by_filter_id.find(last);
    if (!last.empty() && last_item != context.items_by_filter_id.end() && !last_item->second->isHidden()) {
        context.browser->setCurrentItem(last_item->second);
    }
    restart_thumbnails(context);
    QTimer::singleShot(0, dialog, [owner] {
        if (owner->dialog->isVisible()) {
            emit_live_canvas_preview(*owner);
        }
    });

    QPointer<QDialog> const alive(dialog);
    int const result = run_non_modal_dialog(*dialog);
    close_gallery(context, !alive.isNull());

    VisualFilterGalleryResult answer;
    if (result == QDialog::Accepted) {
        if (context.stack.empty()) {
            answer.outcome = VisualFilterGalleryOutcome::NoEffects;
        } else {
            answer.outcome = VisualFilterGalleryOutcome::Recipe;
            answer.recipe = gallery_stack_recipe(context);
        }
    }
    delete alive.data();
    return answer;
}

} // namespace velmor::ui
