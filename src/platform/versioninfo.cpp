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

std::string VersionInfoText(VersionField name)
{
    switch (name) {
    case VersionField::CompanyName:
        return generated::kCompanyName;
    case VersionField::FileDescription:
        return generated::kFileDescription;
    case VersionField::FileVersion:
        return generated::kFileVersion;
    case VersionField::ProductName:
        return generated::kProductName;
    case VersionField::ProductVersion:
        return generated::kProductVersion;
    case VersionField::InternalName:
    case VersionField::LegalCopyright:
    case VersionField::OriginalFilename:
    case VersionField::Comments:
        break;
    }
    return {};
}

std::string copyrightText()
{
    return "Copyright (C) " + std::string(generated::kReleaseDate).substr(0, 4) + " " + generated::kCompanyName;
}

std::string versionAnswer(const std::string &program)
{
    const std::string company = generated::kCompanyName;
    return program + " (" + generated::kProductName + ") " + generated::kFileVersion + "\n" +
        copyrightText() + ".\n"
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
    recordedVersionText() = VersionInfoText(VersionField::FileVersion);
}

} // namespace kova
