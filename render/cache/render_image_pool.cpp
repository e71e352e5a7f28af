#include "render/cache/render_image_pool.h"

#include "core/pixels/pixel_memory.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace velmor::render_detail {

namespace {

// Below this a plain image is cheap enough.
constexpr std::size_t smallest_pooled_image = std::size_t(4) << 20;
constexpr std::size_t huge_page = huge_page_bytes;

struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
};

struct ImagePool {
    std::mutex mutex;
    std::vector<Block> free;
    std::size_t total = 0;
};

// Never destroyed: an image may be released after static destruction began.
ImagePool& image_pool()
{
    static ImagePool* const pool = new ImagePool;
    return *pool;
}

Block take_block(std::size_t bytes)
{
    ImagePool& pool = image_pool();
    {
        std::lock_guard<std::mutex> const lock(pool.mutex);
        auto best = pool.free.end();
        for (auto it = pool.free.begin(); it != pool.free.end(); ++it) {
            // Not much larger than asked, so that a small render does not pin a large block.
            if (it->bytes >= bytes && it->bytes - bytes <= bytes / 2
                && (best == pool.free.end() || it->bytes < best->bytes)) {
                best = it;
            }
        }
        if (best != pool.free.end()) {
            Block const found = *best;
            pool.total -= found.bytes;
            pool.free.erase(best);
            return found;
        }
    }
    // Whole huge pages from the pixel memory: 2 MiB aligned and marked for
    // transparent huge pages, so a new block faults in a page per 2 MiB.
    std::size_t const rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    try {
        return Block{allocate_pixel_memory(rounded), rounded};
    } catch (std::bad_alloc const&) {
        return {};
    }
}

void give_block(Block block)
{
    std::vector<Block> dropped;
    {
        ImagePool& pool = image_pool();
        std::lock_guard<std::mutex> const lock(pool.mutex);
        pool.free.push_back(block);
        pool.total += block.bytes;
        // Over budget: free the oldest blocks first.
        while (pool.total > pooled_render_image_budget && !pool.free.empty()) {
            pool.total -= pool.free.front().bytes;
            dropped.push_back(pool.free.front());
            pool.free.erase(pool.free.begin());
        }
    }
    for (Block const& b : dropped) {
        release_pixel_memory(b.data, b.bytes);
    }
}

void release_image_memory(void* info)
{
    Block* const block = static_cast<Block*>(info);
    give_block(*block);
    delete block;
}

} // namespace

QImage pooled_render_image(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0) {
        return QImage();
    }
    int const depth = format == QImage::Format_RGB888 ? 24 : 32;
    // QImage's own stride: rows padded to four bytes.
    std::int64_t const stride = ((std::int64_t(width) * depth + 31) >> 5) << 2;
    std::int64_t const bytes = stride * height;
    if (format != QImage::Format_RGB888 && format != QImage::Format_RGBA8888) {
        return QImage(width, height, format);
    }
    if (std::uint64_t(bytes) < smallest_pooled_image || stride > std::int64_t(INT32_MAX)) {
        return QImage(width, height, format);
    }
    Block const block = take_block(std::size_t(bytes));
    if (block.data == nullptr) {
        return QImage();
    }
    return QImage(static_cast<uchar*>(block.data), width, height, qsizetype(stride), format, release_image_memory,
        new Block(block));
}

std::size_t pooled_render_image_bytes()
{
    ImagePool& pool = image_pool();
    std::lock_guard<std::mutex> const lock(pool.mutex);
    return pool.total;
}

} // namespace velmor::render_detail
