#pragma once

#include <QObject>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace velmor::ui {

class GradientLibrary;
class PatternLibrary;
class StyleLibrary;

// The factory presets' version each library holds already, as stored in the
// settings; a library is brought up to date from there on first use.
struct PresetLibraryVersions {
    int patterns = 0;
    int styles = 0;
    int gradients = 0;
};

// The window's three preset libraries, made with their factory presets
// brought up to date. Reading their folders and, on a first start, writing
// the factory patterns, styles and their previews takes seconds, so the
// Layer Style dialog opens while this runs; `make_pattern_library` and its
// siblings are also what a waited-for first use calls on the GUI thread.
struct MadePresetLibraries {
    PatternLibrary* patterns = nullptr;
    StyleLibrary* styles = nullptr;
    GradientLibrary* gradients = nullptr;
    // Whether each made library holds every preset newer than its version:
    // only then is the new version stored, so a preset that could not be
    // written is tried again at the next start.
    bool patterns_complete = false;
    bool styles_complete = false;
    bool gradients_complete = false;
};

// Each makes the library of its kind in the default folder, without parent,
// on the calling thread, with the presets introduced after `version`
// restored when `version` is old enough to miss some.
PatternLibrary* make_pattern_library(int version, bool& complete);
StyleLibrary* make_style_library(int version, bool& complete);
GradientLibrary* make_gradient_library(int version, bool& complete);

// The libraries the window lacks, made on a thread of their own. A child of
// the window: found by type, and its destruction waits for the thread.
// `adopt` runs once on the GUI thread with what was made, at the first of:
// the worker's queued report, or `finish()`.
class PresetLibraryLoad : public QObject {
    Q_OBJECT

public:
    struct Wanted {
        bool patterns = false;
        bool styles = false;
        bool gradients = false;
    };

    PresetLibraryLoad(QObject* window, Wanted wanted, PresetLibraryVersions versions,
        std::function<void(MadePresetLibraries const&)> adopt);
    ~PresetLibraryLoad() override;

    // True once the worker has made the libraries; never blocks.
    bool made() const;
    // Waits for the worker and adopts its libraries, if not done already.
    void finish();

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable done_changed;
        bool done = false;
        MadePresetLibraries libraries;
    };

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThread> thread_;
    std::function<void(MadePresetLibraries const&)> adopt_;
    bool adopted_ = false;
};

} // namespace velmor::ui
