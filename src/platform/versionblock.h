#pragma once
// A version block laid out as a Windows version resource, built from a
// description and queried by path. Every node is: 16-bit total length, 16-bit
// value length (UTF-16 units for texts, bytes for binary values), 16-bit type
// (1 text, 0 binary), a NUL-terminated UTF-16 key, padding to 32 bits, the
// value, padding to 32 bits, then the child nodes; all little-endian. The root
// "VS_VERSION_INFO" holds the fixed versions, then "StringFileInfo" with one
// table per translation key ("100C04E4") holding the strings, then
// "VarFileInfo" whose "Translation" lists (language, code page) pairs.
//
// The build puts the block of a program in the ELF section ".kova_version" of
// its executable; readVersionBlock() finds it there.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova::platform {

inline constexpr const char *kVersionSectionName = ".kova_version";

struct VersionTranslation
{
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

struct VersionStringTable
{
    std::string key;
    // Name and value, UTF-8; a value is stored with its NUL terminator.
    std::vector<std::pair<std::string, std::string>> strings;
};

// Four parts each, most significant first: {1, 0, 2, 1} is 1.0.2.1.
using VersionNumber = std::array<std::uint16_t, 4>;

struct VersionDescription
{
    VersionNumber fileVersion{};
    VersionNumber productVersion{};
    std::vector<VersionTranslation> translations;
    std::vector<VersionStringTable> stringTables;
};

// "100C04E4": language then code page, 4 upper-case hex digits each.
std::string translationKey(VersionTranslation translation);

std::string buildVersionBlock(const VersionDescription &description);

// A value found by queryVersionValue.
struct VersionValue
{
    // Text values as UTF-8 (their NULs kept), binary values as stored.
    std::string data;
    // As the node records it: UTF-16 units of a text, bytes of a binary value.
    std::uint16_t length = 0;
};

// Looks up "\" (the fixed versions), "\VarFileInfo\Translation" or
// "\StringFileInfo\<key>\<name>"; keys compare ignoring ASCII case. Nothing
// when the path is missing or the block is malformed.
std::optional<VersionValue> queryVersionValue(std::string_view block, std::string_view path);

// The translations a block lists under "\VarFileInfo\Translation", in order.
std::vector<VersionTranslation> versionTranslations(std::string_view block);

// The version block in the executable file at path; nothing when the file
// cannot be read, is not an ELF file of this machine's byte order, or has no
// such section.
std::optional<std::string> readVersionBlock(const std::string &path);

} // namespace kova::platform
