/*
 * Moves the main window's options between optional fields and one section of a settings text.
 * Reading starts from a delimited text of defaults, over which the settings file's text is merged;
 * load then fills the fields from the result. Storing passes on the set fields one by one and
 * changes only the text in memory.
 */
#include "settings/windowoptions.h"

#include "jobs/listingnames.h"
#include "settings/settingsfile.h"

namespace kova {

namespace {

constexpr const char *kSection = "KOVAFILTER";
constexpr const char *kSourceFolderKey = "Path src. File";
constexpr const char *kDestinationFolderKey = "Path dest. File";
constexpr const char *kKeepNameKey = "Dest name modified";
constexpr const char *kExtensionKey = "New file ext";
constexpr const char *kFilterKey = "Filter";
constexpr const char *kExitAfterJobKey = "Exit after job";
constexpr const char *kSameFolderKey = "Dest. path eq Src. path";
constexpr const char *kFindFolderKey = "Path Find File";

// An unset field writes nothing, so an entry the text already holds for key stays as it was.
void storeValue(SettingsText &settings, const char *key, const std::optional<std::string> &value)
{
    if (value)
        settings.writeValue(kSection, key, *value);
}

void storeBool(SettingsText &settings, const char *key, std::optional<bool> value)
{
    if (value)
        settings.writeBool(kSection, key, *value);
}

} // namespace

// When a boolean read throws, the later fields keep what they held before the call: a failure at
// keepName leaves extension and those after it untouched.
void WindowOptions::load(SettingsText &settings)
{
    sourceFolder = settings.readValue(kSection, kSourceFolderKey);
    destinationFolder = settings.readValue(kSection, kDestinationFolderKey);
    keepName = settings.readBool(kSection, kKeepNameKey);
    extension = settings.readValue(kSection, kExtensionKey);
    filter = settings.readValue(kSection, kFilterKey);
    exitAfterJob = settings.readBool(kSection, kExitAfterJobKey);
    destinationIsSourceFolder = settings.readBool(kSection, kSameFolderKey);
}

void WindowOptions::store(SettingsText &settings) const
{
    storeValue(settings, kSourceFolderKey, sourceFolder);
    storeValue(settings, kDestinationFolderKey, destinationFolder);
    storeBool(settings, kKeepNameKey, keepName);
    storeValue(settings, kExtensionKey, extension);
    storeValue(settings, kFilterKey, filter);
    storeBool(settings, kExitAfterJobKey, exitAfterJob);
    storeBool(settings, kSameFolderKey, destinationIsSourceFolder);
    storeValue(settings, kFindFolderKey, findFolder);
}

std::string windowOptionDefaults()
{
    return std::string("\"[KOVAFILTER]\";\"Path src. File=./\";\"Path dest. File=./\";\"New file ext=") + kDefaultExtension
           + "\";\"Dest name modified=false\";\"Filter=" + kSourceFilePattern + "\";\"Exit after job=False\";";
}

SettingsText readWindowSettings(const std::string &path)
{
    TextList defaults;
    // The default items are separated by ";", so this has to be in force before the text is split.
    defaults.setDelimiter(';');
    defaults.setDelimitedText(windowOptionDefaults());
    SettingsText settings;
    mergeOverDefaults(settings, defaults, readSettingsFile(path));
    // Runs on the merged text, so that the exact keys load asks for also match entries the file
    // spells with a blank: 'Filter =x' becomes 'Filter=x'.
    settings.normaliseEntryNames();
    return settings;
}

} // namespace kova
