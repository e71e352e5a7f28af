#pragma once

namespace velmor {

// A layer's smart filters with their shared mask and settings. The filter
// engine owns what it holds and how it renders; the document model only keeps
// one immutable stack per layer behind a shared pointer, so copies of a layer
// (undo snapshots, render workers) share it instead of duplicating it.
struct SmartFilterStack {
};

} // namespace velmor
