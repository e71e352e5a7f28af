#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace velmor::ui {

// The first "model name" of a /proc/cpuinfo text, trimmed; empty when none.
QString stress_cpu_name_from_cpuinfo(QByteArray const& cpuinfo);
// The processor's name, or the architecture name when it cannot be read.
QString stress_cpu_name();
// Physical memory in MiB, -1 when unknown.
std::int64_t stress_ram_mb();
// The process's peak resident set in MiB, -1 when unknown.
std::int64_t stress_peak_working_set_mb();

// The build type CMake configured, lower-cased ("release", "debug", ...), and
// the git revision of the sources (empty when unknown).
QString stress_build_type();
QString stress_source_revision();

} // namespace velmor::ui
