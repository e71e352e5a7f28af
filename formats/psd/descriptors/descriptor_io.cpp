/*
 * Converts between big-endian descriptor bytes and the DescriptorObject tree. On reading,
 * read_object takes the class name, class id and item count, then a key, a type key and a payload
 * per item; read_value picks the payload layout by type key and goes back to read_object or to
 * itself for nested containers, handing the depth down. Writing mirrors this with write_descriptor
 * and write_descriptor_value, which call each other over the tree. Both directions advance one
 * shared stream position, so fields must be handled in exactly their stored order.
 */
#include "formats/psd/descriptors/descriptor_io.h"

#include "formats/psd/primitives/unicode_text.h"

#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>

namespace velmor::psd {

namespace {

// The smallest encodings, used to refuse counts that the remaining bytes
// cannot hold before they drive a loop: an item is a key (at least a
// length and one character), a type key and a payload of at least one byte;
// a list element a type key and a byte; a reference item a form, an empty
// class name and a one-character class id.
constexpr std::size_t min_item_bytes = 5 + 4 + 1;
constexpr std::size_t min_list_element_bytes = 4 + 1;
constexpr std::size_t min_reference_item_bytes = 4 + 4 + 5;

// Dividing the remaining bytes instead of multiplying the count rules out overflow. With 95 bytes
// left and 10-byte items the quotient is 9, so a count of 9 passes and 10 throws. Passing does not
// prove the data complete, since real elements may be longer than the minimum.
void check_count(BigEndianReader const& reader, std::uint64_t count, std::size_t element_bytes)
{
    if (count > reader.remaining() / element_bytes) {
        throw std::runtime_error("PSD descriptor count is larger than its data");
    }
}

// The outermost object of read_descriptor has depth 0, so depths 0 to 64 are accepted and 65
// throws. In read_descriptor_value the 0 stands for the value's surroundings, so its own outermost
// container already counts as 1.
void check_depth(int depth)
{
    if (depth > max_descriptor_depth) {
        throw std::runtime_error("PSD descriptor is nested too deeply");
    }
}

// The parameter is an array of five chars, so the literal must be four characters plus the
// terminator; that is why "obj " is spelled with its trailing space. The terminator is not
// compared.
bool is(BlockKey const& key, char const (&text)[5])
{
    return std::memcmp(key.data(), text, 4) == 0;
}

BlockKey key_of(char const (&text)[5])
{
    return BlockKey{text[0], text[1], text[2], text[3]};
}

DescriptorObject read_object(BigEndianReader& reader, int depth);

// The depth passed in is that of the container holding the value. Object and ObjectArray add one
// and leave the check to read_object. An unknown type key throws, because without the payload's
// length the reader could not find the next item.
DescriptorValue read_value(BigEndianReader& reader, BlockKey const& type, int depth)
{
    DescriptorValue value;
    if (is(type, "bool")) {
        value.kind = DescriptorValueKind::Bool;
        value.bool_value = reader.read_u8() != 0;
    } else if (is(type, "long")) {
        value.kind = DescriptorValueKind::Long;
        value.long_value = read_i32(reader);
    } else if (is(type, "comp")) {
        value.kind = DescriptorValueKind::Comp;
        std::uint64_t const bits = reader.read_u64();
        value.comp_value = std::int64_t(bits);
        // Bits 0x0000000100000002 give comp_value 4294967298 and long_value 2. The writer uses
        // comp_value alone, so an edit to long_value does not reach the output.
        value.long_value = std::int32_t(std::uint32_t(bits & 0xFFFFFFFFu));
    } else if (is(type, "doub")) {
        value.kind = DescriptorValueKind::Double;
        value.double_value = read_f64(reader);
    } else if (is(type, "UntF")) {
        value.kind = DescriptorValueKind::UnitFloat;
        value.unit = key_string(read_signature(reader));
        value.double_value = read_f64(reader);
    } else if (is(type, "TEXT")) {
        value.kind = DescriptorValueKind::Text;
        value.text = read_descriptor_unicode_string(reader);
    } else if (is(type, "enum")) {
        value.kind = DescriptorValueKind::Enum;
        value.enum_type = read_descriptor_id(reader, value.enum_type_long_id);
        value.enum_value = read_descriptor_id(reader, value.enum_value_long_id);
    } else if (is(type, "type") || is(type, "GlbC")) {
        value.kind = DescriptorValueKind::Class;
        value.enum_type = read_descriptor_unicode_string(reader);
        value.enum_value = read_descriptor_id(reader, value.enum_value_long_id);
        // The writer takes the class id from enum_value, so changing this copy alone does not
        // change the output.
        value.text = value.enum_value;
    } else if (is(type, "Objc") || is(type, "GlbO")) {
        value.kind = DescriptorValueKind::Object;
        value.global = is(type, "GlbO");
        value.object = std::make_shared<DescriptorObject>(read_object(reader, depth + 1));
    } else if (is(type, "VlLs")) {
        // A list checks its own depth, because lists nested directly in lists recurse through
        // read_value without meeting the check in read_object.
        check_depth(depth + 1);
        value.kind = DescriptorValueKind::List;
        std::uint32_t const count = reader.read_u32();
        check_count(reader, count, min_list_element_bytes);
        value.list.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            BlockKey const element_type = read_signature(reader);
            value.list.push_back(read_value(reader, element_type, depth + 1));
        }
    } else if (is(type, "tdta") || is(type, "alis")) {
        value.kind = DescriptorValueKind::RawData;
        value.alias = is(type, "alis");
        std::uint32_t const length = reader.read_u32();
        value.raw = reader.read_bytes(length);
    } else if (is(type, "UnFl")) {
        value.kind = DescriptorValueKind::UnitFloatList;
        value.unit = key_string(read_signature(reader));
        std::uint32_t const count = reader.read_u32();
        check_count(reader, count, 8);
        value.unit_floats.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            value.unit_floats.push_back(read_f64(reader));
        }
    } else if (is(type, "ObAr")) {
        value.kind = DescriptorValueKind::ObjectArray;
        // Kept as a bit pattern: a word above 0x7FFFFFFF turns negative here, and the writer's
        // cast back to unsigned restores it. It is not compared with the contents of the object
        // that follows.
        value.long_value = std::int32_t(reader.read_u32());
        value.object = std::make_shared<DescriptorObject>(read_object(reader, depth + 1));
    } else if (is(type, "obj ")) {
        value.kind = DescriptorValueKind::Reference;
        std::uint32_t const count = reader.read_u32();
        check_count(reader, count, min_reference_item_bytes);
        value.references.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            DescriptorReferenceItem item;
            BlockKey const form = read_signature(reader);
            item.form = key_string(form);
            item.class_name = read_descriptor_unicode_string(reader);
            item.class_id = read_descriptor_id(reader, item.class_id_long);
            if (is(form, "prop")) {
                item.key = read_descriptor_id(reader, item.key_long);
            } else if (is(form, "Enmr")) {
                item.key = read_descriptor_id(reader, item.key_long);
                item.enum_value = read_descriptor_id(reader, item.enum_value_long);
            } else if (is(form, "rele") || is(form, "Idnt") || is(form, "indx")) {
                item.index = reader.read_u32();
            } else if (is(form, "name")) {
                item.name = read_descriptor_unicode_string(reader);
            } else if (!is(form, "Clss")) {
                // "Clss" ends after the class id and so reads nothing more. For an unknown form
                // the extra fields, and with them the start of the next item, cannot be
                // determined.
                throw std::runtime_error("Unsupported PSD reference form: " + item.form);
            }
            value.references.push_back(std::move(item));
        }
    } else {
        throw std::runtime_error("Unsupported PSD descriptor value type: " + key_string(type));
    }
    return value;
}

DescriptorObject read_object(BigEndianReader& reader, int depth)
{
    check_depth(depth);
    DescriptorObject object;
    object.class_name = read_descriptor_unicode_string(reader);
    object.class_id = read_descriptor_id(reader, object.class_id_long);
    std::uint32_t const count = reader.read_u32();
    check_count(reader, count, min_item_bytes);
    object.key_order.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        bool long_id = false;
        std::string key = read_descriptor_id(reader, long_id);
        BlockKey const type = read_signature(reader);
        DescriptorValue value = read_value(reader, type, depth);
        // try_emplace copies the key, so the string is still intact for the move into key_order,
        // which happens for a new key alone. Three stored items of which two share a key become
        // two items with two key_order entries, and are written with count 2.
        auto const [it, inserted] = object.items.try_emplace(key);
        if (inserted) {
            object.key_order.push_back(DescriptorKey{std::move(key), long_id});
        }
        // A repeated key keeps its first position and flag and its last value.
        it->second = std::move(value);
    }
    return object;
}

// UTF-8 to UTF-16 for descriptor strings. Unlike utf8_to_utf16 it checks
// continuation bytes, so a cut sequence never swallows the next character.
std::vector<std::uint16_t> descriptor_utf16(std::string_view text)
{
    std::vector<std::uint16_t> units;
    // No UTF-8 byte yields more than one unit (four bytes give a surrogate pair), and the extra
    // place is for the terminator that the caller appends.
    units.reserve(text.size() + 1);
    std::size_t p = 0;
    auto continuation = [&](std::size_t i) {
        return i < text.size() && (std::uint8_t(text[i]) & 0xC0) == 0x80;
    };
    while (p < text.size()) {
        std::uint8_t const b = std::uint8_t(text[p]);
        if (b < 0x80) {
            units.push_back(b);
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            cp = b & 0x07;
        } else {
            units.push_back(u'?');
            ++p;
            continue;
        }
        // Counts the lead byte plus the continuation bytes accepted so far, each of which adds six
        // bits. E2 82 AC builds 0x2, then 0x82, then 0x20AC. For E2 82 41 the loop stops at 2, one
        // '?' stands for those two bytes, and 41 is decoded next as 'A'.
        int good = 1;
        while (good < length && continuation(p + std::size_t(good))) {
            cp = (cp << 6) | (std::uint8_t(text[p + std::size_t(good)]) & 0x3F);
            ++good;
        }
        if (good < length) {
            // Only the bytes that formed a valid prefix are consumed.
            units.push_back(u'?');
            p += std::size_t(good);
            continue;
        }
        p += std::size_t(length);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // No UTF-16 form exists; a lone high surrogate would also pair
            // with the terminator when read back and swallow it.
            units.push_back(u'?');
        } else if (cp >= 0x10000) {
            units.push_back(std::uint16_t(0xD800 + ((cp - 0x10000) >> 10)));
            // 0x1F600 becomes D83D DE00: the high half takes (0x1F600 - 0x10000) >> 10 = 0x3D, the
            // low half the bottom ten bits, 0x200. The low half needs no subtraction because the
            // bottom ten bits of 0x10000 are zero.
            units.push_back(std::uint16_t(0xDC00 | (cp & 0x3FF)));
        } else {
            units.push_back(std::uint16_t(cp));
        }
    }
    return units;
}

// A null object still needs a payload, because the caller has already written a type key that
// announces one. It becomes 18 bytes: an empty class name (count 1 and the zero unit), the short
// id "null" and item count 0. Read back, the item holds an empty object instead of null.
void write_object(BigEndianWriter& writer, DescriptorObject const* object)
{
    if (object) {
        write_descriptor(writer, *object);
    } else {
        write_descriptor(writer, DescriptorObject{});
    }
}

} // namespace

std::string read_descriptor_unicode_string(BigEndianReader& reader)
{
    std::uint32_t const count = reader.read_u32();
    // The count is in 16-bit units, so 7 remaining bytes allow at most 3. The check comes before
    // the reserve, which is sized by the count.
    if (count > reader.remaining() / 2) {
        throw std::runtime_error("PSD descriptor string is truncated");
    }
    std::string text;
    text.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t const u = reader.read_u16();
        // Drops the counted terminator, and zero units inside the text as well, so fewer
        // characters than the count may result.
        if (u == 0) {
            continue;
        }
        // The second unit is read only while the count still covers it; otherwise the read would
        // take bytes of the next field. D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        // A high surrogate followed by some other unit gives a single '?' for both.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            std::uint32_t const v = reader.read_u16();
            ++i;
            if (v >= 0xDC00 && v <= 0xDFFF) {
                append_utf8(text, ((u - 0xD800) << 10) + (v - 0xDC00) + 0x10000);
            } else {
                append_utf8(text, '?');
            }
            continue;
        }
        append_utf8(text, u);
    }
    return text;
}

std::string read_descriptor_id(BigEndianReader& reader, bool& long_id)
{
    std::uint32_t const length = reader.read_u32();
    // Length 0 announces the short form of four characters; another value is the length itself.
    // The flag records which form was used, since a four-character id can be stored either way and
    // its text does not tell the writer which one to repeat.
    long_id = length != 0;
    ByteSpan const bytes = reader.read_span(length == 0 ? 4 : length);
    return std::string(bytes.begin(), bytes.end());
}

std::string read_descriptor_id(BigEndianReader& reader)
{
    bool long_id = false;
    return read_descriptor_id(reader, long_id);
}

DescriptorValue read_descriptor_value(BigEndianReader& reader, BlockKey const& type)
{
    return read_value(reader, type, 0);
}

DescriptorObject read_descriptor(BigEndianReader& reader)
{
    return read_object(reader, 0);
}

void write_descriptor_unicode_string(BigEndianWriter& writer, std::string_view text)
{
    // Empty text is therefore written as count 1 and one zero unit, and "A" as count 2, 0041,
    // 0000. The count is in units after conversion, not in UTF-8 bytes.
    std::vector<std::uint16_t> units = descriptor_utf16(text);
    units.push_back(0);
    writer.write_u32(checked_u32(units.size(), "descriptor string length"));
    for (std::uint16_t unit : units) {
        writer.write_u16(unit);
    }
}

void write_descriptor_id(BigEndianWriter& writer, std::string_view id, bool long_id)
{
    // A zero length means "four characters follow", so an empty id has no
    // encoding a reader would take back.
    if (id.empty()) {
        throw std::runtime_error("Cannot serialize an empty PSD descriptor id");
    }
    // The flag matters for four-character ids alone: "Lefx" gets length 0, or 4 when the flag is
    // set, while "bounds" gets length 6 either way.
    if (id.size() == 4 && !long_id) {
        writer.write_u32(0);
    } else {
        writer.write_u32(checked_u32(id.size(), "descriptor id length"));
    }
    writer.write_bytes(ByteSpan(reinterpret_cast<unsigned char const*>(id.data()), id.size()));
}

void write_descriptor_id(BigEndianWriter& writer, std::string_view id)
{
    write_descriptor_id(writer, id, false);
}

void write_descriptor_value(BigEndianWriter& writer, DescriptorValue const& value)
{
    // The unit field is exactly four bytes wide. A unit of another length, such as the empty
    // default, is replaced by "#Nne", since writing it unchanged would shift the numbers behind
    // it. The size test also guards the dereference of the optional.
    auto four_character_unit = [](std::string const& unit) {
        return unit.size() == 4 ? *block_key_from_string(unit) : key_of("#Nne");
    };
    switch (value.kind) {
    case DescriptorValueKind::Empty:
        throw std::runtime_error("Cannot serialize an empty PSD descriptor value");
    case DescriptorValueKind::Bool:
        write_signature(writer, key_of("bool"));
        writer.write_u8(value.bool_value ? 1 : 0);
        return;
    case DescriptorValueKind::Long:
        write_signature(writer, key_of("long"));
        write_i32(writer, value.long_value);
        return;
    case DescriptorValueKind::Comp:
        write_signature(writer, key_of("comp"));
        writer.write_u64(std::uint64_t(value.comp_value));
        return;
    case DescriptorValueKind::Double:
        write_signature(writer, key_of("doub"));
        write_f64(writer, value.double_value);
        return;
    case DescriptorValueKind::UnitFloat:
        write_signature(writer, key_of("UntF"));
        write_signature(writer, four_character_unit(value.unit));
        write_f64(writer, value.double_value);
        return;
    case DescriptorValueKind::Text:
        write_signature(writer, key_of("TEXT"));
        write_descriptor_unicode_string(writer, value.text);
        return;
    case DescriptorValueKind::Enum:
        write_signature(writer, key_of("enum"));
        write_descriptor_id(writer, value.enum_type, value.enum_type_long_id);
        write_descriptor_id(writer, value.enum_value, value.enum_value_long_id);
        return;
    case DescriptorValueKind::Class:
        write_signature(writer, key_of("type"));
        write_descriptor_unicode_string(writer, value.enum_type);
        write_descriptor_id(writer, value.enum_value, value.enum_value_long_id);
        return;
    case DescriptorValueKind::Object:
        write_signature(writer, value.global ? key_of("GlbO") : key_of("Objc"));
        write_object(writer, value.object.get());
        return;
    case DescriptorValueKind::List:
        write_signature(writer, key_of("VlLs"));
        writer.write_u32(checked_u32(value.list.size(), "descriptor list length"));
        for (DescriptorValue const& element : value.list) {
            write_descriptor_value(writer, element);
        }
        return;
    case DescriptorValueKind::RawData:
        write_signature(writer, value.alias ? key_of("alis") : key_of("tdta"));
        writer.write_u32(checked_u32(value.raw.size(), "descriptor raw data"));
        writer.write_bytes(value.raw);
        return;
    case DescriptorValueKind::UnitFloatList:
        write_signature(writer, key_of("UnFl"));
        write_signature(writer, four_character_unit(value.unit));
        writer.write_u32(checked_u32(value.unit_floats.size(), "descriptor unit float list length"));
        for (double v : value.unit_floats) {
            write_f64(writer, v);
        }
        return;
    case DescriptorValueKind::ObjectArray:
        write_signature(writer, key_of("ObAr"));
        writer.write_u32(std::uint32_t(value.long_value));
        write_object(writer, value.object.get());
        return;
    case DescriptorValueKind::Reference:
        write_signature(writer, key_of("obj "));
        writer.write_u32(checked_u32(value.references.size(), "descriptor reference length"));
        for (DescriptorReferenceItem const& item : value.references) {
            std::optional<BlockKey> const form = block_key_from_string(item.form);
            if (!form) {
                throw std::runtime_error("PSD reference form must be a 4-character key");
            }
            write_signature(writer, *form);
            write_descriptor_unicode_string(writer, item.class_name);
            write_descriptor_id(writer, item.class_id, item.class_id_long);
            // These branches must match the reader's field for field. Reference items carry no
            // length of their own, so an extra or missing field would be taken for part of the
            // next item.
            if (is(*form, "prop")) {
                write_descriptor_id(writer, item.key, item.key_long);
            } else if (is(*form, "Enmr")) {
                write_descriptor_id(writer, item.key, item.key_long);
                write_descriptor_id(writer, item.enum_value, item.enum_value_long);
            } else if (is(*form, "rele") || is(*form, "Idnt") || is(*form, "indx")) {
                writer.write_u32(item.index);
            } else if (is(*form, "name")) {
                write_descriptor_unicode_string(writer, item.name);
            }
        }
        return;
    }
    // Reached for a kind outside the enumerators, since each case above returns or throws.
    throw std::runtime_error("Unsupported PSD descriptor value type for writing");
}

void write_descriptor(BigEndianWriter& writer, DescriptorObject const& object)
{
    write_descriptor_unicode_string(writer, object.class_name);
    // write_descriptor_id throws on an empty id, so a default-constructed object gets the id
    // "null" in the short form, whatever class_id_long says.
    if (object.class_id.empty()) {
        write_descriptor_id(writer, "null", false);
    } else {
        write_descriptor_id(writer, object.class_id, object.class_id_long);
    }
    // The count covers the whole map, so the two loops together must write each item exactly once.
    // With items A, B, C and key_order C, X, C the output order is C, A, B: X has no item, and the
    // second C is already in the set.
    writer.write_u32(checked_u32(object.items.size(), "descriptor item count"));
    // Listed keys first in their order, then unlisted items by key; a key
    // listed twice by an editor is still written once, so the count holds.
    std::set<std::string_view> written;
    for (DescriptorKey const& key : object.key_order) {
        auto const it = object.items.find(key.key);
        if (it == object.items.end() || !written.insert(it->first).second) {
            continue;
        }
        write_descriptor_id(writer, it->first, key.long_id);
        write_descriptor_value(writer, it->second);
    }
    for (auto const& [key, value] : object.items) {
        if (written.count(key) != 0) {
            continue;
        }
        write_descriptor_id(writer, key, false);
        write_descriptor_value(writer, value);
    }
}

} // namespace velmor::psd
