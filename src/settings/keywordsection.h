#pragma once
// The keyword list as the settings keep it: the section "KEYWORD", lines
// 'i=KEYWORD', i the keyword's position, the keyword upper-cased; empty lines
// not stored.

#include "settings/settingsfile.h"
#include "text/textlist.h"

namespace kova {

// keywords := the stored section's values; true when the section had a line.
bool loadKeywords(const SettingsText &settings, TextList &keywords);
// Stores keywords in the section "KEYWORD" and writes the settings file.
void saveKeywords(SettingsFile &settings, const TextList &keywords);

} // namespace kova
