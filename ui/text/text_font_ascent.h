#pragma once

// How far above the baseline a face's glyphs reach, as a share of its em:
// the typographic ascender of the face's OS/2 table (or, for a face loaded
// from a file without one, of the same face's installed OpenType file), else
// the font metrics.
// Measured once per face (families, style name, weight, italic) for the
// whole process; one mutex guards the cache.

#include <QFont>
#include <QString>

namespace velmor::ui {

// "Helvetica##400r": families joined with "|", "#", style name, "#",
// weight, "i" for italic or oblique, else "r".
QString font_ascent_ratio_key(QFont const& font);

// sTypoAscender / units per em when the table holds a positive one and the
// ratio is in (0, 2]; otherwise ascent / em from the metrics within 0.5..1.2.
// A Type 1 face whose family and style are installed as TrueType or CFF
// OpenType too takes that file's table.
double font_ascent_ratio(QFont const& font);

} // namespace velmor::ui
