/*
 * Renders a document copy on a worker thread and passes the image back through the application's
 * event queue. The worker fills a result and posts it; the receiver is looked at only when that
 * posted call runs. One thread object is reused, so each start first joins the worker before it.
 */
#include "ui/canvas/render/background_render.h"

#include "render/screen/document_render.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <system_error>

namespace velmor::ui {

int render_test_delay_ms()
{
    char const* value = std::getenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS");
    if (value == nullptr) {
        return 0;
    }
    int const ms = std::atoi(value);
    // atoi gives 0 for text that is not a number, so such a value means no delay.
    return ms > 0 ? ms : 0;
}

QImage render_document_rgba(Document const& document)
{
    QImage image = qimage_from_document(document, true);
    if (!image.isNull() && image.format() != QImage::Format_RGBA8888) {
        image.convertTo(QImage::Format_RGBA8888);
    }
    return image;
}

BackgroundRenderer::~BackgroundRenderer()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    join();
}

void BackgroundRenderer::join()
{
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool BackgroundRenderer::start(
    std::shared_ptr<Document const> copy, std::uint64_t generation, QObject* receiver, Delivery deliver)
{
    // A previous worker has posted its result by the time a new render is
    // asked for, so this wait is at most its last few instructions.
    join();
    // The worker only carries this guard along; it is tested in the queued call, on the
    // application's thread.
    QPointer<QObject> guard(receiver);
    try {
        worker_ = std::thread([copy = std::move(copy), generation, guard, deliver = std::move(deliver)]() mutable {
            if (int const delay = render_test_delay_ms(); delay > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            }
            BackgroundRenderResult result;
            result.generation = generation;
            result.document_size = QSize(copy->width(), copy->height());
            try {
                result.image = render_document_rgba(*copy);
            } catch (std::exception const&) {
                // A failed render is still delivered, as a null image with its generation, so the
                // receiver learns that it ended.
                result.image = QImage();
            }
            // Releases the worker's hold on the document before the result is posted.
            copy.reset();
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr) {
                return;
            }
            // Queued, so the worker never waits for the GUI thread, and a join from that thread
            // cannot deadlock on the delivery.
            QMetaObject::invokeMethod(
                application,
                [guard, deliver = std::move(deliver), result = std::move(result)]() mutable {
                    if (guard) {
                        deliver(std::move(result));
                    }
                },
                Qt::QueuedConnection);
        });
    } catch (std::system_error const&) {
        return false;
    }
    return true;
}

} // namespace velmor::ui
