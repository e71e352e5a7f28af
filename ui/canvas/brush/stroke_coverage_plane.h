#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velmor::ui {

// Per-pixel values of one stroke. Dense 64 x 64 tiles made on first touch
// keep a large dab's lookups to one array read each (the last tile is
// remembered), where a map of single pixels would hash every one.
template <typename Cell> class StrokeTilePlane {
public:
    static constexpr int tile_side = 64;

    StrokeTilePlane() = default;
    StrokeTilePlane(StrokeTilePlane const&) = delete;
    StrokeTilePlane& operator=(StrokeTilePlane const&) = delete;

    // A default cell where the stroke has not been.
    Cell value(int x, int y) const
    {
        Cell const* tile = find_tile(x, y);
        return tile == nullptr ? Cell{} : tile[offset(x, y)];
    }
    // The pixel's cell, made (as a default cell) when new.
    Cell& at(int x, int y) { return make_tile(x, y)[offset(x, y)]; }
    void clear()
    {
        tiles_.clear();
        last_key_ = no_tile;
        last_tile_ = nullptr;
    }
    bool empty() const { return tiles_.empty(); }

private:
    static constexpr std::uint64_t no_tile = ~std::uint64_t{0};

    static std::uint64_t tile_key(int x, int y)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(y >> 6)) << 32 | static_cast<std::uint32_t>(x >> 6);
    }
    static int offset(int x, int y) { return (y & (tile_side - 1)) * tile_side + (x & (tile_side - 1)); }

    Cell const* find_tile(int x, int y) const
    {
        std::uint64_t const key = tile_key(x, y);
        if (key == last_key_) {
            return last_tile_;
        }
        auto const found = tiles_.find(key);
        if (found == tiles_.end()) {
            return nullptr;
        }
        last_key_ = key;
        last_tile_ = found->second.get();
        return last_tile_;
    }
    Cell* make_tile(int x, int y)
    {
        std::uint64_t const key = tile_key(x, y);
        if (key == last_key_) {
            return last_tile_;
        }
        std::unique_ptr<Cell[]>& tile = tiles_[key];
        if (!tile) {
            tile = std::make_unique<Cell[]>(tile_side * tile_side); // value-initialised
        }
        last_key_ = key;
        last_tile_ = tile.get();
        return last_tile_;
    }

    std::unordered_map<std::uint64_t, std::unique_ptr<Cell[]>> tiles_;
    mutable std::uint64_t last_key_ = no_tile;
    mutable Cell* last_tile_ = nullptr;
};

// The coverage of mask-brush and clone strokes.
using StrokeCoveragePlane = StrokeTilePlane<float>;

// A pixel of a layer stroke: its accumulated alpha and, from its first
// write, its value before the stroke.
struct StrokePixelCell {
    float coverage = 0.0f;
    std::uint32_t original = 0;
    bool known = false;
};
using StrokePixelPlane = StrokeTilePlane<StrokePixelCell>;

} // namespace velmor::ui
