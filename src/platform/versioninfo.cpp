#include "platform/versioninfo.h"

#include "platform/versionstrings.h"

namespace kova {

std::string versionString(VersionField name)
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
    // These names have no generated constant and end at the empty text. They are listed instead of
    // caught by a default, so that a compiler can warn when a new field is not handled.
    case VersionField::InternalName:
    case VersionField::LegalCopyright:
    case VersionField::OriginalFilename:
    case VersionField::Comments:
        break;
    }
    return {};
}

std::string copyrightNotice()
{
    // The year is the first four characters of the release date, which must therefore begin with
    // it.
    return "(C) " + std::string(generated::kReleaseDate).substr(0, 4) + " " + generated::kCompanyName;
}

std::string copyrightText()
{
    return "Copyright " + copyrightNotice();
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

std::string versionText()
{
    return generated::kFileVersion;
}

} // namespace kova
