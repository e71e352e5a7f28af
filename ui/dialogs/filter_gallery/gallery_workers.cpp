#include "ui/dialogs/filter_gallery/gallery_workers.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velmor::ui {

namespace {

// Workers are detached so the dialog never waits for a render, but each one
// is counted: the quit cancels and waits for them, and no hand-back is
// queued once the application has begun to quit.
struct GalleryWorkerCensus {
    std::mutex mutex;
    std::condition_variable ended;
    int live = 0;
    bool quitting = false;
    bool watching_quit = false;
    std::vector<std::weak_ptr<GalleryWorkerOwner>> owners;
};

GalleryWorkerCensus& gallery_census()
{
    static GalleryWorkerCensus* census = new GalleryWorkerCensus; // outlives every detached worker
    return *census;
}

void cancel_gallery_workers_and_wait()
{
    GalleryWorkerCensus& census = gallery_census();
    std::vector<std::weak_ptr<GalleryWorkerOwner>> owners;
    {
        std::lock_guard lock(census.mutex);
        census.quitting = true;
        owners.swap(census.owners);
    }
    for (auto const& weak : owners) {
        if (auto owner = weak.lock()) {
            owner->cancel_for_quit();
        }
    }
    std::unique_lock lock(census.mutex);
    census.ended.wait(lock, [&] { return census.live == 0; });
}

void connect_quit_once()
{
    GalleryWorkerCensus& census = gallery_census();
    QCoreApplication* application = QCoreApplication::instance();
    if (census.watching_quit || application == nullptr) {
        return;
    }
    census.watching_quit = true;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, cancel_gallery_workers_and_wait);
}

} // namespace

GalleryProxyRender map_exact_result_to_proxy(
    std::shared_ptr<FilterRenderResult const> const& result, Rect source_rect, GalleryProxyImage const& proxy)
{
    if (!result || result->pixels.empty() || result->bounds.empty() || proxy.pixels.empty() || source_rect.width <= 0
        || source_rect.height <= 0 || result->pixels.width() != result->bounds.width
        || result->pixels.height() != result->bounds.height) {
        throw std::invalid_argument("Invalid exact visual-filter render result");
    }
    double const sx = static_cast<double>(proxy.pixels.width()) / source_rect.width;
    double const sy = static_cast<double>(proxy.pixels.height()) / source_rect.height;
    Rect const& b = result->bounds;
    int const left = static_cast<int>(std::floor(sx * (b.x - source_rect.x)));
    int const top = static_cast<int>(std::floor(sy * (b.y - source_rect.y)));
    int const width = std::max(1, static_cast<int>(std::ceil(sx * (double(b.x) + b.width - source_rect.x))) - left);
    int const height = std::max(1, static_cast<int>(std::ceil(sy * (double(b.y) + b.height - source_rect.y))) - top);
    GalleryProxyRender render;
    render.image = qimage_from_pixels(resample_bilinear(result->pixels, width, height));
    render.bounds = Rect{left, top, width, height};
    render.exact = result;
    return render;
}

void watch_gallery_workers_at_quit(std::weak_ptr<GalleryWorkerOwner> owner)
{
    connect_quit_once();
    GalleryWorkerCensus& census = gallery_census();
    std::lock_guard lock(census.mutex);
    std::erase_if(census.owners, [](auto const& weak) { return weak.expired(); });
    census.owners.push_back(std::move(owner));
}

void start_gallery_worker(std::function<void()> work, std::function<void()> hand_back)
{
    connect_quit_once();
    GalleryWorkerCensus& census = gallery_census();
    {
        std::lock_guard lock(census.mutex);
        ++census.live;
    }
    std::thread([work = std::move(work), hand_back = std::move(hand_back)]() mutable {
        try {
            work();
        } catch (...) {
            // Workers report their own failures through their cells; nothing
            // may escape a detached thread.
        }
        GalleryWorkerCensus& census = gallery_census();
        std::lock_guard lock(census.mutex);
        QCoreApplication* application = QCoreApplication::instance();
        if (!census.quitting && application != nullptr) {
            QMetaObject::invokeMethod(application, std::move(hand_back), Qt::QueuedConnection);
        }
        --census.live;
        census.ended.notify_all();
    }).detach();
}

int live_gallery_workers()
{
    GalleryWorkerCensus& census = gallery_census();
    std::lock_guard lock(census.mutex);
    return census.live;
}

} // namespace velmor::ui
