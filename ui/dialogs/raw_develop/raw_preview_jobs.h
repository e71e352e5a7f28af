#pragma once

#include "core/model/document.h"
#include "formats/raw/develop_session.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThreadPool;

namespace velmor::ui {

// The develop jobs of one develop dialog over one camera raw file. The
// session is made by the first job from the file's bytes and kept, so later
// jobs only develop again. At most one job runs and one waits; the newest
// request replaces a waiting one, and results of overtaken requests are
// dropped by their generation. Everything but `generation` and the session
// is touched on the GUI thread only; the session only by the one running job.
struct RawPreviewState {
    struct Work {
        std::uint64_t generation = 0;
        raw::DevelopParams params;
        bool full_resolution = false; // the final develop of Open
    };
    struct Completion {
        QImage image;                       // a preview; null for the final develop
        std::shared_ptr<Document> document; // the final develop; empty for a preview
        raw::RawFileInfo info;
        bool full_resolution = false;
        bool has_info = false; // this job opened the file and `info` is filled
    };

    QString path;
    bool closing = false;
    bool running = false;
    std::atomic<std::uint64_t> generation{0};
    Work pending;
    bool has_pending = false;
    std::shared_ptr<raw::DevelopSession> session;

    std::function<void(Work const&)> start_work;
    std::function<void(Completion const&)> on_complete;
    std::function<void(QString const& text, bool fatal)> on_error;
    // The file's camera data, with its embedded thumbnail already decoded
    // and turned upright (null when it has none or it does not decode).
    std::function<void(raw::RawFileInfo const&, QImage const& thumbnail)> on_info;
};

// What a finished job hands back to the GUI thread.
struct RawDevelopJobReport {
    std::shared_ptr<RawPreviewState> state;
    RawPreviewState::Work work;
    QImage image;
    std::shared_ptr<Document> document;
    raw::RawFileInfo info;
    QImage thumbnail;
    bool has_info = false;
    QString error; // empty on success
    bool fatal = false;
};

// Nothing once closing or without `start_work`. Starts the job at once when
// none runs, else makes it the one waiting.
void submit_raw_develop_request(std::shared_ptr<RawPreviewState> const& state, raw::DevelopParams const& params,
    bool full_resolution);

// Marks the state running and runs the job on the develop pool; its report
// returns to the GUI thread by a queued call. Installed as `start_work`.
void start_raw_develop_job(std::shared_ptr<RawPreviewState> const& state, RawPreviewState::Work const& work);

// The job itself, on the calling thread: opens the file on the first job,
// then develops. A job overtaken by a newer request (or by closing) may stop
// early; its report is dropped anyway.
RawDevelopJobReport run_raw_develop_job(std::shared_ptr<RawPreviewState> const& state, RawPreviewState::Work const& work);

// On the GUI thread: sorts the report into info, error or completion, then
// starts the waiting request.
void deliver_raw_develop_report(RawDevelopJobReport const& report);

// After the dialog returns: every later report is dropped, the waiting
// request too, and the callbacks (which refer to the dialog) are let go.
void close_raw_preview_state(RawPreviewState& state);

// The threads of the develop jobs. The application waits for them before it
// goes, so no job outlives the objects it reports to.
QThreadPool& raw_develop_pool();

} // namespace velmor::ui
