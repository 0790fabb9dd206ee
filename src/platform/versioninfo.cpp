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

std::string versionAnswer(const std::string &program)
{
    const std::string year = std::string(generated::kReleaseDate).substr(0, 4);
    const std::string company = generated::kCompanyName;
    return program + " (" + generated::kProductName + ") " + generated::kFileVersion + "\n" +
        "Copyright (C) " + year + " " + company + ".\n"
        "Licence MIT : <https://opensource.org/license/mit>.\n"
        "Ce logiciel est libre : vous pouvez le modifier et le redistribuer.\n"
        "Il est fourni sans AUCUNE GARANTIE, dans la mesure permise par la loi.\n"
        "\n"
        "Écrit par " + company + ".\n";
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
