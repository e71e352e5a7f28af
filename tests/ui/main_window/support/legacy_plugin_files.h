#pragma once

// The start of a Windows executable, as far as the legacy plug-in scan reads
// it: the DOS stub's "MZ", the offset of the "PE" signature, and the machine
// field after it (0x8664 x64, 0x14c x86).
#include <QByteArray>

#include <cstdint>

namespace velmor::test {

inline QByteArray pe_header(std::uint16_t machine)
{
    QByteArray bytes(0x80 + 24, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = char(0x80);
    bytes[0x80] = 'P';
    bytes[0x81] = 'E';
    bytes[0x84] = char(machine & 0xff);
    bytes[0x85] = char(machine >> 8);
    return bytes;
}

} // namespace velmor::test
