/*
 * Writes and reads a tree of length-prefixed nodes held in one byte string. Building goes from the
 * leaves up: each child is a finished string before node() copies it into its parent, because a
 * parent's length covers its children. Querying goes from the root down: parseNode() checks a
 * node's bounds and hands out views of its value and children, and findChild() picks the next node
 * for each path part. Separately, readSection() fetches the bytes of a named section by walking an
 * ELF file's section headers, and returns them unparsed.
 */
#include "platform/versionblock.h"

#include "text/bytetext.h"
#include "text/exceptions.h"

#include <QString>

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kova::platform {

namespace {

constexpr std::uint16_t kTextNode = 1;
constexpr std::uint16_t kBinaryNode = 0;
constexpr std::size_t kNodeHeaderSize = 6;
// Larger sections are not version blocks (a node counts its length in 16 bits).
constexpr std::uint64_t kMaxBlockSize = 0x10000;

// Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
std::size_t alignedTo4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

void padTo4(std::string &bytes)
{
    bytes.resize(alignedTo4(bytes.size()), '\0');
}

// Split by hand so that the block is little-endian on every host: 0x04E4 is stored as E4 04.
void append16(std::string &bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void put16(std::string &bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

std::uint16_t get16(std::string_view bytes, std::size_t offset)
{
    // Without the casts to unsigned char, a byte above 0x7F could be sign-extended and overwrite
    // the upper half of the result.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset])
                                      | static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Guards the 16-bit length fields: a size that does not fit throws instead of being cut to its low
// bits, which would give a block that parses wrongly.
std::uint16_t checked16(std::size_t value)
{
    if (value > 0xFFFF)
        throw ERangeError();
    return static_cast<std::uint16_t>(value);
}

// UTF-16 units, little-endian, of a UTF-8 text.
std::string utf16Bytes(std::string_view utf8)
{
    std::string bytes;
    for (const char16_t unit : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String())
        append16(bytes, unit);
    return bytes;
}

// An odd last byte, being half a unit, is dropped. NUL units are kept as characters.
std::string utf8Text(std::string_view utf16)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2)
        units += static_cast<char16_t>(get16(utf16, i));
    return QString::fromStdU16String(units).toStdString();
}

// The header is reserved as zeros and filled in last, once the total size is known. Padding is put
// before each child and not after the last one, so a node's length leaves out the padding that
// follows it in its parent. Offsets are aligned from the node's own start; this still holds inside
// the parent because each child begins there at a multiple of 4.
std::string node(std::string_view key, std::uint16_t type, std::string_view value,
                 std::uint16_t valueLength, const std::vector<std::string> &children = {})
{
    std::string bytes(kNodeHeaderSize, '\0');
    bytes += utf16Bytes(key);
    append16(bytes, 0);
    padTo4(bytes);
    bytes += value;
    for (const std::string &child : children) {
        padTo4(bytes);
        bytes += child;
    }
    put16(bytes, 0, checked16(bytes.size()));
    put16(bytes, 2, valueLength);
    put16(bytes, 4, type);
    return bytes;
}

// The length counts UTF-16 units with the terminator: "1.0" takes 8 bytes and is recorded as 4.
std::string textNode(std::string_view key, std::string_view text)
{
    std::string value = utf16Bytes(text);
    append16(value, 0);
    return node(key, kTextNode, value, checked16(value.size() / 2));
}

void append32(std::string &bytes, std::uint32_t value)
{
    append16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Each pair of parts forms one 32-bit number with the more significant part on top: {1, 0, 2, 1}
// gives 0x00010000, then 0x00020001.
void appendVersion(std::string &bytes, const VersionNumber &version)
{
    append32(bytes, static_cast<std::uint32_t>(version[0]) << 16 | version[1]);
    append32(bytes, static_cast<std::uint32_t>(version[2]) << 16 | version[3]);
}

// The fixed part: signature, layout version 1.0, the two versions, flags
// mask, flags, system, type (an application), subtype, date.
std::string fixedInfo(const VersionDescription &description)
{
    // Thirteen 32-bit numbers, 52 bytes in all; their order is the layout, so none can be moved or
    // left out.
    std::string bytes;
    append32(bytes, 0xFEEF04BD);
    append32(bytes, 0x00010000);
    appendVersion(bytes, description.fileVersion);
    appendVersion(bytes, description.productVersion);
    append32(bytes, 0x3F);
    append32(bytes, 0);
    append32(bytes, 0);
    append32(bytes, 1);
    append32(bytes, 0);
    append32(bytes, 0);
    append32(bytes, 0);
    return bytes;
}

std::string stringFileInfo(const std::vector<VersionStringTable> &tables)
{
    std::vector<std::string> tableNodes;
    for (const VersionStringTable &table : tables) {
        std::vector<std::string> strings;
        for (const auto &[name, value] : table.strings)
            strings.push_back(textNode(name, value));
        tableNodes.push_back(node(table.key, kTextNode, {}, 0, strings));
    }
    return node("StringFileInfo", kTextNode, {}, 0, tableNodes);
}

std::string varFileInfo(const std::vector<VersionTranslation> &translations)
{
    std::string pairs;
    for (const VersionTranslation &translation : translations) {
        append16(pairs, translation.language);
        append16(pairs, translation.codePage);
    }
    return node("VarFileInfo", kTextNode, {}, 0,
                {node("Translation", kBinaryNode, pairs, checked16(pairs.size()))});
}

// The value and children are views into the bytes that were parsed, which must outlive the node;
// only the key is a copy.
struct Node
{
    std::uint16_t length = 0;
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;
    std::string key;
    std::string_view value;
    std::string_view children;
};

// The node at the start of bytes, which must hold it whole.
std::optional<Node> parseNode(std::string_view bytes)
{
    if (bytes.size() < kNodeHeaderSize)
        return std::nullopt;
    Node result;
    result.length = get16(bytes, 0);
    result.valueLength = get16(bytes, 2);
    result.type = get16(bytes, 4);
    if (result.length < kNodeHeaderSize || result.length > bytes.size())
        return std::nullopt;
    // From here on the bytes end where the node ends, so the checks below also keep a key or value
    // from running into the next sibling.
    bytes = bytes.substr(0, result.length);

    std::size_t keyEnd = kNodeHeaderSize;
    // Steps by whole units, since a single zero byte is also the upper half of any ASCII
    // character. A key without a terminator runs to the end and is refused below.
    while (keyEnd + 1 < bytes.size() && get16(bytes, keyEnd) != 0)
        keyEnd += 2;
    if (keyEnd + 1 >= bytes.size())
        return std::nullopt;
    result.key = utf8Text(bytes.substr(kNodeHeaderSize, keyEnd - kNodeHeaderSize));

    const std::size_t valueStart = alignedTo4(keyEnd + 2);
    const std::size_t valueSize = result.type == kTextNode ? result.valueLength * std::size_t{2}
                                                           : result.valueLength;
    // This also refuses a valueStart that lies past the end, for which substr would throw.
    if (valueStart + valueSize > bytes.size())
        return std::nullopt;
    result.value = bytes.substr(valueStart, valueSize);
    // A text that ends the node may stop short of a multiple of 4. With a value ending at byte 30
    // of a 30-byte node, the aligned offset would be 32, so it is held to 30 and the children are
    // empty.
    result.children = bytes.substr(std::min(alignedTo4(valueStart + valueSize), bytes.size()));
    return result;
}

// Returns the first child whose key matches. A malformed child ends the search, as its length
// cannot be used to find the next one.
std::optional<Node> findChild(const Node &parent, std::string_view key)
{
    const std::string wanted = asciiUpper(key);
    std::size_t offset = 0;
    while (offset + kNodeHeaderSize <= parent.children.size()) {
        const std::optional<Node> child = parseNode(parent.children.substr(offset));
        if (!child)
            return std::nullopt;
        if (asciiUpper(child->key) == wanted)
            return child;
        // The stored length excludes the padding: after a child of 30 bytes at offset 0 the next
        // starts at 32. parseNode() refuses lengths below the header size, so the offset grows
        // each time and the loop ends.
        offset = alignedTo4(offset + child->length);
    }
    return std::nullopt;
}

// Empty parts are skipped, so "\" gives no part at all and a query for it stays at the root. The
// parts are views into path.
std::vector<std::string_view> pathParts(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('\\'), path.size());
        if (end > 0)
            parts.push_back(path.substr(0, end));
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return parts;
}

template <typename T>
bool readAt(std::ifstream &file, std::uint64_t offset, T &out)
{
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(reinterpret_cast<char *>(&out), sizeof out));
}

// Nothing is allocated until the range is known to lie in the file, so a corrupt size cannot ask
// for more than the file holds. Subtracting rather than adding offset and size keeps the check
// from overflowing.
std::optional<std::string> readBytes(std::ifstream &file, std::uint64_t offset, std::uint64_t size)
{
    file.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(file.tellg());
    if (offset > fileSize || size > fileSize - offset)
        return std::nullopt;
    std::string bytes(size, '\0');
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

// Header and Section are the 32-bit or the 64-bit ELF structures, filled straight from the file
// without swapping bytes. wantedName must be NUL-terminated, since strcmp receives only its data.
template <typename Header, typename Section>
std::optional<std::string> readSection(std::ifstream &file, std::string_view wantedName)
{
    Header header{};
    // The table is stepped through by sizeof(Section), so entries of another size would be
    // misread.
    if (!readAt(file, 0, header) || header.e_shoff == 0 || header.e_shentsize != sizeof(Section))
        return std::nullopt;
    Section first{};
    if (!readAt(file, header.e_shoff, first))
        return std::nullopt;
    // Past 0xff00 sections the count and the names' index move into section 0.
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // A count of 0 is refused here too, as no index is below it.
    if (namesIndex >= count)
        return std::nullopt;
    const auto sectionAt = [&](std::uint64_t index) -> std::optional<Section> {
        Section section{};
        if (!readAt(file, header.e_shoff + index * sizeof(Section), section))
            return std::nullopt;
        return section;
    };
    const std::optional<Section> names = sectionAt(namesIndex);
    // A section of this type takes no room in the file, so its offset and size describe no bytes
    // to read.
    if (!names || names->sh_type == SHT_NOBITS)
        return std::nullopt;
    const std::optional<std::string> nameTable = readBytes(file, names->sh_offset, names->sh_size);
    if (!nameTable)
        return std::nullopt;
    // Section 0 is reserved by ELF and never a named one.
    for (std::uint64_t index = 1; index < count; ++index) {
        const std::optional<Section> section = sectionAt(index);
        if (!section)
            return std::nullopt;
        // The offset is checked before use, and the string's own terminator stops strcmp even if
        // the table's last name lacks one.
        if (section->sh_name >= nameTable->size()
            || std::strcmp(nameTable->c_str() + section->sh_name, wantedName.data()) != 0)
            continue;
        if (section->sh_type == SHT_NOBITS || section->sh_size > kMaxBlockSize)
            return std::nullopt;
        return readBytes(file, section->sh_offset, section->sh_size);
    }
    return std::nullopt;
}

// Files of the other byte order are turned away by this value, because readSection() uses header
// fields as they are stored.
constexpr unsigned char hostByteOrder()
{
    return std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
}

} // namespace

std::string translationKey(VersionTranslation translation)
{
    // Eight digits and the terminator; a 16-bit number never needs more than four digits.
    char key[9];
    std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(translation.language),
                  static_cast<unsigned>(translation.codePage));
    return key;
}

// Throws ERangeError when a node, the root included, grows past 0xFFFF bytes.
std::string buildVersionBlock(const VersionDescription &description)
{
    const std::string fixed = fixedInfo(description);
    return node("VS_VERSION_INFO", kBinaryNode, fixed, checked16(fixed.size()),
                {stringFileInfo(description.stringTables), varFileInfo(description.translations)});
}

// Goes down one level for each part of the path. For a text, length and data.size() may differ:
// "é" with its terminator is 2 units but 3 bytes of UTF-8.
std::optional<VersionValue> queryVersionValue(std::string_view block, std::string_view path)
{
    std::optional<Node> current = parseNode(block);
    for (const std::string_view part : pathParts(path)) {
        if (!current)
            return std::nullopt;
        current = findChild(*current, part);
    }
    if (!current)
        return std::nullopt;
    if (current->type == kTextNode)
        return VersionValue{utf8Text(current->value), current->valueLength};
    return VersionValue{std::string(current->value), current->valueLength};
}

std::vector<VersionTranslation> versionTranslations(std::string_view block)
{
    std::vector<VersionTranslation> translations;
    const std::optional<VersionValue> list = queryVersionValue(block, "\\VarFileInfo\\Translation");
    if (!list)
        return translations;
    // Each pair takes 4 bytes, the language first; an incomplete pair at the end is ignored.
    for (std::size_t i = 0; i + 4 <= list->data.size(); i += 4)
        translations.push_back({get16(list->data, i), get16(list->data, i + 2)});
    return translations;
}

std::optional<std::string> readVersionBlock(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char ident[EI_NIDENT] = {};
    // The identification bytes have the same layout in both ELF classes, so they can be read
    // before the class decides which structures to use.
    if (!file || !file.read(reinterpret_cast<char *>(ident), EI_NIDENT)
        || std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != hostByteOrder())
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return readSection<Elf64_Ehdr, Elf64_Shdr>(file, kVersionSectionName);
    if (ident[EI_CLASS] == ELFCLASS32)
        return readSection<Elf32_Ehdr, Elf32_Shdr>(file, kVersionSectionName);
    return std::nullopt;
}

} // namespace kova::platform
