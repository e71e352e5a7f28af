#pragma once

// The state one run of the "Visual Filters & Looks" dialog shares among its
// handlers. It lives on the GUI thread for the duration of one call; workers
// see only the shared states and copies.

#include "filters/engine/filter_registry.h"
#include "ui/dialogs/filter_gallery/gallery_proxy_images.h"
#include "ui/dialogs/filter_gallery/gallery_workers.h"
#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"
#include "ui/libraries/looks/filter_look_library.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace velmor::ui {

class ZoomableImagePreview;

// Item data of the browser and the applied-effects list.
inline constexpr int GalleryFilterIdRole = Qt::UserRole + 1;
inline constexpr int GalleryThumbnailCurrentRole = Qt::UserRole + 2;
inline constexpr int GalleryCategoryKeyRole = Qt::UserRole + 3;
inline constexpr int GalleryEffectUidRole = Qt::UserRole + 4;
inline constexpr int GalleryThumbnailExactRole = Qt::UserRole + 5;

inline constexpr int gallery_live_proxy_limit = 640;
inline constexpr int gallery_thumbnail_proxy_limit = 180;
inline constexpr int gallery_live_render_delay_ms = 35;

struct GalleryAppliedEffect {
    std::uint64_t uid = 0;
    FilterRecipeEntry entry;
};

// The live preview's shared state: one render at a time, the newest request
// waiting while it runs, and a generation that makes every older render stale.
struct GalleryProxyPreviewState : GalleryWorkerOwner {
    struct Work {
        std::uint64_t generation = 0;
        FilterRecipe recipe;
        std::vector<std::uint64_t> effect_uids;
        std::string filter_id;
    };

    void cancel_for_quit() override { generation.fetch_add(1, std::memory_order_acq_rel); }

    bool cancelled = false;
    bool running = false;
    std::atomic<std::uint64_t> generation{0};
    std::optional<Work> pending;
    std::function<void(Work)> start;
    std::function<void(GalleryProxyRender, FilterRecipe, std::vector<std::uint64_t>, std::string)> on_result;
    std::function<void(QString)> on_status;
};

// The thumbnails' shared state: one render at a time, made stale by every restart.
struct GalleryThumbnailRenderState : GalleryWorkerOwner {
    void cancel_for_quit() override { generation.fetch_add(1, std::memory_order_acq_rel); }

    bool cancelled = false;
    bool busy = false;
    std::atomic<std::uint64_t> generation{0};
};

struct VisualFilterGalleryContext {
    // Inputs.
    FilterRegistry const* registry = nullptr;
    RgbColor foreground;
    RgbColor background;
    VisualFilterGalleryLivePreview live_canvas_preview;
    VisualFilterGalleryExactRenderer exact_renderer;
    VisualFilterGalleryExactPreviewCallback exact_preview;
    FilterLookLibrary* looks = nullptr;
    std::unique_ptr<FilterLookLibrary> own_looks;

    // Proxies.
    GalleryProxyImage live_proxy;
    QImage live_image;
    GalleryProxyImage thumbnail_proxy;
    QImage thumbnail_image;
    Rect source_rect;
    Rect preview_rect;

    // Browser.
    std::vector<FilterDefinition const*> gallery_filters;
    std::map<std::string, QListWidgetItem*> items_by_filter_id;
    std::map<std::string, FilterInvocation> filter_invocations;
    std::set<std::string> favorites;

    // Stack.
    std::vector<GalleryAppliedEffect> stack;
    std::optional<std::uint64_t> selected;
    std::uint64_t next_uid = 1;

    bool rebuilding = false;
    bool browser_sync = false;
    bool applying_look = false;

    std::map<std::uint64_t, Rect> effect_input_rects;
    std::optional<VisualFilterGalleryExactPreview> latest_exact;

    std::shared_ptr<GalleryProxyPreviewState> preview_state;
    std::shared_ptr<FilterRegistry const> worker_registry;
    std::shared_ptr<GalleryThumbnailRenderState> thumbnail_state;
    QTimer* live_timer = nullptr;
    QTimer* thumbnail_timer = nullptr;

    // Widgets.
    QDialog* dialog = nullptr;
    QString dialog_style_sheet;
    QLineEdit* search = nullptr;
    QComboBox* category = nullptr;
    QListWidget* browser = nullptr;
    QLabel* empty_label = nullptr;
    ZoomableImagePreview* preview = nullptr;
    QPushButton* before = nullptr;
    QCheckBox* canvas_check = nullptr;
    QLabel* zoom_label = nullptr;
    QComboBox* looks_combo = nullptr;
    QPushButton* save_look = nullptr;
    QPushButton* rename_look = nullptr;
    QPushButton* delete_look = nullptr;
    QToolButton* favorite = nullptr;
    QWidget* parameter_host = nullptr;
    QListWidget* applied = nullptr;
    QPushButton* duplicate = nullptr;
    QPushButton* remove = nullptr;
    QLabel* status = nullptr;
};

// The whole stack as a recipe, bottom first.
FilterRecipe gallery_stack_recipe(VisualFilterGalleryContext const& context);
GalleryAppliedEffect* gallery_selected_effect(VisualFilterGalleryContext& context);

// Routines every part of the dialog shares (visual_filter_gallery.cpp).
void refresh_after_stack_change(VisualFilterGalleryContext& context, bool sync_browser, bool reset_look);
void schedule_live_preview(VisualFilterGalleryContext& context);
void emit_live_canvas_preview(VisualFilterGalleryContext& context);
void sync_browser_to_selection(VisualFilterGalleryContext& context);
void refresh_look_buttons(VisualFilterGalleryContext& context);
void reload_looks_combo(VisualFilterGalleryContext& context, QString const& id);
void reset_looks_combo_to_custom(VisualFilterGalleryContext& context);
void clear_gallery_overlays(VisualFilterGalleryContext& context);

// The browser (gallery_browser.cpp).
std::vector<FilterDefinition const*> collect_gallery_filters(FilterRegistry const& registry);
QString gallery_category_key(FilterCategory category);
void load_gallery_favorites(VisualFilterGalleryContext& context);
void store_gallery_favorites(VisualFilterGalleryContext const& context);
void fill_gallery_browser(VisualFilterGalleryContext& context);
void apply_browser_filter(VisualFilterGalleryContext& context);
std::string current_browser_filter_id(VisualFilterGalleryContext const& context);
std::string gallery_filter_in_focus(VisualFilterGalleryContext& context);
void update_favorite_button(VisualFilterGalleryContext& context);
void toggle_gallery_favorite(VisualFilterGalleryContext& context, bool checked);
QIcon favorite_star_icon(bool favorite);

// The live and exact previews (gallery_live_preview.cpp).
void install_gallery_live_preview(VisualFilterGalleryContext& context);
void request_proxy_render(VisualFilterGalleryContext& context);
void invalidate_live_preview(VisualFilterGalleryContext& context);

// The thumbnails (gallery_thumbnails.cpp).
void restart_thumbnails(VisualFilterGalleryContext& context);
void render_next_thumbnail(VisualFilterGalleryContext& context);
void mark_thumbnail_stale(VisualFilterGalleryContext& context, std::string const& filter_id);

// The applied-effects stack (gallery_effect_stack.cpp).
void rebuild_applied_list(VisualFilterGalleryContext& context);
void connect_gallery_effect_stack(VisualFilterGalleryContext& context);

// The parameter editor (gallery_parameter_editor.cpp).
void rebuild_parameter_editor(VisualFilterGalleryContext& context);
void refresh_spatial_overlays(VisualFilterGalleryContext& context);
void install_gallery_overlay_callbacks(VisualFilterGalleryContext& context);

// Saved Looks (gallery_looks.cpp).
void connect_gallery_looks(VisualFilterGalleryContext& context);

} // namespace velmor::ui
