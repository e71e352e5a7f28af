#include "ui/main_window/files/import_note_translation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <vector>

namespace velmor::ui {

namespace {

// How a variable part shows: as the file wrote it (names, numbers), or as a
// kind the catalogue translates (effects, blend modes, adjustments).
enum class Part { as_written, kind };

struct NoteForm {
    char const* pattern; // the reader's sentence, its variable parts captured in order
    char const* text;    // the translatable sentence, %1 ... for the captures
    std::array<Part, 2> parts{Part::as_written, Part::as_written};
};

// A layer's name as the readers quote it.
#define NAME "(\u201c.*\u201d)"
#define EFFECT "(a drop shadow|an inner shadow|an outer glow|an inner glow|a gradient overlay|a stroke)"

NoteForm const note_forms[] = {
    {NAME " uses (Dissolve|Darker Color|Lighter Color|Hard Mix|Vivid Light|Linear Light), which is drawn as Normal",
        QT_TRANSLATE_NOOP("QObject", "%1 uses %2, which is drawn as Normal"),
        {Part::as_written, Part::kind}},
    {NAME " uses the unknown blend mode '(.*)', which is drawn as Normal",
        QT_TRANSLATE_NOOP("QObject", "%1 uses the unknown blend mode '%2', which is drawn as Normal")},
    {NAME " has a vector mask, which is kept but not drawn",
        QT_TRANSLATE_NOOP("QObject", "%1 has a vector mask, which is kept but not drawn")},
    {NAME " has a mask density or feather, which is kept but not drawn",
        QT_TRANSLATE_NOOP("QObject", "%1 has a mask density or feather, which is kept but not drawn")},
    {NAME " is an artboard; its background colour and its clipping are kept but not drawn",
        QT_TRANSLATE_NOOP("QObject", "%1 is an artboard; its background colour and its clipping are kept but not drawn")},
    {NAME " changes single colour ranges \\(Reds, Yellows and the others\\), which are kept but not drawn: only its "
              "master hue, saturation and lightness are applied",
        QT_TRANSLATE_NOOP("QObject", "%1 changes single colour ranges (Reds, Yellows and the others), which are kept but not drawn: only its master "
        "hue, saturation and lightness are applied")},
    {NAME " is a group with layer effects, which are kept but not drawn",
        QT_TRANSLATE_NOOP("QObject", "%1 is a group with layer effects, which are kept but not drawn")},
    {NAME " has a shape stroke, which is kept but drawn only as the pixels it was saved with, beneath the layers "
              "clipped to it",
        QT_TRANSLATE_NOOP("QObject", "%1 has a shape stroke, which is kept but drawn only as the pixels it was saved with, beneath the layers "
        "clipped to it")},
    {NAME ": its (.+) adjustment, a kind this program does not apply, is kept and saved back unchanged; the layers "
              "beneath it show without it",
        QT_TRANSLATE_NOOP("QObject", "%1: its %2 adjustment, a kind this program does not apply, is kept and saved back unchanged; the layers "
        "beneath it show without it"),
        {Part::as_written, Part::kind}},
    {NAME ": its (Solid Color|Gradient|Pattern) fill is kept and saved back unchanged; the layer shows the pixels "
              "it was saved with",
        QT_TRANSLATE_NOOP("QObject", "%1: its %2 fill is kept and saved back unchanged; the layer shows the pixels it was saved with"),
        {Part::as_written, Part::kind}},
    {NAME " blends with (.+) in RGB, after its CMYK colours are converted; the program that saved it blends the "
              "inks, so the colours where it blends may differ",
        QT_TRANSLATE_NOOP("QObject", "%1 blends with %2 in RGB, after its CMYK colours are converted; the program that saved it blends the inks, "
        "so the colours where it blends may differ"),
        {Part::as_written, Part::kind}},
    {NAME " has " EFFECT " filled with a gradient, which is drawn in one colour",
        QT_TRANSLATE_NOOP("QObject", "%1 has %2 filled with a gradient, which is drawn in one colour"),
        {Part::as_written, Part::kind}},
    {NAME " has " EFFECT " shaped by a contour, which is drawn with the straight Linear contour",
        QT_TRANSLATE_NOOP("QObject", "%1 has %2 shaped by a contour, which is drawn with the straight Linear contour"),
        {Part::as_written, Part::kind}},
    {NAME " has " EFFECT " filled with a noise gradient, whose random colours are this program's own, not those "
              "of the program that saved it",
        QT_TRANSLATE_NOOP("QObject", "%1 has %2 filled with a noise gradient, whose random colours are this program's own, not those of the "
        "program that saved it"),
        {Part::as_written, Part::kind}},
    {"Layer '(.*)' has a smart-object block that could not be read; its stored preview is shown and the block is "
         "saved back unchanged\\.",
        QT_TRANSLATE_NOOP("QObject", "Layer '%1' has a smart-object block that could not be read; its stored preview is shown and the block is "
        "saved back unchanged.")},
    {"(\\d+) linked-file records? of the document's '(.*)' block could not be read; smart objects using them show "
         "their stored previews, and the records are saved back unchanged\\.",
        QT_TRANSLATE_NOOP("QObject", "%1 linked-file record(s) of the document's '%2' block could not be read; smart objects using them show their "
        "stored previews, and the records are saved back unchanged.")},
    {"The document's linked-file block '(.*)' could not be read; it was kept unchanged and its smart objects show "
         "their stored previews\\.",
        QT_TRANSLATE_NOOP("QObject", "The document's linked-file block '%1' could not be read; it was kept unchanged and its smart objects show "
        "their stored previews.")},
    {"The document's smart-filter block '(.*)' could not be read; it was kept unchanged and its smart filters show "
         "their stored results\\.",
        QT_TRANSLATE_NOOP("QObject", "The document's smart-filter block '%1' could not be read; it was kept unchanged and its smart filters show "
        "their stored results.")},
    {"Imported (\\d+) smart object layers?; click a layer's smart-object badge to edit its embedded contents\\.",
        QT_TRANSLATE_NOOP("QObject", "Imported %1 smart object layer(s); click a layer's smart-object badge to edit its embedded contents.")},
    {"(\\d+) smart object layers? use warp, perspective, smart filters, or unsupported data; Photoshop's preview "
         "is shown \\(rasterize the layer to edit it in Velmor\\)\\.",
        QT_TRANSLATE_NOOP("QObject", "%1 smart object layer(s) use warp, perspective, smart filters, or unsupported data; Photoshop's preview is "
        "shown (rasterize the layer to edit it in Velmor).")},
    {"(\\d+) smart object layers? reference external files; the embedded preview is shown\\.",
        QT_TRANSLATE_NOOP("QObject", "%1 smart object layer(s) reference external files; the embedded preview is shown.")},
    {"(\\d+) smart object layers? reference missing source data and were imported as regular layers\\.",
        QT_TRANSLATE_NOOP("QObject", "%1 smart object layer(s) reference missing source data and were imported as regular layers.")},
    {"Layer '(.*)' adjusts the black ink on its own; its levels or curves for the other inks now apply to red, "
         "green and blue, and the black ink's were left out\\.",
        QT_TRANSLATE_NOOP("QObject", "Layer '%1' adjusts the black ink on its own; its levels or curves for the other inks now apply to red, green "
        "and blue, and the black ink's were left out.")},
    {"Layer '(.*)' uses a channel compression this program cannot decode; its pixels were left empty\\.",
        QT_TRANSLATE_NOOP("QObject", "Layer '%1' uses a channel compression this program cannot decode; its pixels were left empty.")},
    {"The layer effects block \"(.*)\" of layer \"(.*)\" could not be read; it is kept unchanged\\.",
        QT_TRANSLATE_NOOP("QObject", "The layer effects block \"%1\" of layer \"%2\" could not be read; it is kept unchanged.")},
    {"Ignored (\\d+) damaged image resources?; the other resources were kept\\.",
        QT_TRANSLATE_NOOP("QObject", "Ignored %1 damaged image resource(s); the other resources were kept.")},
    {"The document's pattern block '(.*)' could not be read \\((.*)\\); it was kept unchanged\\.",
        QT_TRANSLATE_NOOP("QObject", "The document's pattern block '%1' could not be read (%2); it was kept unchanged.")},
    {"Converted CMYK colors to RGB using the document's embedded color profile\\.",
        QT_TRANSLATE_NOOP("QObject", "Converted CMYK colors to RGB using the document's embedded color profile.")},
    {"Converted CMYK colors to RGB using the document's embedded color profile '(.*)'\\.",
        QT_TRANSLATE_NOOP("QObject", "Converted CMYK colors to RGB using the document's embedded color profile '%1'.")},
    {"The document's embedded CMYK color profile could not be used; colors were converted with a basic "
         "CMYK-to-RGB formula\\.",
        QT_TRANSLATE_NOOP("QObject", "The document's embedded CMYK color profile could not be used; colors were converted with a basic CMYK-to-RGB "
        "formula.")},
    {"The document's stored composite image could not be read; the layers were opened\\.",
        QT_TRANSLATE_NOOP("QObject", "The document's stored composite image could not be read; the layers were opened.")},
    {"Imported the first frame only \\((\\d+) frames in the file\\); animation import is not supported yet",
        QT_TRANSLATE_NOOP("QObject", "Imported the first frame only (%1 frames in the file); animation import is not supported yet")},
    {"Unsupported blend modes were replaced with Normal on: (.*)",
        QT_TRANSLATE_NOOP("QObject", "Unsupported blend modes were replaced with Normal on: %1")},
    {"Skipped (\\d+) tilemap layers \\(not supported\\)",
        QT_TRANSLATE_NOOP("QObject", "Skipped %1 tilemap layers (not supported)")},
    {"The TGA alpha channel was uniformly zero and was treated as opaque",
        QT_TRANSLATE_NOOP("QObject", "The TGA alpha channel was uniformly zero and was treated as opaque")},
    {"Extra-halfbrite \\(EHB\\) palette expanded to 64 colors",
        QT_TRANSLATE_NOOP("QObject", "Extra-halfbrite (EHB) palette expanded to 64 colors")},
    {"Skipped (\\d+) PNG-compressed icon entries \\(no PNG decoder\\)",
        QT_TRANSLATE_NOOP("QObject", "Skipped %1 PNG-compressed icon entries (no PNG decoder)")},
    {"Skipped (\\d+) damaged icon entries",
        QT_TRANSLATE_NOOP("QObject", "Skipped %1 damaged icon entries")},
    {"Each icon size imported as its own layer; only the largest is visible",
        QT_TRANSLATE_NOOP("QObject", "Each icon size imported as its own layer; only the largest is visible")},
};

#undef EFFECT
#undef NAME

// The kinds a note names, marked for the catalogue: the effects with their
// article, since Japanese names them without one.
[[maybe_unused]] char const* const note_kinds[] = {
    QT_TRANSLATE_NOOP("QObject", "a drop shadow"),
    QT_TRANSLATE_NOOP("QObject", "an inner shadow"),
    QT_TRANSLATE_NOOP("QObject", "an outer glow"),
    QT_TRANSLATE_NOOP("QObject", "an inner glow"),
    QT_TRANSLATE_NOOP("QObject", "a gradient overlay"),
    QT_TRANSLATE_NOOP("QObject", "a stroke"),
    QT_TRANSLATE_NOOP("QObject", "Dissolve"),
    QT_TRANSLATE_NOOP("QObject", "Darker Color"),
    QT_TRANSLATE_NOOP("QObject", "Lighter Color"),
    QT_TRANSLATE_NOOP("QObject", "Hard Mix"),
    QT_TRANSLATE_NOOP("QObject", "Vivid Light"),
    QT_TRANSLATE_NOOP("QObject", "Linear Light"),
    QT_TRANSLATE_NOOP("QObject", "Exposure"),
    QT_TRANSLATE_NOOP("QObject", "Vibrance"),
    QT_TRANSLATE_NOOP("QObject", "Black & White"),
    QT_TRANSLATE_NOOP("QObject", "Photo Filter"),
    QT_TRANSLATE_NOOP("QObject", "Channel Mixer"),
    QT_TRANSLATE_NOOP("QObject", "Color Lookup"),
    QT_TRANSLATE_NOOP("QObject", "Gradient Map"),
    QT_TRANSLATE_NOOP("QObject", "Selective Color"),
    QT_TRANSLATE_NOOP("QObject", "Solid Color"),
    QT_TRANSLATE_NOOP("QObject", "Pattern"),
};

struct CompiledForm {
    QRegularExpression expression;
    NoteForm const* form;
};

std::vector<CompiledForm> const& compiled_forms()
{
    static std::vector<CompiledForm> const compiled = [] {
        std::vector<CompiledForm> forms;
        for (NoteForm const& form : note_forms) {
            forms.push_back({QRegularExpression(
                                 QStringLiteral("^%1$").arg(QString::fromUtf8(form.pattern))),
                &form});
        }
        return forms;
    }();
    return compiled;
}

QString translated(char const* source)
{
    return QCoreApplication::translate("QObject", source);
}

} // namespace

QString translated_import_note(QString const& note)
{
    for (CompiledForm const& compiled : compiled_forms()) {
        QRegularExpressionMatch const match = compiled.expression.match(note);
        if (!match.hasMatch()) {
            continue;
        }
        NoteForm const& form = *compiled.form;
        QString text = translated(form.text);
        if (text == QLatin1String(form.text)) {
            return note; // not translated: the reader's own words read best
        }
        QStringList parts;
        for (int i = 1; i <= match.lastCapturedIndex() && i <= static_cast<int>(form.parts.size()); ++i) {
            QString const part = match.captured(i);
            parts << (form.parts[static_cast<std::size_t>(i - 1)] == Part::kind ? translated(part.toUtf8().constData())
                                                                               : part);
        }
        // One pass over the sentence, so a "%2" in a layer's name stays text.
        switch (parts.size()) {
        case 0: return text;
        case 1: return text.arg(parts[0]);
        default: return text.arg(parts[0], parts[1]);
        }
    }
    return note;
}

} // namespace velmor::ui
