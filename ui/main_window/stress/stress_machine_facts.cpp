/*
 * Gathers the machine's processor, memory and peak usage for the report from Linux and POSIX
 * sources. Each query has a fallback value, so a failed one does not stop a run.
 */
#include "ui/main_window/stress/stress_machine_facts.h"

#include <QFile>
#include <QSysInfo>

#include <sys/resource.h>
#include <unistd.h>

namespace velmor::ui {

QString stress_cpu_name_from_cpuinfo(QByteArray const& cpuinfo)
{
    for (QByteArray const& line : cpuinfo.split('\n')) {
        int const colon = line.indexOf(':');
        // Keys are padded with tabs before the colon, hence the trimming before the exact
        // comparison.
        if (colon < 0 || line.left(colon).trimmed() != "model name") {
            continue;
        }
        QString const name = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        // A blank name does not end the search; a later processor block may have one.
        if (!name.isEmpty()) {
            return name;
        }
    }
    return {};
}

QString stress_cpu_name()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly)) {
        // The first processor's block is enough; the file has no size to trust.
        QString const name = stress_cpu_name_from_cpuinfo(file.read(1 << 16));
        if (!name.isEmpty()) {
            return name;
        }
    }
    // Some architectures list no "model name" at all.
    return QSysInfo::currentCpuArchitecture();
}

std::int64_t stress_ram_mb()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) {
        return -1;
    }
    // Multiplies in 64 bits before shifting: 4194304 pages of 4096 bytes give 16384 MiB.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size)) >> 20);
}

std::int64_t stress_peak_working_set_mb()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(usage.ru_maxrss) / 1024; // Linux counts KiB
}

} // namespace velmor::ui
