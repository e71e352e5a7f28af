#include "ui/main_window/files/image_reader_limit.h"

#include <QImageReader>

#include <algorithm>
#include <cstdint>

#include <unistd.h>

namespace velmor::ui {

namespace {

constexpr int wanted_limit_mb = 4096;

std::int64_t physical_memory_mb()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(pages) * page_size / (1024 * 1024);
}

} // namespace

int raise_image_reader_allocation_limit()
{
    int limit = wanted_limit_mb;
    if (std::int64_t const memory = physical_memory_mb(); memory > 0) {
        limit = static_cast<int>(std::min<std::int64_t>(limit, memory / 4));
    }
    limit = std::max(limit, QImageReader::allocationLimit());
    QImageReader::setAllocationLimit(limit);
    return limit;
}

} // namespace velmor::ui
