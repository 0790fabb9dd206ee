/*
 * Builds a little ELF file in memory and puts it on disk. The layout is the file header, the
 * sections' bytes, the table of names and last the section headers. Names and bodies are gathered
 * first, because the file header must state where the section headers begin and how many there
 * are. Structures are copied byte for byte as they lie in memory, so the result matches its
 * little-endian mark only on a little-endian machine.
 */
#pragma once
// Small ELF files for the version reader: a 64-bit header, the given
// sections (name, bytes) and their names' table, nothing else.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kova::platform::testing {

using Sections = std::vector<std::pair<std::string, std::string>>;

// Copies the object's own bytes, so T has to be trivially copyable, as the ELF structures are.
template <typename T>
void appendRaw(std::string &bytes, const T &value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The name is an offset into the table of names, not an index.
inline Elf64_Shdr sectionHeader(std::size_t name, Elf64_Word type, std::size_t offset, std::size_t size)
{
    Elf64_Shdr header{};
    header.sh_name = static_cast<Elf64_Word>(name);
    header.sh_type = type;
    header.sh_offset = offset;
    header.sh_size = size;
    header.sh_addralign = 4;
    return header;
}

inline std::string elfFile(const Sections &sections)
{
    // Offset 0 of the table is the empty name, which the null header uses.
    std::string names(1, '\0');
    // ELF reserves section 0 for an all-zero header, so the given sections start at index 1.
    std::vector<Elf64_Shdr> headers(1);
    std::string body;
    for (const auto &[name, data] : sections) {
        // Rounds up to a multiple of 8: 13 + 7 = 20, and clearing the low three bits gives 16. A
        // size of 16 stays 16.
        body.resize((body.size() + 7) & ~std::size_t{7}, '\0');
        headers.push_back(sectionHeader(names.size(), SHT_PROGBITS, sizeof(Elf64_Ehdr) + body.size(),
                                        data.size()));
        names += name + '\0';
        body += data;
    }
    const std::size_t tableName = names.size();
    // The table holds its own name too, so this must be added before its size is taken.
    names += std::string(".shstrtab") + '\0';
    headers.push_back(sectionHeader(tableName, SHT_STRTAB, sizeof(Elf64_Ehdr) + body.size(),
                                    names.size()));
    body += names;
    body.resize((body.size() + 7) & ~std::size_t{7}, '\0');

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shoff = sizeof(Elf64_Ehdr) + body.size();
    header.e_shnum = static_cast<Elf64_Half>(headers.size());
    // The table of names was added last, so its index is the count less one.
    header.e_shstrndx = static_cast<Elf64_Half>(headers.size() - 1);

    std::string file;
    appendRaw(file, header);
    file += body;
    for (const Elf64_Shdr &section : headers)
        appendRaw(file, section);
    return file;
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace kova::platform::testing
