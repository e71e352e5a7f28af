#pragma once

#include <QFontDatabase>
#include <QList>
#include <QString>

class QFont;

namespace velmor::ui {

// The writing systems the picker shows first, in this order; a family's other
// systems follow in the font database's order.
QList<QFontDatabase::WritingSystem> const& preferred_writing_system_order();

// A family's writing systems in display order.
QList<QFontDatabase::WritingSystem> writing_systems_in_display_order(QList<QFontDatabase::WritingSystem> const& supported);

// Our own sample for the scripts the toolkit's samples show poorly, else the
// toolkit's sample text for the system.
QString writing_system_sample(QFontDatabase::WritingSystem system);

// "The quick brown fox..." in the user's language.
QString latin_font_sample();

// The sample's white space, and every other character the font itself draws
// (surrogates are dropped: a lone half is no character).
QString drawable_sample_characters(QString const& sample, QFont const& font);

qsizetype non_space_character_count(QString const& text);

// "ABCDEFGH abcdefgh 123" as far as the font draws it when more than five of
// its characters survive; else the toolkit's symbol sample when at least three
// survive; else empty.
QString symbol_font_sample(QFont const& font);

} // namespace velmor::ui
