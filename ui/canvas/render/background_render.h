#pragma once

#include "core/model/document.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace velmor::ui {

// What a finished background render hands back on the GUI thread: the
// generation it was started with and its image (null when the render failed).
struct BackgroundRenderResult {
    std::uint64_t generation = 0;
    QSize document_size;
    QImage image;
};

// Renders a private copy of a document on one worker thread and delivers the
// image to `receiver` on the GUI thread. The owner joins the worker when it
// is destroyed, so no render outlives the canvas or the application; a
// result that arrives for a destroyed receiver is dropped.
class BackgroundRenderer {
public:
    using Delivery = std::function<void(BackgroundRenderResult)>;

    BackgroundRenderer() = default;
    ~BackgroundRenderer();
    BackgroundRenderer(BackgroundRenderer const&) = delete;
    BackgroundRenderer& operator=(BackgroundRenderer const&) = delete;

    // Returns false when no thread could be started; the caller then renders
    // in place. `deliver` runs on the receiver's thread while the receiver lives.
    bool start(std::shared_ptr<Document const> copy, std::uint64_t generation, QObject* receiver, Delivery deliver);
    // Waits for the running render, if any; its result is still delivered.
    void join();

private:
    std::thread worker_;
};

// The sleep VELMOR_PROCESSING_RENDER_TEST_DELAY_MS asks of every worker
// render, so tests can watch renders in flight; 0 when unset or not positive.
int render_test_delay_ms();

// The whole document as straight-alpha RGBA8888.
QImage render_document_rgba(Document const& document);

} // namespace velmor::ui
