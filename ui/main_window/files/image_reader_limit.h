#pragma once

namespace velmor::ui {

// The toolkit refuses to decode images above 128 MB by default, which turns
// away an ordinary 6000 by 6000 photo. Raises the limit to 4096 MB, or to a
// quarter of the machine's memory when that is less (never below the
// toolkit's default), so a hostile header still cannot ask for more than the
// machine can give. Call once at start-up, before any image is read; the
// limit in force, in megabytes, is returned.
int raise_image_reader_allocation_limit();

} // namespace velmor::ui
