/*
 * Supplies the pieces that gallery tests share: filters with predictable effects, a small source
 * picture, and a runner that opens the dialog, hands it to a test body and returns what came out.
 * The runner queues its timer before the blocking dialog call, so the body runs inside the
 * dialog's own event loop. The slow filter talks to the tests through static atomics, and the
 * runner uses its release flag to end leftover renders before it returns. The remaining helpers
 * find widgets by object name and must be called while the dialog exists.
 */
#pragma once

// A small registry of test filters and a way to run the gallery dialog from
// a zero-delay timer that drives it through its object names.
#include "filters/engine/filter_registry.h"
#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"
#include "ui/dialogs/filter_gallery/gallery_workers.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace velmor::test {

// Test filters: "invert" (Blur), "darken" with an integer "amount" (Sharpen),
// "slow", which polls its progress until released or told to stop (Noise;
// it counts only live renders, of a source wider than 180), "fails"
// (Stylize), "glow" (Photo Looks); and filters the gallery must leave out.
struct GalleryTestFilters {
    // Atomic because renders run on worker threads while the test thread reads the counts. Nothing
    // here sets the counters back to zero, so a test should compare with the value it read before.
    static inline std::atomic<int> slow_started{0};
    static inline std::atomic<int> slow_cancelled{0};
    // Shared by the whole process: setting it lets each waiting slow render finish normally. It
    // must be false again before a test that needs a render to hang.
    static inline std::atomic<bool> slow_release{false};

    // The picture work goes into the catalog's apply. The definition's plain apply does nothing,
    // so a result that shows an effect must have come through the catalog.
    static FilterDefinition make(std::string id, std::string name, FilterCategory category, FilterApplyFunction apply,
        std::vector<FilterParameterSpec> parameters = {})
    {
        FilterDefinition definition;
        definition.id = std::move(id);
        definition.display_name = std::move(name);
        definition.apply = [](PixelBuffer&) {};
        definition.catalog.category = category;
        definition.catalog.parameters = std::move(parameters);
        definition.catalog.apply = std::move(apply);
        return definition;
    }

    // Alpha is left alone, so opaque pixels stay opaque. Applying it twice restores the source: 40
    // becomes 215, then 40 again.
    static void invert(FilterRegistry const&, FilterInvocation const&, PixelBuffer& pixels, FilterProgress const*)
    {
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                for (int c = 0; c < 3; ++c) {
                    p[c] = static_cast<std::uint8_t>(255 - p[c]);
                }
            }
        }
    }

    // Builds a fresh registry on each call. The registration order deliberately differs from the
    // order the gallery shows: glow is registered late, yet its category is listed first.
    static FilterRegistry registry()
    {
        FilterRegistry registry;
        FilterParameterSpec amount;
        amount.key = "amount";
        amount.label = "Amount";
        amount.object_name = "filterAmount";
        amount.type = FilterParameterType::integer;
        // The explicit type matters: tests read the value back with std::get<std::int64_t>, which
        // throws if another alternative is held.
        amount.default_value = std::int64_t{10};
        amount.minimum = 0;
        amount.maximum = 100;
        registry.register_filter(make("test.invert", "Invert Test", FilterCategory::blur, invert));
        registry.register_filter(make("test.darken", "Darken Test", FilterCategory::sharpen,
            [](FilterRegistry const&, FilterInvocation const&, PixelBuffer& pixels, FilterProgress const*) {
                // The amount is not read, so the picture is the same at each setting. Tests check
                // the parameter through its control and the returned recipe.
                pixels.clear(0);
            },
            {amount}));
        registry.register_filter(make("test.slow", "Slow Test", FilterCategory::noise,
            [](FilterRegistry const&, FilterInvocation const&, PixelBuffer& pixels, FilterProgress const* progress) {
                // Only live renders count: thumbnails are at most 180 wide.
                bool const live = pixels.width() > 180;
                slow_started += live ? 1 : 0;
                while (!slow_release) {
                    // Polled on each turn, so a stop request is noticed promptly. Without a
                    // progress callback the loop can end only through slow_release.
                    if (progress && !(*progress)(0, 1, FilterProgressStage::filtering)) {
                        slow_cancelled += live ? 1 : 0;
                        throw FilterCancelled();
                    }
                    std::this_thread::yield();
                }
            }));
        registry.register_filter(make("test.fails", "Failing Test", FilterCategory::stylize,
            [](FilterRegistry const&, FilterInvocation const&, PixelBuffer&, FilterProgress const*) {
                throw std::runtime_error("The test filter failed.");
            }));
        registry.register_filter(make("test.glow", "Glow Test", FilterCategory::photo_looks, invert));
        registry.register_filter(make("test.other", "Other Test", FilterCategory::other, invert));
        registry.register_filter(make("test.adjust", "Adjust Test", FilterCategory::adjustments, invert));
        FilterDefinition excluded = make("test.excluded", "Excluded Test", FilterCategory::blur, invert);
        // Its category is one the gallery shows, so this flag alone has to keep it out of the
        // browser.
        excluded.catalog.adjustment_only = true;
        registry.register_filter(excluded);
        // The empty braces give a null catalog function: a registered filter with nothing for the
        // gallery to run.
        registry.register_filter(make("test.plain", "Plain Test", FilterCategory::blur, {}));
        return registry;
    }
};

inline PixelBuffer gallery_test_source(int width = 40, int height = 20)
{
    PixelBuffer source(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = source.pixel(x, y);
            // The ramps differ along x and y, so a flipped or shifted picture can be noticed. At
            // 40 by 20 they reach 234 and 228. Larger sizes wrap: x 43 gives 258, stored as 2.
            p[0] = static_cast<std::uint8_t>(x * 6);
            p[1] = static_cast<std::uint8_t>(y * 12);
            p[2] = 40;
            p[3] = 255;
        }
    }
    return source;
}

struct GalleryRunOptions {
    PixelBuffer source = gallery_test_source();
    // Must match the size of the source: a test that replaces one has to replace the other.
    Rect source_rect{0, 0, 40, 20};
    QRegion selection;
    // Not owned: the library must outlive the run.
    ui::FilterLookLibrary* looks = nullptr;
    ui::VisualFilterGalleryExactRenderer exact_renderer;
    ui::VisualFilterGalleryExactPreviewCallback exact_preview;
    // The dialog's parent: a widget carrying the window's style sheet shows
    // the dialog as the editor does.
    QWidget* parent = nullptr;
};

// What a run leaves behind: the dialog's final answer, and the previews in the order in which the
// callback received them.
struct GalleryRunRecord {
    ui::VisualFilterGalleryResult result;
    std::vector<ui::VisualFilterGalleryPreview> previews;
};

// Runs the dialog; `body` drives it once it shows, and the dialog is
// rejected afterwards if the body left it open. Waits for the workers to end,
// so each test starts with none running.
inline GalleryRunRecord run_gallery(FilterRegistry const& registry, std::function<void(QDialog&)> body,
    GalleryRunOptions options = {})
{
    test_application();
    GalleryRunRecord record;
    bool ran = false;
    // The captures refer to locals of this function, which stay alive because the dialog call
    // below blocks until the dialog closes.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "filterGalleryDialog" && widget->isVisible()) {
                dialog = qobject_cast<QDialog*>(widget);
            }
        }
        if (dialog == nullptr) {
            ADD_FAILURE() << "the gallery did not show";
            return;
        }
        ran = true;
        // Turns null if the body causes the dialog to be deleted, so the check below does not
        // touch a dead object.
        QPointer<QDialog> guard(dialog);
        // A failed ASSERT in the body returns from the body alone, so the dialog is still closed
        // below and the run cannot hang on it.
        body(*dialog);
        if (guard && guard->isVisible()) {
            guard->reject();
        }
    });
    record.result = ui::request_visual_filter_gallery(options.parent, options.source, options.source_rect, options.selection,
        registry, RgbColor{1, 2, 3}, RgbColor{250, 251, 252},
        [&](ui::VisualFilterGalleryPreview const& preview) { record.previews.push_back(preview); }, options.looks,
        options.exact_renderer, options.exact_preview);
    // Without this a dialog that never opened would skip the body's checks.
    EXPECT_TRUE(ran);
    // The order matters. Releasing first lets a waiting slow render end, and the flag goes back to
    // false only after the wait for the workers, since a render still in its loop would otherwise
    // start waiting again.
    GalleryTestFilters::slow_release = true;
    EXPECT_TRUE(QTest::qWaitFor([] { return ui::live_gallery_workers() == 0; }, 10000));
    GalleryTestFilters::slow_release = false;
    QCoreApplication::processEvents();
    return record;
}

// Looks the row up by the filter id kept in the item's data, not by its text. Returns null when
// the list or the id is missing.
inline QListWidgetItem* gallery_browser_item(QDialog& dialog, QString const& filter_id)
{
    auto* list = dialog.findChild<QListWidget*>("filterGalleryLooksList");
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole + 1).toString() == filter_id) {
            return list->item(row);
        }
    }
    return nullptr;
}

// Acts like picking a row in the browser. Choosing the row that is already current changes
// nothing, because Qt reports only a change of the current item. A failed ASSERT leaves this
// helper, not the calling test.
inline void choose_gallery_filter(QDialog& dialog, QString const& filter_id)
{
    auto* list = dialog.findChild<QListWidget*>("filterGalleryLooksList");
    QListWidgetItem* item = gallery_browser_item(dialog, filter_id);
    ASSERT_NE(item, nullptr) << filter_id.toStdString();
    list->setCurrentItem(item);
}

// A missing label reads as an empty status, so comparing with a non-empty text fails instead of
// crashing.
inline QString gallery_status(QDialog& dialog)
{
    auto* label = dialog.findChild<QLabel*>("filterGalleryStatusLabel");
    return label ? label->text() : QString();
}

// Keeps the event loop running while it waits, so results from workers can arrive. The text must
// match exactly, and false means that 10 seconds passed without it.
inline bool wait_for_gallery_status(QDialog& dialog, QString const& text)
{
    return QTest::qWaitFor([&] { return gallery_status(dialog) == text; }, 10000);
}

} // namespace velmor::test
