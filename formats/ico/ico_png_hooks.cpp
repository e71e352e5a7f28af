#include "formats/ico/ico_document_io.h"

#include <atomic>

namespace velmor::ico {

namespace {
// Atomic so that a re-install on the GUI thread never tears a pointer a
// worker thread is reading.
std::atomic<PngDecoder> decoder_hook{nullptr};
std::atomic<PngEncoder> encoder_hook{nullptr};
} // namespace

void set_png_codec(PngDecoder decode, PngEncoder encode)
{
    decoder_hook.store(decode);
    encoder_hook.store(encode);
}

PngDecoder png_decoder() { return decoder_hook.load(); }
PngEncoder png_encoder() { return encoder_hook.load(); }

} // namespace velmor::ico
