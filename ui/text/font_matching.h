#pragma once

// Font names of text layers turned into fonts of the installed database.
// Names come from the font picker, from Photoshop documents (often a family
// with a style suffix, or the placeholder "PSD Text") and from other
// machines, so they are matched ignoring case, then by a key that drops
// spaces and punctuation, then as family plus style. Names are compared
// without the database's " [foundry]" brackets. GUI thread only: the
// installed families are read once and read again after the database
// changes.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <optional>

namespace velmor::ui {

// An installed family and one of its style names, both as the database
// spells them.
struct FontFamilyStyleMatch {
    QString family;
    QString style;
};

// The family of the application-wide default font as the font system
// resolved it (the toolkit names an alias such as "Sans Serif" otherwise).
QString application_font_family();

// The database's families for any writing system, in its order, without
// foundry brackets and each once.
QStringList installed_font_families();

// Case-folded, keeping only ASCII letters and digits and non-ASCII letters
// and numbers: "DejaVu Sans" and "dejavu-sans" share a key.
QString font_family_match_key(QString const& name);

// The installed family equal to the trimmed name ignoring case, else the
// first one with the same non-empty match key.
std::optional<QString> find_installed_font_family(QString const& name);

// "Family-Style" or "Family Style" where Family is installed and Style is
// one of its styles; the longest such family wins.
std::optional<FontFamilyStyleMatch> split_font_family_and_style(QString const& name);

// The trimmed name; the application family when it is empty; the installed
// spelling when the name is found.
QString resolve_font_family(QString const& name);

// The families to set on a run's font: the resolved family, or for the
// Arabic face "Noto Naskh Arabic" a Latin companion before it.
QStringList text_family_list(QString const& family);

// The rendering settings of an anti-alias mode (0..16): below 1 no
// antialiasing with full hinting; above, antialiasing with the mode's
// hinting.
void apply_text_anti_alias_mode(QFont& font, int anti_alias);

// A run's font: its families, a pixel size held within 1..16384, bold (700)
// or regular (400), italic, and the mode's rendering settings; a name that
// is a family plus style selects that face.
QFont make_text_run_font(QString const& family, int pixel_size, bool bold, bool italic, int anti_alias);

// The family to store for a run: the format's own family property, the
// Arabic face of a companion list, the font's family, the fallback, the
// application family, the first of these that is not empty.
QString text_format_family(QTextCharFormat const& format, QString const& fallback_family);
QString text_font_family(QFont const& font);

// The font that preselects the font chooser for a stored name.
QFont font_for_stored_family(QString const& name);

// A name is missing unless it is empty, "PSD Text", installed, or an
// installed family with one of its styles.
bool font_family_is_missing(QString const& name);
// Appends the trimmed name when it is missing and not yet listed (ignoring
// case, or by match key).
void append_missing_font_family(QStringList& missing, QString const& name);
// The base family and every run's family that are missing, in order of
// first appearance.
QStringList missing_text_layer_fonts(QString const& base_family, QString const& runs);

} // namespace velmor::ui
