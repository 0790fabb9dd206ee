/*
 * Feeds raw bytes to editedText, which must either return them as text, less a UTF-8 mark at the
 * very start, or refuse them with a read error that gives the file name and the reason. The table
 * passes its contents directly, so k.txt is only a name for the message there; the last test goes
 * through readEditedText and a real file.
 */
#include "settings/editedtext.h"

#include "platform/filesystem.h"
#include "support/casename.h"
#include "support/expectthrow.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kova {
namespace {

using test::PrintTo;

using namespace std::string_literals;

struct EditedCase
{
    const char *name;
    std::string content;
    std::string text;    // what is read, when the file is taken
    // Selects the branch of the test: when it is filled, text is not compared.
    std::string reason;  // why it is refused, else empty
};

const std::string kNul = "il contient un octet nul : ce n'est pas un texte (UTF-16 sans marque, ou données binaires)";

// Contents with NUL bytes need the s suffix, or the string would end at the first NUL:
// "\xFF\xFE\\\0T\0" would hold 3 bytes instead of 6. "\xC9""BUT" is split because B would
// otherwise be read as another hex digit. The UTF-32 row begins with the same FF FE as the UTF-16
// one, so the two zero bytes after it must decide.
const EditedCase kCases[] = {
    {"PlainText", "\\TITRE;\r\nRET\n", "\\TITRE;\r\nRET\n", ""},
    {"Utf8MarkSkipped", "\xEF\xBB\xBF\\TITRE;\r\n", "\\TITRE;\r\n", ""},
    {"Utf8MarkOnlyAtTheStart", "A\xEF\xBB\xBF\r\n", "A\xEF\xBB\xBF\r\n", ""},
    {"LatinOneKept", "\\D\xC9""BUT;\r\n", "\\D\xC9""BUT;\r\n", ""},
    {"Empty", "", "", ""},
    {"Utf16LittleEndian", "\xFF\xFE\\\0T\0"s, "", "il est écrit en UTF-16 ; enregistrez-le en UTF-8 ou en Latin-1"},
    {"Utf16BigEndian", "\xFE\xFF\0\\\0T"s, "", "il est écrit en UTF-16 ; enregistrez-le en UTF-8 ou en Latin-1"},
    {"Utf32LittleEndian", "\xFF\xFE\0\0\\\0\0\0"s, "", "il est écrit en UTF-32 ; enregistrez-le en UTF-8 ou en Latin-1"},
    {"Utf16MarkBeforeEightBitText", "\xFF\xFE\\TITRE;\r\n", "",
     "il commence par FF FE, une marque d'ordre des octets, sans être du texte UTF-16"},
    {"Utf16WithoutAMark", "\\\0T\0I\0\r\0\n\0"s, "", kNul},
    {"NulBetweenKeywords", "LD\r\n\0RET\r\n"s, "", kNul},
    {"NulPaddingAtTheEnd", "LD\r\nRET\r\n\0\0\0"s, "", kNul},
};

class EditedText : public testing::TestWithParam<EditedCase>
{
};

TEST_P(EditedText, IsTheWholeTextOrARefusalNamingTheFile)
{
    const EditedCase &c = GetParam();
    if (c.reason.empty()) {
        EXPECT_EQ(editedText("k.txt", c.content), c.text);
    } else {
        EXPECT_FILE_ERROR(editedText("k.txt", c.content), Read,
                          "Erreur de lecture du fichier « k.txt » : " + c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedText, testing::ValuesIn(kCases), test::caseName);

TEST(ReadEditedText, ReadsTheFileAndPassesItsErrorsOn)
{
    test::TempFolder folder;
    platform::writeWholeFileAtomically(folder.path("k.txt"), "\xEF\xBB\xBFRET\r\n");
    EXPECT_EQ(readEditedText(folder.path("k.txt")), "RET\r\n");
    // The file was never created in the folder, so opening it fails; only the quoted path is
    // looked for in the message.
    EXPECT_FILE_ERROR(readEditedText(folder.path("none.txt")), Open, testing::HasSubstr("« " + folder.path("none.txt") + " »"));
}

} // namespace
} // namespace kova
