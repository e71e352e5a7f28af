#pragma once

#include "core/model/document.h"

#include <cstdint>

namespace velmor {

// A cheap 64-bit number that changes whenever the rendered picture of the
// document may have changed: its identity (address), its size, every layer's
// render revision and visibility down the tree with the count of each list,
// and the palette revision in palette mode. No pixel is read, so a view can
// poll it a few times a second. 0 for no document.
std::uint64_t document_change_probe(Document const* document);

// The same number without the identity: a copy gives what its original
// gives until one of them changes what it renders, so a picture made of one
// state can be checked against a later copy (undo keeps copies).
std::uint64_t document_picture_probe(Document const& document);

} // namespace velmor
