#include "ui/dialogs/filter_gallery/gallery_context.h"

#include "ui/dialogs/filters/filter_display_names.h"
#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/settings/app_settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace velmor::ui {

namespace {

constexpr FilterCategory gallery_categories[] = {FilterCategory::photo_looks, FilterCategory::blur,
    FilterCategory::sharpen, FilterCategory::distort, FilterCategory::noise, FilterCategory::pixelate,
    FilterCategory::stylize, FilterCategory::render};

QString const favorites_key = QStringLiteral("filters/gallery/favorites");

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct GalleryBrowserText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

QStringList gallery_favorites_in_order(VisualFilterGalleryContext const& context)
{
    QStringList ids;
    for (FilterDefinition const* definition : context.gallery_filters) {
        if (context.favorites.contains(definition->id)) {
            ids.append(QString::fromStdString(definition->id));
        }
    }
    return ids;
}

bool gallery_row_matches(FilterDefinition const& definition, QString const& needle)
{
    if (needle.isEmpty()) {
        return true;
    }
    QString const key = gallery_category_key(definition.catalog.category);
    QString const texts[] = {filter_display_name(definition), QString::fromStdString(definition.display_name),
        filter_category_display_name(definition.catalog.category), QString(key).replace('_', ' ')};
    for (QString const& text : texts) {
        if (text.contains(needle, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<FilterDefinition const*> collect_gallery_filters(FilterRegistry const& registry)
{
    std::vector<FilterDefinition const*> filters;
    for (FilterCategory category : gallery_categories) {
        for (FilterDefinition const& definition : registry.filters()) {
            if (!definition.catalog.adjustment_only && definition.catalog.apply
                && definition.catalog.category == category) {
                filters.push_back(&definition);
            }
        }
    }
    return filters;
}

QString gallery_category_key(FilterCategory category)
{
    switch (category) {
    case FilterCategory::adjustments: return QStringLiteral("adjustment");
    case FilterCategory::photo_looks: return QStringLiteral("photo_looks");
    case FilterCategory::blur: return QStringLiteral("blur");
    case FilterCategory::sharpen: return QStringLiteral("sharpen");
    case FilterCategory::distort: return QStringLiteral("distort");
    case FilterCategory::noise: return QStringLiteral("noise");
    case FilterCategory::pixelate: return QStringLiteral("pixelate");
    case FilterCategory::stylize: return QStringLiteral("stylize");
    case FilterCategory::render: return QStringLiteral("render");
    case FilterCategory::other: break;
    }
    return QStringLiteral("uncategorized");
}

void load_gallery_favorites(VisualFilterGalleryContext& context)
{
    QStringList const stored = app_settings().value(favorites_key).toStringList();
    std::set<std::string> offered;
    for (FilterDefinition const* definition : context.gallery_filters) {
        offered.insert(definition->id);
    }
    QStringList cleaned;
    for (QString const& id : stored) {
        std::string const utf8 = id.toStdString();
        if (offered.contains(utf8) && context.favorites.insert(utf8).second) {
            cleaned.append(id);
        }
    }
    if (cleaned != stored) {
        app_settings().setValue(favorites_key, cleaned);
    }
}

void store_gallery_favorites(VisualFilterGalleryContext const& context)
{
    app_settings().setValue(favorites_key, gallery_favorites_in_order(context));
}

namespace {

// The list is as wide as its longest name beside a thumbnail, never
// narrower than its usual 260 to 280: a longer (often Japanese) name ran past
// the list's edge and read cut ("シネマティックマ"). The first row, which
// already holds its thumbnail, gives what a row keeps besides its name.
void fit_browser_to_names(QListWidget& browser)
{
    if (browser.count() == 0) {
        return;
    }
    browser.ensurePolished();
    QFontMetrics const metrics = browser.fontMetrics();
    int widest = 0;
    for (int row = 0; row < browser.count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(browser.item(row)->text()));
    }
    QModelIndex const first = browser.model()->index(0, 0);
    int const beside_name = browser.sizeHintForIndex(first).width() - metrics.horizontalAdvance(first.data().toString());
    // The frame, the spacing either side of a row, the scroll bar, and the
    // pixel the list adds to its rows' width.
    int const chrome = 2 * browser.frameWidth() + 2 * browser.spacing() + browser.verticalScrollBar()->sizeHint().width() + 2;
    int const needed = widest + beside_name + chrome;
    browser.setMinimumWidth(std::max(260, needed));
    browser.setMaximumWidth(std::max(280, needed));
}

} // namespace

void fill_gallery_browser(VisualFilterGalleryContext& context)
{
    context.category->addItem(GalleryBrowserText::tr("All"), QStringLiteral("all"));
    context.category->addItem(GalleryBrowserText::tr("Favorites"), QStringLiteral("favorites"));
    for (FilterCategory category : gallery_categories) {
        bool const used = std::any_of(context.gallery_filters.begin(), context.gallery_filters.end(),
            [&](FilterDefinition const* definition) { return definition->catalog.category == category; });
        if (used) {
            context.category->addItem(filter_category_display_name(category), gallery_category_key(category));
        }
    }

    auto* original
        = new QListWidgetItem(gallery_thumbnail_icon(context.thumbnail_image), GalleryBrowserText::tr("Original"));
    original->setData(GalleryFilterIdRole, QString());
    original->setData(GalleryThumbnailCurrentRole, true);
    original->setData(GalleryThumbnailExactRole, false);
    context.browser->addItem(original);
    for (FilterDefinition const* definition : context.gallery_filters) {
        auto* item = new QListWidgetItem(filter_display_name(*definition));
        item->setData(GalleryFilterIdRole, QString::fromStdString(definition->id));
        item->setData(GalleryThumbnailCurrentRole, false);
        item->setData(GalleryCategoryKeyRole, gallery_category_key(definition->catalog.category));
        item->setData(GalleryThumbnailExactRole, false);
        context.browser->addItem(item);
        context.items_by_filter_id[definition->id] = item;
        context.filter_invocations[definition->id] =
            context.registry->default_invocation(definition->id, context.foreground, context.background);
    }
    context.browser->setCurrentRow(0);
    fit_browser_to_names(*context.browser);
    refit_after_language_change(context.browser, [browser = context.browser] { fit_browser_to_names(*browser); });
}

void apply_browser_filter(VisualFilterGalleryContext& context)
{
    QString const key = context.category->currentData().toString();
    QString const needle = context.search->text().trimmed();
    bool any_shown = false;
    for (FilterDefinition const* definition : context.gallery_filters) {
        auto const found = context.items_by_filter_id.find(definition->id);
        if (found == context.items_by_filter_id.end()) {
            continue;
        }
        bool const in_view = key == QLatin1String("all")
            || (key == QLatin1String("favorites") && context.favorites.contains(definition->id))
            || key == gallery_category_key(definition->catalog.category);
        bool const shown = in_view && gallery_row_matches(*definition, needle);
        found->second->setHidden(!shown);
        any_shown = any_shown || shown;
    }
    if (context.browser->count() > 0) {
        context.browser->item(0)->setHidden(false);
    }
    QListWidgetItem* current = context.browser->currentItem();
    if (current == nullptr || current->isHidden()) {
        // The stack stays as it is: only the browser's focus moves.
        QSignalBlocker blocker(context.browser);
        context.browser->setCurrentRow(0);
    }
    context.empty_label->setVisible(!any_shown);
    update_favorite_button(context);
    restart_thumbnails(context);
}

std::string current_browser_filter_id(VisualFilterGalleryContext const& context)
{
    QListWidgetItem const* item = context.browser->currentItem();
    return item ? item->data(GalleryFilterIdRole).toString().toStdString() : std::string();
}

std::string gallery_filter_in_focus(VisualFilterGalleryContext& context)
{
    if (GalleryAppliedEffect const* effect = gallery_selected_effect(context)) {
        if (!effect->entry.invocation.filter_id.empty()) {
            return effect->entry.invocation.filter_id;
        }
    }
    return current_browser_filter_id(context);
}

void update_favorite_button(VisualFilterGalleryContext& context)
{
    std::string const id = gallery_filter_in_focus(context);
    bool const enabled = !id.empty() && context.items_by_filter_id.contains(id);
    bool const checked = enabled && context.favorites.contains(id);
    QSignalBlocker blocker(context.favorite);
    context.favorite->setEnabled(enabled);
    context.favorite->setChecked(checked);
    context.favorite->setIcon(favorite_star_icon(checked));
}

void toggle_gallery_favorite(VisualFilterGalleryContext& context, bool checked)
{
    std::string const id = gallery_filter_in_focus(context);
    if (id.empty() || !context.items_by_filter_id.contains(id)) {
        return;
    }
    if (checked) {
        context.favorites.insert(id);
    } else {
        context.favorites.erase(id);
    }
    context.favorite->setIcon(favorite_star_icon(checked));
    store_gallery_favorites(context);
    app_settings().sync();
    apply_browser_filter(context);
}

QIcon favorite_star_icon(bool favorite)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        double const angle = i * std::numbers::pi / 5 - std::numbers::pi / 2;
        double const radius = i % 2 == 0 ? 8.0 : 3.6;
        star << QPointF(10 + radius * std::cos(angle), 10 + radius * std::sin(angle));
    }
    QColor const gold(255, 202, 58);
    painter.setPen(QPen(favorite ? gold : QColor(205, 207, 211), 1.4, Qt::SolidLine));
    // A plain star is filled black: on the dark panel it reads as an outline.
    painter.setBrush(favorite ? gold : QColor(0, 0, 0));
    painter.drawPolygon(star);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace velmor::ui
