/*
 * Checks that descriptors, the keyed and nested value trees of PSD files, survive reading and
 * writing, and that bad input or bad models are refused with an exact message. Expected bytes are
 * spelled out with DescriptorBytes, so reader and writer are each held to a fixed layout and not
 * just to one another. Most round trips go through read_all, which also demands that no byte is
 * left over, and then written. Byte equality depends on details the model carries beside the
 * values: key order, short or long id form, and the global and alias marks. The last tests cover
 * writers that emit items straight to a stream without building a model.
 */
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/descriptors/descriptor_items.h"
#include "formats/psd/type/type_layer_types.h"

#include "tests/formats/psd/support/descriptor_bytes.h"
#include "tests/formats/psd/support/fixture_blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmor::psd;
using velmor::psd::test::DescriptorBytes;

namespace {

// Bytes left after the object fail the running test, so a value read too short is noticed even
// when its fields look right.
DescriptorObject read_all(std::vector<std::uint8_t> const& bytes)
{
    BigEndianReader reader(bytes);
    DescriptorObject object = read_descriptor(reader);
    EXPECT_EQ(reader.remaining(), 0u);
    return object;
}

std::vector<std::uint8_t> written(DescriptorObject const& object)
{
    BigEndianWriter writer;
    write_descriptor(writer, object);
    return writer.bytes();
}

// Turns a refusal into its message, so that tables can compare text. The fixed phrase stands for a
// successful read, and other exception types are not caught.
std::string read_error(std::vector<std::uint8_t> const& bytes)
{
    try {
        BigEndianReader reader(bytes);
        read_descriptor(reader);
    } catch (std::runtime_error const& error) {
        return error.what();
    }
    return "no error";
}

// One item of every value type, with short and long ids, every reference
// form, nested objects, GlbO and alis variants.
std::vector<std::uint8_t> every_kind_descriptor()
{
    DescriptorBytes b;
    // The count of 15 must match the items below, with "last" as the fifteenth. An item added here
    // needs a higher count, and the key_order size checked in the first test changes with it.
    b.ustr("Class").long_id("null").u32(15);
    b.id("bool").chars("bool").u8(1);
    // The reader takes these four bytes as a signed number, so 0xFFFFFFFE must come out as -2.
    b.long_id("aLongKey").chars("long").u32(0xFFFFFFFE);
    // High half 1 and low half 2 make 4294967298. The two halves differ so that the test can tell
    // the full value from the low 32 bits, which the model keeps in long_value too.
    b.id("comp").chars("comp").u64(0x0000000100000002ull);
    b.id("doub").chars("doub").f64(-2.5);
    b.id("untf").chars("UntF").chars("#Pxl").f64(12.0);
    // The units are a letter, a surrogate pair and the closing zero. The pair must become one
    // four-byte UTF-8 character and the zero must vanish from the text.
    b.id("TEXT").chars("TEXT").units({'H', 0xD83D, 0xDE00, 0});
    b.id("enum").chars("enum").long_id("BlnM").long_id("multiply");
    b.id("type").chars("type").ustr("Name").id("Clss");
    b.id("objc").chars("GlbO").object("RGBC", 1).id("Rd  ").chars("doub").f64(255.0);
    // Three elements of different types: a number, an object without items and an empty list. The
    // two empty ones check that a zero count ends an element without taking bytes from what
    // follows.
    b.id("list").chars("VlLs").u32(3).chars("long").u32(7).chars("Objc").object("Pnt ", 0).chars("VlLs").u32(0);
    b.id("raw ").chars("alis").u32(3).u8(1).u8(2).u8(3);
    b.id("unfl").chars("UnFl").chars("#Ang").u32(2).f64(1.0).f64(2.0);
    // An ObAr value has a number in front of its object. The model keeps that 9 in long_value, and
    // without it the bytes could not be written back.
    b.id("obar").chars("ObAr").u32(9).object("Dcmn", 0);
    // Seven references follow, one per form, and what comes after the class id depends on the
    // form: a key, nothing, an enum type and value, a number or a name. A form read with the wrong
    // length would shift all later ones.
    b.id("ref ").chars("obj ").u32(7);
    b.chars("prop").ustr("").id("Lyr ").long_id("property");
    b.chars("Clss").ustr("").id("Dcmn");
    b.chars("Enmr").ustr("").id("Lyr ").id("Ordn").long_id("Trgt");
    b.chars("rele").ustr("").id("Lyr ").u32(4);
    b.chars("Idnt").ustr("").id("Lyr ").u32(5);
    b.chars("indx").ustr("").id("Lyr ").u32(6);
    b.chars("name").ustr("").id("Lyr ").ustr("Layer 1");
    b.id("last").chars("bool").u8(0);
    return b.bytes();
}

} // namespace

TEST(Descriptor, EveryValueKindReadsIntoTheModelAndWritesBackByteForByte)
{
    auto const bytes = every_kind_descriptor();
    DescriptorObject const d = read_all(bytes);

    EXPECT_EQ(d.class_name, "Class");
    EXPECT_EQ(d.class_id, "null");
    EXPECT_TRUE(d.class_id_long);
    ASSERT_EQ(d.key_order.size(), 15u);
    // The flag beside the key tells how the id was stored. It has to be kept, since the text alone
    // does not say whether a four-letter id had a length in front.
    EXPECT_EQ(d.key_order[1], (DescriptorKey{"aLongKey", true}));
    EXPECT_EQ(d.key_order[0], (DescriptorKey{"bool", false}));

    EXPECT_EQ(descriptor_value(d, "aLongKey")->long_value, -2);
    DescriptorValue const& comp = *descriptor_value(d, "comp");
    EXPECT_EQ(comp.comp_value, 4294967298ll);
    EXPECT_EQ(comp.long_value, 2);
    EXPECT_EQ(descriptor_value(d, "untf")->unit, "#Pxl");
    EXPECT_EQ(descriptor_value(d, "TEXT")->text, "H\xF0\x9F\x98\x80");
    DescriptorValue const& e = *descriptor_value(d, "enum");
    EXPECT_EQ(e.enum_type, "BlnM");
    EXPECT_EQ(e.enum_value, "multiply");
    EXPECT_TRUE(e.enum_type_long_id);
    DescriptorValue const& cls = *descriptor_value(d, "type");
    EXPECT_EQ(cls.kind, DescriptorValueKind::Class);
    // A class value has no fields of its own: its name goes into enum_type, and its id into both
    // enum_value and text.
    EXPECT_EQ(cls.enum_type, "Name");
    EXPECT_EQ(cls.enum_value, "Clss");
    EXPECT_EQ(cls.text, "Clss");
    DescriptorValue const& obj = *descriptor_value(d, "objc");
    EXPECT_TRUE(obj.global);
    EXPECT_EQ(descriptor_number(*obj.object, "Rd  ", 0), 255.0);
    DescriptorValue const& list = *descriptor_value(d, "list");
    ASSERT_EQ(list.list.size(), 3u);
    EXPECT_EQ(list.list[1].object->class_id, "Pnt ");
    EXPECT_TRUE(descriptor_value(d, "raw ")->alias);
    EXPECT_EQ(descriptor_value(d, "raw ")->raw, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(descriptor_value(d, "unfl")->unit_floats, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(descriptor_value(d, "obar")->long_value, 9);
    EXPECT_EQ(descriptor_value(d, "obar")->object->class_id, "Dcmn");
    auto const& refs = descriptor_value(d, "ref ")->references;
    ASSERT_EQ(refs.size(), 7u);
    EXPECT_EQ(refs[0].key, "property");
    EXPECT_TRUE(refs[0].key_long);
    EXPECT_EQ(refs[2].enum_value, "Trgt");
    EXPECT_TRUE(refs[2].enum_value_long);
    EXPECT_EQ(refs[5].index, 6u);
    EXPECT_EQ(refs[6].name, "Layer 1");

    // The strongest check of the test: a detail lost in the model, even one with no expectation
    // above, changes these bytes if the writer needs it.
    EXPECT_EQ(written(d), bytes);
}

TEST(Descriptor, EveryDescriptorInTheFixturesWritesBackByteForByte)
{
    // Effects blocks carry an effects version, then the descriptor version
    // 16; the fill, stroke and artboard blocks only the descriptor version.
    auto const blocks = test::fixture_blocks({"lfx2", "lmfx", "lfxs", "SoCo", "GdFl", "PtFl", "vstk", "artb"});
    // Without a lower bound an empty fixture set would skip the loop and pass.
    ASSERT_GT(blocks.size(), 30u);
    int checked = 0;
    for (auto const& block : blocks) {
        SCOPED_TRACE(block.file + " " + block.key);
        ASSERT_GE(block.payload.size(), 8u);
        BigEndianReader reader(block.payload);
        // The prefix test covers lfx2 and lfxs. The key lmfx begins with other letters and is
        // named separately. These blocks have four more bytes before the descriptor version.
        if (block.key.rfind("lf", 0) == 0 || block.key == "lmfx") {
            reader.skip(4);
        }
        ASSERT_EQ(reader.read_u32(), 16u);
        std::size_t const start = reader.position();
        DescriptorObject const d = read_descriptor(reader);
        // The slice ends where the reader stopped, not at the end of the payload, so padding does
        // not count as part of the descriptor.
        std::vector<std::uint8_t> const original(block.payload.begin() + std::ptrdiff_t(start),
            block.payload.begin() + std::ptrdiff_t(reader.position()));
        std::vector<std::uint8_t> const again = written(d);
        if (block.key == "vstk") {
            // Vector strokes store empty class names without the terminating
            // unit, which the writer always adds: the rewrite must be stable
            // and read back to the same items.
            EXPECT_EQ(written(read_all(again)), again);
            EXPECT_GE(again.size(), original.size());
        } else {
            EXPECT_EQ(again, original);
        }
        // What follows the descriptor is padding.
        for (auto byte : reader.rest()) {
            // Nonzero bytes here would mean that the reader stopped before the real end of the
            // descriptor.
            EXPECT_EQ(byte, 0);
        }
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST(Descriptor, IdsKeepTheirFormAndOtherLengthsAreLengthPrefixed)
{
    // "Scl " has four characters yet is stored with a length in front, while "Md  " uses the short
    // form. Choosing the form by length alone would shorten the first one and change the file.
    DescriptorObject d = read_all(DescriptorBytes().ustr("").long_id("Lefx").u32(2)
        .long_id("Scl ").chars("bool").u8(1)
        .id("Md  ").chars("bool").u8(0).bytes());
    EXPECT_TRUE(d.class_id_long);
    EXPECT_TRUE(d.key_order[0].long_id);
    EXPECT_FALSE(d.key_order[1].long_id);
    EXPECT_EQ(written(d), DescriptorBytes().ustr("").long_id("Lefx").u32(2)
        .long_id("Scl ").chars("bool").u8(1)
        .id("Md  ").chars("bool").u8(0).bytes());

    // With no stored form to follow, write_descriptor_id goes by the text: 14 characters get a
    // length prefix, four characters are written bare.
    BigEndianWriter w;
    write_descriptor_id(w, "masterFXSwitch");
    write_descriptor_id(w, "Scl ");
    EXPECT_EQ(w.bytes(), DescriptorBytes().long_id("masterFXSwitch").id("Scl ").bytes());
}

TEST(Descriptor, ItemsWriteInFileOrderThenUnlistedOnesAndRepeatedKeysKeepTheirFirstPlace)
{
    auto bool_item = [](DescriptorBytes& b, char const* key, bool v) { b.id(key).chars("bool").u8(v ? 1 : 0); };
    DescriptorBytes in;
    in.object("RGBC", 4);
    bool_item(in, "Rd  ", true);
    bool_item(in, "Scl ", false);
    bool_item(in, "Grn ", true);
    bool_item(in, "Scl ", true); // repeated: the second value at the first position
    DescriptorObject d = read_all(in.bytes());
    // Four items were announced but one key came twice, so three remain. The repeated key takes
    // the later value, true, and keeps its place between "Rd  " and "Grn ".
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_TRUE(descriptor_bool(d, "Scl ", false));

    DescriptorValue extra;
    extra.kind = DescriptorValueKind::Bool;
    // Writing to items directly leaves key_order untouched, which is how an unlisted item comes
    // about. set_descriptor_item keeps the two in step.
    d.items["Bl  "] = extra; // not listed: after the listed keys
    d.key_order.push_back(DescriptorKey{"gone", false}); // listed without an item: skipped

    DescriptorBytes out;
    // The count has to be what is really written: three items read plus "Bl  " make 4, and "gone"
    // adds nothing.
    out.object("RGBC", 4);
    bool_item(out, "Rd  ", true);
    bool_item(out, "Scl ", true);
    bool_item(out, "Grn ", true);
    bool_item(out, "Bl  ", false);
    EXPECT_EQ(written(d), out.bytes());
}

TEST(Descriptor, ModelsBuiltByTheProgramWriteInCallOrder)
{
    DescriptorObject d;
    d.class_id = "Lefx";
    DescriptorValue v;
    v.kind = DescriptorValueKind::Long;
    // The keys are in neither rising nor falling order, so a writer that sorted them would be
    // caught. The values become 1, 2 and 3 in call order.
    for (char const* key : {"Zzz ", "Aaa ", "Mmm "}) {
        v.long_value++;
        set_descriptor_item(d, key, v);
    }
    v.long_value = 9;
    // The key is known already, so its value changes from 2 to 9 while its second place and the
    // count of 3 stay.
    set_descriptor_item(d, "Aaa ", v); // replaced in place

    auto const bytes = written(d);
    EXPECT_EQ(bytes, DescriptorBytes().object("Lefx", 3).id("Zzz ").chars("long").u32(1)
        .id("Aaa ").chars("long").u32(9).id("Mmm ").chars("long").u32(3).bytes());
}

TEST(Descriptor, UnicodeStringsDropZerosAndCombineSurrogates)
{
    struct Case {
        std::vector<std::uint16_t> units;
        std::string text;
    };
    // Half a surrogate pair is treated by what follows it. A high half before an ordinary unit
    // takes that unit with it, so 0xD83D, 0x41 gives a single "?". A low half on its own, or a
    // high half at the very end, is encoded as three bytes. The literal before "A" is split
    // because the hex escape would otherwise take the A as another digit.
    Case const cases[] = {
        {{0x41, 0x00, 0x42}, "AB"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xD83D, 0x41}, "?"},
        {{0xDE00, 0x41}, "\xED\xB8\x80" "A"},
        {{0x41, 0xD83D}, "A\xED\xA0\xBD"},
        {{}, ""},
    };
    for (Case const& c : cases) {
        auto const bytes = DescriptorBytes().units(c.units).bytes();
        BigEndianReader reader(bytes);
        EXPECT_EQ(read_descriptor_unicode_string(reader), c.text);
        // Bad pairs must still use up exactly the announced units, or the next field would be read
        // from the wrong place.
        EXPECT_EQ(reader.remaining(), 0u);
    }
}

TEST(Descriptor, WrittenStringsCheckContinuationBytesAndEndWithAZeroUnit)
{
    struct Case {
        std::string text;
        std::vector<std::uint16_t> units;
    };
    // A sequence cut off at the end becomes one "?" however many bytes it has, but a wrong
    // continuation byte is kept as a character: C3 41 gives "?" and "A". For a valid four-byte
    // character, U+1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D and lower ten
    // 0xDE00. The last row is what the reader makes of a trailing high half, so such text does not
    // come back as it was.
    Case const cases[] = {
        {"", {0}},
        {"\xC3\xA9", {0x00E9, 0}},
        {"\xC3", {'?', 0}},
        {"\xE2\x82", {'?', 0}},
        {"\xC3\x41", {'?', 'A', 0}},
        {"\xF0\x9F\x98", {'?', 0}},
        {"\xF0\x9F\x98\x80z", {0xD83D, 0xDE00, 'z', 0}},
        {"\x80\xFF", {'?', '?', 0}},
        {"\xF7\xBF\xBF\xBF", {'?', 0}}, // above U+10FFFF: no UTF-16 form
        {"\xED\xA0\xBD", {'?', 0}},      // an encoded lone surrogate
    };
    for (Case const& c : cases) {
        BigEndianWriter w;
        write_descriptor_unicode_string(w, c.text);
        // The unit count in front includes the closing zero, so an empty string is written as
        // count 1 and one zero unit.
        EXPECT_EQ(w.bytes(), DescriptorBytes().units(c.units).bytes()) << c.text;
    }
}

TEST(Descriptor, LookUpsGiveFallbacksForAbsentKeysAndOtherKinds)
{
    DescriptorObject const d = read_all(DescriptorBytes().object("null", 5)
        .id("long").chars("long").u32(std::uint32_t(-5))
        .id("text").chars("TEXT").ustr("x")
        .id("obar").chars("ObAr").u32(1).object("null", 0)
        .id("objc").chars("Objc").object("null", 0)
        .id("untf").chars("UntF").chars("#Ang").f64(30.0).bytes());
    EXPECT_EQ(descriptor_number(d, "long", 0), -5.0);
    EXPECT_EQ(descriptor_number(d, "untf", 0), 30.0);
    // A text is no number, so the caller's 7 comes back, just as 8 does for a key that is absent.
    // Callers can't tell the two cases apart by the result.
    EXPECT_EQ(descriptor_number(d, "text", 7), 7.0);
    EXPECT_EQ(descriptor_number(d, "none", 8), 8.0);
    EXPECT_TRUE(descriptor_bool(d, "long", true));
    // An ObAr value does hold an object, but descriptor_object does not hand it out. Code that
    // wants it has to go through descriptor_value.
    EXPECT_EQ(descriptor_object(d, "obar"), nullptr);
    EXPECT_NE(descriptor_object(d, "objc"), nullptr);
    EXPECT_EQ(descriptor_object(d, "none"), nullptr);
    EXPECT_EQ(descriptor_value(d, "none"), nullptr);
}

TEST(Descriptor, WriterNormalisesWhatHasOneEncodingOnly)
{
    DescriptorObject d;
    DescriptorValue unit;
    unit.kind = DescriptorValueKind::UnitFloat;
    // A unit must have four characters. This one has three, and writing it as it stands would
    // shift the number after it, so the writer puts "#Nne" in its place.
    unit.unit = "#Px";
    unit.double_value = 1.0;
    set_descriptor_item(d, "Dstn", unit);
    DescriptorValue object;
    // The object pointer is left unset, and the writer emits an empty class name, the id "null"
    // and a count of 0, which keeps the item readable.
    object.kind = DescriptorValueKind::Object; // no object: an empty one
    set_descriptor_item(d, "Objc", object);
    DescriptorValue ref;
    ref.kind = DescriptorValueKind::Reference;
    ref.references.push_back(DescriptorReferenceItem{"Clss", "", "Dcmn"});
    set_descriptor_item(d, "ref ", ref);

    EXPECT_EQ(written(d), DescriptorBytes().object("null", 3)
        .id("Dstn").chars("UntF").chars("#Nne").f64(1.0)
        .id("Objc").chars("Objc").u32(1).u16(0).id("null").u32(0)
        .id("ref ").chars("obj ").u32(1).chars("Clss").ustr("").id("Dcmn").bytes());

    // GlbC is read as a class and written back as type.
    auto const glbc = DescriptorBytes().object("null", 1).id("cls ").chars("GlbC").ustr("").id("Lyr ").bytes();
    EXPECT_EQ(written(read_all(glbc)), DescriptorBytes().object("null", 1).id("cls ").chars("type").ustr("").id("Lyr ").bytes());
}

TEST(Descriptor, WritingRefusesValuesWithoutAnEncoding)
{
    struct Case {
        DescriptorValue value;
        std::string message;
    };
    // A default value has no kind yet, and the writer refuses it instead of leaving a key without
    // a value.
    DescriptorValue empty;
    DescriptorValue bad_form;
    bad_form.kind = DescriptorValueKind::Reference;
    bad_form.references.push_back(DescriptorReferenceItem{"Cls", "", "Dcmn"});
    DescriptorValue bad_kind;
    // A number cast to the enum, for which the writer has no encoding. It must end in an error and
    // not in silence.
    bad_kind.kind = DescriptorValueKind(15);
    DescriptorValue empty_enum;
    // The kind is valid but its type and value ids are blank, so the refusal comes from writing
    // the id.
    empty_enum.kind = DescriptorValueKind::Enum;
    Case const cases[] = {
        {empty, "Cannot serialize an empty PSD descriptor value"},
        {bad_form, "PSD reference form must be a 4-character key"},
        {bad_kind, "Unsupported PSD descriptor value type for writing"},
        {empty_enum, "Cannot serialize an empty PSD descriptor id"},
    };
    for (Case const& c : cases) {
        BigEndianWriter w;
        try {
            write_descriptor_value(w, c.value);
            // Reached when the write returns normally. Without it a value that was accepted by
            // mistake would pass.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (std::runtime_error const& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(Descriptor, MalformedInputIsRefusedWithASentenceBeforeAnyLargeAllocation)
{
    // Builds depth objects, each inside the one before, around an empty innermost one. The list
    // form puts two lists between neighbouring objects, and those count as levels too:
    // max_descriptor_depth is accepted with "Objc" but refused with "VlLs".
    auto nested = [](int depth, char const* type) {
        DescriptorBytes b;
        for (int i = 0; i < depth; ++i) {
            if (std::string(type) == "Objc") {
                b.object("null", 1).id("next").chars("Objc");
            } else {
                b.object("null", 1).id("list").chars("VlLs").u32(1).chars("VlLs").u32(1).chars("Objc");
            }
        }
        b.object("null", 0);
        return b.bytes();
    };
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // Counts are compared with the bytes that are left before memory is reserved. For the unit
    // floats, 0x20000000 values of 8 bytes are exactly 2^32 bytes, a product that would wrap to 0
    // in 32 bits and seem to fit. The 100000 levels must be stopped by the depth limit, before the
    // recursion can use up the stack.
    Case const cases[] = {
        {DescriptorBytes().u32(3).u16('A').bytes(), "PSD descriptor string is truncated"},
        {DescriptorBytes().object("null", 0xFFFFFFFF).bytes(), "PSD descriptor count is larger than its data"},
        {DescriptorBytes().object("null", 1).id("list").chars("VlLs").u32(0xFFFFFFFF).bytes(),
            "PSD descriptor count is larger than its data"},
        {DescriptorBytes().object("null", 1).id("unfl").chars("UnFl").chars("#Pxl").u32(0x20000000).f64(1).bytes(),
            "PSD descriptor count is larger than its data"},
        {DescriptorBytes().object("null", 1).id("ref ").chars("obj ").u32(0xFFFFFFFF).bytes(),
            "PSD descriptor count is larger than its data"},
        {DescriptorBytes().object("null", 1).id("raw ").chars("tdta").u32(0xFFFFFFFF).bytes(),
            "Unexpected end of PSD data"},
        {DescriptorBytes().object("null", 1).u32(100).chars("longKey").bytes(), "Unexpected end of PSD data"},
        {DescriptorBytes().object("null", 1).id("Dstn").chars("UntF").chars("#Pxl").u32(0).bytes(),
            "Unexpected end of PSD data"},
        {DescriptorBytes().object("null", 1).id("Dstn").chars("UntF").chars("#Px").bytes(),
            "Unexpected end of PSD data"},
        {DescriptorBytes().object("null", 1).id("what").chars("what").u32(0).bytes(),
            "Unsupported PSD descriptor value type: what"},
        {DescriptorBytes().object("null", 1).id("ref ").chars("obj ").u32(1).chars("fake").ustr("").id("Lyr ").bytes(),
            "Unsupported PSD reference form: fake"},
        {nested(max_descriptor_depth + 1, "Objc"), "PSD descriptor is nested too deeply"},
        {nested(max_descriptor_depth, "VlLs"), "PSD descriptor is nested too deeply"},
        {nested(100000, "Objc"), "PSD descriptor is nested too deeply"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(read_error(c.bytes), c.message);
    }
    // The deepest allowed nesting still reads.
    EXPECT_EQ(read_error(nested(max_descriptor_depth, "Objc")), "no error");
}

TEST(DescriptorItems, StreamingWritersEmitTheItemsAModelWouldWrite)
{
    BigEndianWriter w;
    // The count goes out before the items and nothing corrects it later, so the caller must follow
    // with exactly eight item calls.
    write_descriptor_object_header(w, "", "null", 8);
    // Ids given as plain text get their form from their length: "BlnM" is written bare, "multiply"
    // with a length in front.
    write_descriptor_enum_item(w, "Md  ", "BlnM", "multiply");
    write_descriptor_bool_item(w, "enab", true);
    write_descriptor_long_item(w, "Lctn", -1);
    write_descriptor_double_item(w, "Rd  ", 0.5);
    write_descriptor_unit_float_item(w, "Opct", make_key("#Prc"), 75.0);
    // The overload without a unit writes points, "#Pnt".
    write_descriptor_unit_float_item(w, "Sz  ", 3.0);
    write_descriptor_text_item(w, "Nm  ", "A");
    std::vector<std::uint8_t> const raw{9, 8};
    write_descriptor_raw_item(w, "EngineData", raw);

    EXPECT_EQ(w.bytes(), DescriptorBytes().object("null", 8)
        .id("Md  ").chars("enum").id("BlnM").long_id("multiply")
        .id("enab").chars("bool").u8(1)
        .id("Lctn").chars("long").u32(0xFFFFFFFF)
        .id("Rd  ").chars("doub").f64(0.5)
        .id("Opct").chars("UntF").chars("#Prc").f64(75.0)
        .id("Sz  ").chars("UntF").chars("#Pnt").f64(3.0)
        .id("Nm  ").chars("TEXT").ustr("A")
        .long_id("EngineData").chars("tdta").u32(2).u8(9).u8(8).bytes());

    BigEndianWriter bounds;
    // The class id of the object repeats the item's key, and the four numbers become unit floats
    // in points: the fourth argument, 4, is read back as "Btom".
    write_descriptor_object_item(bounds, "bounds", 1, 2, 3, 4);
    BigEndianReader reader(bounds.bytes());
    EXPECT_EQ(read_descriptor_id(reader), "bounds");
    EXPECT_EQ(key_string(read_signature(reader)), "Objc");
    DescriptorObject const b = read_descriptor(reader);
    EXPECT_EQ(b.class_id, "bounds");
    ASSERT_EQ(b.key_order.size(), 4u);
    EXPECT_EQ(b.key_order[1].key, "Top ");
    EXPECT_EQ(descriptor_number(b, "Btom", 0), 4.0);
    EXPECT_EQ(descriptor_value(b, "Left")->unit, "#Pnt");
}

TEST(DescriptorItems, BoundsItemOfATextRectangleIsTheSameObject)
{
    BigEndianWriter from_numbers;
    write_descriptor_object_item(from_numbers, "boundingBox", -1.5, 2, 300.25, 40);
    BigEndianWriter from_rectangle;
    // Four different numbers, so an overload that passed two sides in the wrong order would give
    // other bytes.
    write_descriptor_object_item(from_rectangle, "boundingBox", PsdTextBoundsD{-1.5, 2, 300.25, 40});
    EXPECT_EQ(from_rectangle.bytes(), from_numbers.bytes());
}
