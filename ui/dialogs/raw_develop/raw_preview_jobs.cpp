#include "ui/dialogs/raw_develop/raw_preview_jobs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThreadPool>
#include <QTransform>

#include <exception>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <utility>

namespace velmor::ui {

namespace {

std::vector<std::uint8_t> read_raw_file_bytes(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            QCoreApplication::translate("QObject", "Could not read %1").arg(QFileInfo(path).fileName()).toStdString());
    }
    QByteArray const bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw std::runtime_error(
            QCoreApplication::translate("QObject", "Could not read %1").arg(QFileInfo(path).fileName()).toStdString());
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// In the painter's own 32-bit form: a 24-bit image would be converted again
// on the GUI thread at every repaint of the preview.
QImage preview_image(raw::DevelopedImage const& developed)
{
    QImage image(developed.width, developed.height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw std::runtime_error("Camera raw develop failed: not enough memory for the preview image");
    }
    std::size_t const row_bytes = static_cast<std::size_t>(developed.width) * 3;
    for (int y = 0; y < developed.height; ++y) {
        std::uint8_t const* from = developed.rgb.data() + row_bytes * static_cast<std::size_t>(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < developed.width; ++x, from += 3) {
            to[x] = qRgb(from[0], from[1], from[2]);
        }
    }
    return image;
}

// The embedded preview turned as the camera was held; decoded here so a
// camera's full-size JPEG never holds up the window.
QImage upright_thumbnail(raw::RawFileInfo const& info)
{
    if (info.thumbnail_jpeg.empty()) {
        return {};
    }
    QImage thumbnail = QImage::fromData(info.thumbnail_jpeg.data(), static_cast<int>(info.thumbnail_jpeg.size()));
    if (thumbnail.isNull()) {
        return {};
    }
    int const degrees = info.orientation == 6 ? 90 : info.orientation == 5 ? -90 : info.orientation == 3 ? 180 : 0;
    if (degrees != 0) {
        thumbnail = thumbnail.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
    }
    return thumbnail;
}

// A develop keeps every core busy for a while (the decoder threads its
// loops); the window's own thread must still get its turn at once, so the
// develop threads run one notch nicer. The decoder's process, started from
// here, and its threads inherit it.
void yield_to_the_window()
{
#ifdef __linux__
    thread_local bool const lowered = [] {
        return setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5) == 0;
    }();
    (void)lowered;
#endif
}

} // namespace

void submit_raw_develop_request(std::shared_ptr<RawPreviewState> const& state, raw::DevelopParams const& params,
    bool full_resolution)
{
    if (state->closing || !state->start_work) {
        return;
    }
    std::uint64_t const generation = state->generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    RawPreviewState::Work work{generation, params, full_resolution};
    if (!state->running) {
        // A copy: start_work may be emptied by what it calls.
        auto const start = state->start_work;
        start(work);
        return;
    }
    state->pending = std::move(work);
    state->has_pending = true;
}

RawDevelopJobReport run_raw_develop_job(std::shared_ptr<RawPreviewState> const& state, RawPreviewState::Work const& work)
{
    RawDevelopJobReport report;
    report.state = state;
    report.work = work;
    try {
        if (!state->session) {
            auto session = std::make_shared<raw::DevelopSession>(read_raw_file_bytes(state->path));
            state->session = std::move(session);
            report.info = state->session->info();
            report.thumbnail = upright_thumbnail(report.info);
            report.has_info = true;
        }
        if (work.full_resolution) {
            report.document = std::make_shared<Document>(std::move(state->session->develop_document(work.params).document));
        } else {
            report.image = preview_image(state->session->develop(work.params));
        }
    } catch (std::exception const& error) {
        report.error = QString::fromUtf8(error.what());
        report.fatal = !state->session;
        report.image = QImage();
        report.document.reset();
    }
    return report;
}

void start_raw_develop_job(std::shared_ptr<RawPreviewState> const& state, RawPreviewState::Work const& work)
{
    state->running = true;
    QCoreApplication* const application = QCoreApplication::instance();
    raw_develop_pool().start([state, work, application] {
        yield_to_the_window();
        auto report = std::make_shared<RawDevelopJobReport>(run_raw_develop_job(state, work));
        // The pool is waited for before the application goes, so it is
        // still there; the report runs on the thread it lives on.
        if (application == nullptr) {
            return;
        }
        QMetaObject::invokeMethod(
            application, [report] { deliver_raw_develop_report(*report); }, Qt::QueuedConnection);
    });
}

void deliver_raw_develop_report(RawDevelopJobReport const& report)
{
    RawPreviewState& state = *report.state;
    state.running = false;
    if (state.closing) {
        return;
    }
    if (report.has_info && report.error.isEmpty() && state.on_info) {
        auto const on_info = state.on_info;
        on_info(report.info, report.thumbnail);
    }
    bool const current = report.work.generation == state.generation.load(std::memory_order_acquire);
    if (!report.error.isEmpty()) {
        if (state.on_error && (current || report.fatal)) {
            auto const on_error = state.on_error;
            on_error(report.error, report.fatal);
        }
    } else if (current && state.on_complete) {
        RawPreviewState::Completion completion{
            report.image, report.document, report.info, report.work.full_resolution, report.has_info};
        auto const on_complete = state.on_complete;
        on_complete(completion);
    }
    // A callback above may have closed the state (a fatal error rejects the
    // dialog only later, but a caller may close at once).
    if (state.has_pending && state.start_work && !state.closing) {
        state.has_pending = false;
        auto const start = state.start_work;
        start(state.pending);
    }
}

void close_raw_preview_state(RawPreviewState& state)
{
    state.closing = true;
    state.generation.fetch_add(1, std::memory_order_acq_rel);
    state.has_pending = false;
    state.start_work = nullptr;
    state.on_complete = nullptr;
    state.on_error = nullptr;
    state.on_info = nullptr;
}

QThreadPool& raw_develop_pool()
{
    // Waited for when the application is about to quit, and once more as it
    // goes (a program that never runs its event loop to the end).
    static QThreadPool pool;
    static bool const hooked = [] {
        pool.setObjectName(QStringLiteral("rawDevelopPool"));
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, &pool, [] { pool.waitForDone(); });
        }
        qAddPostRoutine([] { pool.waitForDone(); });
        return true;
    }();
    (void)hooked;
    return pool;
}

} // namespace velmor::ui
