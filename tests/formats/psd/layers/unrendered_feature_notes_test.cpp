/*
 * Checks the notes that tell a user which features of an opened file are kept but not drawn, or
 * drawn differently. Most of the tests open fixture files with a warnings list attached and search
 * it for exact sentences or for telltale phrases. Where no fixture fits, a layer record is filled
 * by hand and passed to unrendered_feature_notes, and the same case is then written to a file and
 * opened again. The wording is part of what is tested, so a changed sentence in the program needs
 * the same change here.
 */
#include "formats/psd/document_io.h"
#include "formats/psd/layers/unrendered_feature_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::psd;

namespace {

std::vector<std::string> open_notes_of(const std::string& name)
{
    std::vector<std::string> warnings;
    ReadOptions options;
    // The reading fills this list through the pointer, so the list must outlive the call. The
    // document itself is not needed and is dropped.
    options.warnings = &warnings;
    DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name, options);
    return warnings;
}

// Compares whole sentences, so a note with the right start but a different ending does not count.
bool note_given(const std::vector<std::string>& notes, const std::string& text)
{
    return std::find(notes.begin(), notes.end(), text) != notes.end();
}

} // namespace

// What a file asks for and the canvas does not draw is told when it opens,
// layer by layer, so that no picture is silently wrong.
TEST(PsdUnrenderedFeatureNotes, OpeningTellsWhatIsKeptButNotDrawn)
{
    struct Case {
        const char* file;
        const char* note;
    };
    // A file may appear more than once: layer_params.psd has two notes for one layer and another
    // for a second layer, and each is looked for separately.
    const Case cases[] = {
        {"blend-modes/linear-light.psd", "\u201c" "Ellipse 1" "\u201d uses Linear Light, which is drawn as Normal"},
        {"blend-modes/dissolve.psd", "\u201c" "Ellipse 3" "\u201d uses Dissolve, which is drawn as Normal"},
        {"adjustments/adjustment_nested_composition_1.psd",
         "\u201c" "Group 5" "\u201d uses Hard Mix, which is drawn as Normal"},
        {"vector-mask2.psd", "\u201c" "Masked Rectangle 1" "\u201d has a vector mask, which is kept but not drawn"},
        {"passthrough_vector_mask.psd", "\u201c" "Group 1" "\u201d has a vector mask, which is kept but not drawn"},
        {"layer_mask_data.psd", "\u201c" "2" "\u201d has a mask density or feather, which is kept but not drawn"},
        {"artboard-bgcolor.psd", "\u201c" "Artboard 2" "\u201d is an artboard; its background colour and its clipping "
                                 "are kept but not drawn"},
        {"adjustments/exposure_rgb.psd", "\u201c" "Exposure 2" "\u201d: its Exposure adjustment, a kind this program does "
                                         "not apply, is kept and saved back unchanged; the layers beneath it show "
                                         "without it"},
        {"adjustments/brightnesscontrast_legacy_rgb.psd",
         "\u201c" "Brightness/Contrast 1" "\u201d: its Brightness/Contrast adjustment, a kind this program does not "
         "apply, is kept and saved back unchanged; the layers beneath it show without it"},
        {"adjustments/huesaturation_saturation_rgb.psd",
         "\u201c" "Hue/Saturation 3" "\u201d changes single colour ranges (Reds, Yellows and the others), which are "
         "kept but not drawn: only its master hue, saturation and lightness are applied"},
        {"fill_adjustments.psd", "\u201c" "Rectangle 1" "\u201d: its Solid Color fill is kept and saved back unchanged; "
                                 "the layer shows the pixels it was saved with"},
        {"effects/stroke-composite.psd", "\u201c" "Plain" "\u201d has a shape stroke, which is kept but drawn only as "
                                         "the pixels it was saved with, beneath the layers clipped to it"},
        {"layer_params.psd", "\u201c" "\u0424\u0438\u0433\u0443\u0440\u0430 1" "\u201d has an outer glow filled with a "
                             "gradient, which is drawn in one colour"},
        {"layer_params.psd", "\u201c" "\u0424\u0438\u0433\u0443\u0440\u0430 1" "\u201d has an outer glow shaped by a "
                             "contour, which is drawn with the straight Linear contour"},
        {"layer_params.psd", "\u201c" "Test caption" "\u201d has a drop shadow shaped by a contour, which is drawn "
                             "with the straight Linear contour"},
        {"effect-stroke-gradient.psd", "\u201c" "Text 2" "\u201d has a stroke filled with a noise gradient, whose "
                                       "random colours are this program's own, not those of the program that saved "
                                       "it"},
    };
    for (const Case& c : cases) {
        // Adds the file name to a failure message, since the check in the loop is the same line
        // for all cases.
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(note_given(open_notes_of(c.file), c.note));
    }
}

// No fixture has a group whose effects are shown: a group's opening record
// (section types 1 and 2) with effects on is named; with the effects
// switched off, or on a pixel layer, it is not.
TEST(PsdUnrenderedFeatureNotes, AGroupWithShownEffectsIsNamed)
{
    const std::string note = "\u201c" "Folder" "\u201d is a group with layer effects, which are kept but not drawn";
    for (std::uint32_t section : {1u, 2u}) {
        LayerRecord group;
        group.name = "Folder";
        group.section_divider_type = section;
        group.layer_style.drop_shadows = {DropShadowEffect{}};
        EXPECT_TRUE(note_given(unrendered_feature_notes(group), note)) << section;
        // The shadow stays in the style and only the switch for the whole style changes, so the
        // missing note must come from the switch.
        group.layer_style.show_effects = false;
        EXPECT_FALSE(note_given(unrendered_feature_notes(group), note)) << section;
    }
    // The section type is left at its default, which makes this an ordinary layer with the same
    // name and effects as the group above.
    LayerRecord pixels;
    pixels.name = "Folder";
    pixels.layer_style.drop_shadows = {DropShadowEffect{}};
    EXPECT_FALSE(note_given(unrendered_feature_notes(pixels), note));

    // The same told when such a group is opened from a file, where the
    // style comes from the group record's effects block.
    for (bool shown : {true, false}) {
        Document document(8, 8, PixelFormat::rgba8());
        Layer folder(document.allocate_layer_id(), "Folder", LayerKind::group);
        folder.add_child(Layer(document.allocate_layer_id(), "Inside", PixelBuffer(8, 8, PixelFormat::rgba8())));
        // The style has to be complete before the folder is moved into the document below.
        folder.layer_style().drop_shadows = {DropShadowEffect{}};
        folder.layer_style().show_effects = shown;
        document.add_layer(std::move(folder));
        std::vector<std::string> warnings;
        ReadOptions options;
        options.warnings = &warnings;
        DocumentIo::read(DocumentIo::write_layered_rgb8(document, WriteOptions{}), options);
        // Covers both directions: the note must be there when the effects are shown and absent
        // when they are switched off.
        EXPECT_EQ(note_given(warnings, note), shown) << "effects shown: " << shown;
    }
}

// Shape layers store their drawn pixels beside the vector mask that made
// them, and the 22 modes are drawn: neither is reported.
TEST(PsdUnrenderedFeatureNotes, DrawnFilesOpenWithoutNotes)
{
    for (const char* file : {"effects/double-stroke-effects.psd", "blend-modes/color-dodge.psd", "layer_effects.psd",
                             "adjustments/levels_rgb.psd", "layer_comps.psd", "effects/shape-fx2.psd"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> notes = open_notes_of(file);
        // Looks for phrases from the notes instead of whole sentences, so it catches them for
        // whatever layer they name. Warnings with other wording do not fail the test.
        EXPECT_FALSE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
            return note.find("not drawn") != std::string::npos || note.find("drawn as Normal") != std::string::npos
                || note.find("drawn only as") != std::string::npos || note.find("drawn in one colour") != std::string::npos
                || note.find("drawn with the straight") != std::string::npos
                || note.find("noise gradient") != std::string::npos;
        }));
    }
}

// A CMYK file's layers are converted to RGB as it opens and blend there, while
// the saving program blends the inks: a layer that blends with a mode other
// than Normal is named, once, and Normal layers and RGB files are not.
TEST(PsdUnrenderedFeatureNotes, CmykLayersThatBlendInRgbAreNamed)
{
    const std::string multiply = "\u201c" "rubber_duck_PNG1" "\u201d blends with Multiply in RGB, after its CMYK "
                                 "colours are converted; the program that saved it blends the inks, so the colours "
                                 "where it blends may differ";
    const std::vector<std::string> cmyk = open_notes_of("blend-modes/cmyk-blend-modes.psd");
    // Counts instead of searching, because a note given twice for the layer would be a failure
    // too.
    EXPECT_EQ(std::count(cmyk.begin(), cmyk.end(), multiply), 1);
    EXPECT_FALSE(std::any_of(cmyk.begin(), cmyk.end(), [](const std::string& note) {
        // Linear Light is drawn as Normal, so a note about blending it in RGB would contradict the
        // one it already gets.
        return note.find("Linear Light in RGB") != std::string::npos;
    })) << "a mode drawn as Normal has its own note";
    // One file for each reason to stay silent: a blend mode in a file that is not CMYK, and a CMYK
    // file whose layers are Normal.
    for (const char* file : {"blend-modes/multiply.psd", "colormodes/4x4_8bit_cmyk.psd"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> notes = open_notes_of(file);
        EXPECT_FALSE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
            // This part of the sentence comes after the mode's name, so the search finds the note
            // for whichever mode it mentions.
            return note.find("in RGB, after its CMYK colours") != std::string::npos;
        }));
    }
}
