// The gradient tool's stored stops ("tools/gradientStops") as the settings
// file holds them, which the user or another program may have edited.
//
// The window layer is not part of the fuzz build; the stops codec needs only
// QtCore's JSON and the core's stop normalizing, so its source is compiled in.
#include "ui/main_window/tools/gradient_stops_json.cpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    std::optional<std::vector<velmor::GradientStop>> const stops = velmor::ui::gradient_stops_from_json(bytes);
    if (!stops.has_value()) {
        return 0;
    }
    // Whatever the file held: at least two stops, in range and in order, and
    // written back they read as the same list.
    if (stops->size() < 2) {
        std::abort();
    }
    for (std::size_t i = 0; i < stops->size(); ++i) {
        float const location = (*stops)[i].location;
        if (!(location >= 0.0f && location <= 1.0f) || (i > 0 && location < (*stops)[i - 1].location)) {
            std::abort();
        }
    }
    if (velmor::ui::gradient_stops_from_json(velmor::ui::gradient_stops_to_json(*stops)) != stops) {
        std::abort();
    }
    return 0;
}
