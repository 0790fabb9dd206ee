#include "platform/versioninfo.h"

#include "platform/process.h"
#include "platform/versionblock.h"

#include <array>

namespace kova {

namespace {

constexpr std::array<const char *, 9> kInfoNames{
    "CompanyName",    "FileDescription",  "FileVersion", "InternalName", "LegalCopyright",
    "OriginalFilename", "ProductName",    "ProductVersion", "Comments",
};

const char *infoName(TInfo name)
{
    return kInfoNames.at(static_cast<std::size_t>(name));
}

std::string &recordedVersionText()
{
    static std::string text;
    return text;
}

} // namespace

std::string VersionInfoText(TInfo name)
{
    const std::string path = platform::currentProcess().executablePath();
    if (path.empty())
        return {};
    const std::optional<std::string> block = platform::readVersionBlock(path);
    if (!block)
        return {};
    const std::vector<platform::VersionTranslation> translations =
        platform::versionTranslations(*block);
    if (translations.empty())
        return {};
    const std::optional<platform::VersionValue> value = platform::queryVersionValue(
        *block, "\\StringFileInfo\\" + platform::translationKey(translations.front()) + "\\"
                    + infoName(name));
    if (!value || value->length == 0)
        return {};
    return value->data.substr(0, value->data.find('\0'));
}

const std::string &VersionText()
{
    return recordedVersionText();
}

void InitializeVersionText()
{
    recordedVersionText() = VersionInfoText(TInfo::FileVersion);
}

} // namespace kova
