// Until the editor window exists, the program reports what it is and runs a
// quick self-check of the pixel core, so `make run` exercises what is built.
#include "core/blend_mode.h"
#include "core/pixel_buffer.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        velmor::PixelBuffer layer(256, 256, velmor::PixelFormat::rgba8());
        velmor::PixelBuffer snapshot = layer;
        layer.clear(255);
        auto const blended = velmor::composite_blended_rgb({200, 100, 50}, {20, 40, 60},
            velmor::BlendMode::multiply, 0.5f, 1.0f);
        std::printf("Velmor 0.20\n");
        std::printf("The editor window is not built yet; this build holds the document model and pixel operations.\n");
        std::printf("Self-check: copy-on-write %s, multiply at 50%% gives %d %d %d.\n",
            snapshot.const_bytes()[0] == 0 && layer.const_bytes()[0] == 255 ? "ok" : "FAILED",
            blended[0], blended[1], blended[2]);
        return 0;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "Velmor could not start: %s\n", error.what());
        return 1;
    }
}
