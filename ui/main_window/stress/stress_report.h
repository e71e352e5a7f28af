#pragma once

#include "ui/canvas/render/render_cache.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace velmor::ui {

// One executed step of a stress run.
struct StressStepResult {
    QString id;
    QString label;
    QString category;
    double ms = 0.0;
    double megapixels = -1.0; // -1: the step has no area
    double fps = -1.0;        // -1: the step counts no frames
    int frames = 0;
    int inputs = 0;
    bool timed_out = false;
    RenderCacheDiagnostics diag;
    double baseline_ms = -1.0; // -1: no baseline for the id
};

// What a stress run found; written as the JSON and text reports.
struct StressTestReport {
    QString app_version;
    QString build_type;
    // The git revision the program was configured from (empty when unknown).
    QString source_revision;
    QString preset;
    QString os;
    QString cpu_name;
    QString qt_version;
    int logical_cores = 0;
    std::int64_t ram_mb = -1;
    QSize screen{-1, -1};
    double device_pixel_ratio = 1.0;
    int canvas_px = 0;
    QSize window{-1, -1};
    QSize canvas_viewport{-1, -1};
    bool offscreen = false;
    bool interactive = false;
    QDateTime timestamp_utc;
    double total_ms = 0.0;
    std::vector<StressStepResult> steps;
    double score = -1.0;
    double geomean_ratio = -1.0;
    QString baseline_tag;
    std::int64_t peak_working_set_mb = -1;
    std::int64_t working_set_end_mb = -1;
    std::uint64_t composite_checksum = 0;
    int final_layer_count = 0;
    QStringList warnings;
    bool success = false;
    bool cancelled = false;
    QString json_path;
    QString text_path;
};

} // namespace velmor::ui
