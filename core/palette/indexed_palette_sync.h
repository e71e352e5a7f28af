#pragma once

namespace velmor {

class Document;

// Copies the palette-editing colours into the document's indexed palette,
// replacing any previous one, with 2 bits per index for up to 4 colours, 4 for
// up to 16 and 8 beyond (unchanged colours keep the depth they had). An
// 8-bit index addresses 256 colours, so only the first 256 are kept. From
// the previous palette stay: its transparent index while the new palette
// still holds that entry, each entry's alpha while its colour stays in its
// place, and the indices files gave the layers. Nothing changes without
// palette-editing colours.
void sync_document_indexed_palette(Document& document);

} // namespace velmor
