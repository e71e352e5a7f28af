// Until the editor window exists, the program reports what it is and runs a
// quick self-check of the pixel core and the compositor, so `make run`
// exercises what is built.
#include "core/pixels/blend_mode.h"
#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"
#include "render/flatten_rgba8.h"

#include <QtPlugin>

#include <cstdio>
#include <exception>

// The toolkit's image reader decodes HEIF through our static libheif plugin.
Q_IMPORT_PLUGIN(VelmorHeifPlugin)

namespace {

// A red square with a hard blue drop shadow, flattened: the pixel right of
// the square shows the shadow, the square itself stays red.
bool compositor_draws_a_shadow()
{
    velmor::Document document(4, 1, velmor::PixelFormat::rgba8());
    velmor::PixelBuffer pixels(2, 1, velmor::PixelFormat::rgba8());
    for (int x = 0; x < 2; ++x) {
        std::uint8_t* p = pixels.pixel(x, 0);
        p[0] = 255;
        p[1] = p[2] = 0;
        p[3] = 255;
    }
    velmor::Layer layer(1, "square", pixels);
    velmor::DropShadowEffect shadow;
    shadow.blend_mode = velmor::BlendMode::normal;
    shadow.color = {0, 0, 255};
    shadow.opacity = 1.0f;
    shadow.angle = 180.0f;
    shadow.distance = 1.0f;
    shadow.size = 0.0f;
    layer.layer_style().drop_shadows = {shadow};
    document.add_layer(layer);
    velmor::PixelBuffer const flat = velmor::flatten_document_rgba8(document);
    std::uint8_t const* square = flat.pixel(0, 0);
    std::uint8_t const* cast = flat.pixel(2, 0);
    return square[0] == 255 && square[2] == 0 && cast[0] == 0 && cast[2] == 255 && cast[3] == 255;
}

} // namespace

int main()
{
    try {
        velmor::PixelBuffer layer(256, 256, velmor::PixelFormat::rgba8());
        velmor::PixelBuffer snapshot = layer;
        layer.clear(255);
        auto const blended = velmor::composite_blended_rgb({200, 100, 50}, {20, 40, 60},
            velmor::BlendMode::multiply, 0.5f, 1.0f);
        std::printf("Velmor 0.20\n");
        std::printf("The editor window is not built yet; this build holds the document model, pixel operations "
                    "and the compositor.\n");
        std::printf("Self-check: copy-on-write %s, multiply at 50%% gives %d %d %d, layer styles %s.\n",
            snapshot.const_bytes()[0] == 0 && layer.const_bytes()[0] == 255 ? "ok" : "FAILED",
            blended[0], blended[1], blended[2], compositor_draws_a_shadow() ? "ok" : "FAILED");
        return 0;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "Velmor could not start: %s\n", error.what());
        return 1;
    }
}
