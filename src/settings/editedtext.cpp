/*
 * Takes a file's bytes and gives back its text, or throws a FileError whose reason tells the user
 * what is wrong. The kind of text is tested first, so that marked wide text gets its own message
 * before the search for a NUL gives the general one. path serves editedText only to name the file
 * in errors.
 */
#include "settings/editedtext.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/textkind.h"

namespace kova {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string wideTextReason(const char *encoding)
{
    return std::string("il est écrit en ") + encoding + " ; enregistrez-le en UTF-8 ou en Latin-1";
}

} // namespace

std::string editedText(const std::string &path, std::string_view content)
{
    switch (textKindOf(content)) {
    case TextKind::Utf16:
        throw FileError(FileError::Operation::Read, path, wideTextReason("UTF-16"));
    case TextKind::Utf32:
        throw FileError(FileError::Operation::Read, path, wideTextReason("UTF-32"));
    case TextKind::MarkWithoutWideText:
        throw FileError(FileError::Operation::Read, path,
                        "il commence par " + byteOrderMarkText(content) +
                            ", une marque d'ordre des octets, sans être du texte UTF-16");
    // Binary is not refused for its kind: the search for a NUL below decides, and content without
    // one is accepted.
    case TextKind::EightBit:
    case TextKind::Binary:
        break;
    }
    // Padding after the last line is no excuse here: what follows a NUL
    // could be lost keywords, and an unmarked UTF-16 text is full of them.
    if (content.find('\0') != std::string_view::npos)
        throw FileError(FileError::Operation::Read, path,
                        "il contient un octet nul : ce n'est pas un texte (UTF-16 sans marque, ou données binaires)");
    // Left in place, the mark's three bytes would become part of the first line.
    if (content.starts_with(kUtf8Mark))
        content.remove_prefix(kUtf8Mark.size());
    return std::string(content);
}

std::string readEditedText(const std::string &path)
{
    return editedText(path, platform::readWholeFile(path));
}

} // namespace kova
