#pragma once
// WindowOptions: the main window's options as the section "KOVAFILTER" of the
// settings text keeps them. A field is set when it was read from the text or
// is to be written to it: load reads the window's keys in their fixed order,
// store writes the set fields only, in that same order, and never writes the
// file. A bad boolean makes load raise ValueError; the fields read before
// it stay set, so a caller can still use them.

#include <optional>
#include <string>

namespace kova {

class SettingsText;

struct WindowOptions
{
    std::optional<std::string> sourceFolder;
    std::optional<std::string> destinationFolder;
    std::optional<bool> keepName;  // the destination keeps the source's name
    std::optional<std::string> extension;
    std::optional<std::string> filter;  // the file dialog's patterns
    std::optional<bool> exitAfterJob;
    std::optional<bool> destinationIsSourceFolder;
    std::optional<std::string> findFolder;  // last folder a source was named in; written, never loaded

    void load(SettingsText &settings);
    void store(SettingsText &settings) const;
};

// The section's default lines as one delimited text (items in double quotes,
// ";" after each, so the lines end with an empty one).
std::string windowOptionDefaults();

// The settings file at path as the window opens it: merged over the window's
// defaults, entry names normalised. The file is only read, never written; a
// file the window would refuse raises the FileError of readSettingsFile.
SettingsText readWindowSettings(const std::string &path);

} // namespace kova
