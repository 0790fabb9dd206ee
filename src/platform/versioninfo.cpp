#include "platform/versioninfo.h"

#include "platform/versionstrings.h"

namespace kova {

namespace {

std::string &recordedVersionText()
{
    static std::string text;
    return text;
}

} // namespace

std::string VersionInfoText(TInfo name)
{
    switch (name) {
    case TInfo::CompanyName:
        return generated::kCompanyName;
    case TInfo::FileDescription:
        return generated::kFileDescription;
    case TInfo::FileVersion:
        return generated::kFileVersion;
    case TInfo::ProductName:
        return generated::kProductName;
    case TInfo::ProductVersion:
        return generated::kProductVersion;
    case TInfo::InternalName:
    case TInfo::LegalCopyright:
    case TInfo::OriginalFilename:
    case TInfo::Comments:
        break;
    }
    return {};
}

const std::string &VersionText()
{
    return recordedVersionText();
}

void initializeVersionText()
{
    recordedVersionText() = VersionInfoText(TInfo::FileVersion);
}

} // namespace kova
