/*
 * Checks a list of text lines: access by index and by name, joining to one text, and splitting a
 * text back into lines or delimited items. The split tests start from an empty list, load it
 * through one setter and compare the result of lines() with the expected vector. Failed index
 * calls are checked for their message and for leaving the list as it was.
 */
#include "text/exceptions.h"
#include "text/textlist.h"

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

TEST(TextList, IndexErrorsNameTheIndex)
{
    TextList list{"a", "b"};
    // With two lines the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW_MSG(list.remove(2), ValueError, "Ligne n° 2 hors de la liste, qui en compte 2");
    EXPECT_THROW_MSG(list.at(-1), ValueError, "Ligne n° -1 hors de la liste, qui en compte 2");
    EXPECT_THROW(list.set(2, "c"), ValueError);
    // The refused remove and set must not have changed the list. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(list.lines(), (Lines{"a", "b"}));
}

TEST(TextList, FindsLinesAndNamesIgnoringCase)
{
    // A name is what stands before the first equals sign, blanks included: x=1=2 has the name x
    // and the value 1=2, and =v has an empty name. A missing name gives an empty value, not an
    // exception.
    const TextList list{"[KeyWord]", "Path =x", "path=y", "x=1=2", "=v"};
    EXPECT_EQ(list.indexOfName("PATH"), 2);  // 'Path ' has a blank in its name
    EXPECT_EQ(list.indexOfName("Path "), 1);
    EXPECT_EQ(list.value("X"), "1=2");
    EXPECT_EQ(list.value(""), "v");
    EXPECT_EQ(list.value("missing"), "");
}

TEST(TextList, WholeTextEndsEveryLineWithCrLf)
{
    // The last line gets its CR LF too, and an empty line adds a CR LF of its own.
    EXPECT_EQ((TextList{"a", "", "b"}.text()), "a\r\n\r\nb\r\n");
    EXPECT_EQ(TextList{}.text(), "");
}

struct SplitCase
{
    const char *name;
    std::string text;
    Lines lines;
};

class SetText : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SetText, SplitsAtEveryKindOfLineEnd)
{
    TextList list;
    list.setText(GetParam().text);
    EXPECT_EQ(list.lines(), GetParam().lines);
}

// A line end closes a line and does not open another: a CR LF gives one line, while a LF LF gives
// a and an empty line. CR LF counts as one end even right after a LF, so a LF CR LF b has one
// empty line in the middle. A NUL ends the reading, which drops c and d in the last row.
INSTANTIATE_TEST_SUITE_P(Cases, SetText,
                         testing::Values(SplitCase{"MixedLineEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                         SplitCase{"TrailingCrLf", "a\r\n", {"a"}},
                                         SplitCase{"EmptyLastLine", "a\n\n", {"a", ""}},
                                         SplitCase{"LoneCrLf", "\r\n", {""}},
                                         SplitCase{"EmptyText", "", {}},
                                         SplitCase{"CrLfAfterLf", "a\n\r\nb", {"a", "", "b"}},
                                         SplitCase{"NulEndsTheText", "a\nb\0c\nd"s, {"a", "b"}}),
                         test::caseName);

struct DelimitedCase
{
    const char *name;
    // The expected items come before the input text here, the other way round from SplitCase.
    Lines lines;
    std::string text;
};

class DelimitedText : public testing::TestWithParam<DelimitedCase>
{
};

TEST_P(DelimitedText, ReadsQuotedAndPlainItems)
{
    TextList list;
    list.setDelimitedText(GetParam().text);
    EXPECT_EQ(list.lines(), GetParam().lines);
}

// Inside quotes a doubled quote stands for one, and a comma or blank belongs to the item. A comma
// at the end opens one more, empty item, so a, gives two. An empty text gives no items, while a
// pair of quotes gives one empty item.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedText,
    testing::Values(DelimitedCase{"Plain", {"a", "b"}, "a,b"},
                    DelimitedCase{"BlankQuoted", {"a b", "c"}, "\"a b\",c"},
                    DelimitedCase{"QuoteAndComma", {"say \"hi\"", "x,y"}, "\"say \"\"hi\"\"\",\"x,y\""},
                    DelimitedCase{"EmptyItemBetween", {"a", "", "b"}, "a,,b"},
                    DelimitedCase{"OneEmptyItem", {""}, "\"\""},
                    DelimitedCase{"EmptyLastItem", {"a", ""}, "a,"},
                    DelimitedCase{"MarkersAndTab", {"\\TITRE;", "0=\\PROG;", "\ttab"}, "\\TITRE;,0=\\PROG;,\"\ttab\""},
                    DelimitedCase{"NoItems", {}, ""}),
    test::caseName);

TEST(DelimitedText, ReadsQuotedItemsWithTheirOwnDelimiter)
{
    TextList list;
    // The delimiter has to be set before the text is read, since the reading splits at once.
    list.setDelimiter(';');
    // The semicolon inside the quoted Filter item does not split it; the one at the very end adds
    // the empty fourth item.
    list.setDelimitedText("\"[S]\";\"Path src. File=./\";\"Filter=*.LST;*.TXT\";");
    EXPECT_EQ(list.lines(), (Lines{"[S]", "Path src. File=./", "Filter=*.LST;*.TXT", ""}));
}

TEST(DelimitedText, UnquotedBlanksSeparateItems)
{
    TextList list;
    // The blanks around the comma and at the start add no empty items, unlike two commas in a row.
    list.setDelimitedText(" a b , c");
    EXPECT_EQ(list.lines(), (Lines{"a", "b", "c"}));
}

} // namespace
} // namespace kova
