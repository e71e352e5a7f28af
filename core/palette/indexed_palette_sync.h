#pragma once

namespace velmor {

class Document;

// Copies the palette-editing colours into the document's indexed palette,
// replacing any previous one, with 2 bits per index for up to 4 colours, 4 for
// up to 16 and 8 beyond. An 8-bit index addresses 256 colours, so only the
// first 256 are kept. The previous palette's transparent index is kept when
// the new palette still holds that entry. Nothing changes without
// palette-editing colours.
void sync_document_indexed_palette(Document& document);

} // namespace velmor
