/*
 * Checks how SettingsText reads, writes and merges the sections of an INI-like text held as lines.
 * Most tests load lines through textOf, run one operation and compare the complete result, often
 * with the modified flag as well. The merge tests also run mergeText against a section-by-section
 * model built from the simpler operations, on fixed rows and on random texts. The last tests add a
 * fake scrambler, with which even a read of a "+" key can rewrite the text.
 */
#include "settings/sectionedtext.h"
#include "settings/settingstext.h"

#include "settings/valuescrambler.h"
#include "text/exceptions.h"

#include <QLocale>

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// The text starts with its modified flag clear, which the tests that later expect isModified() to
// be false rely on.
SettingsText textOf(const Lines &lines)
{
    SettingsText data;
    data.assign(TextList(lines));
    return data;
}

const Lines kTwoSections{"[A]", "x=1", "", "[B]", "y=2"};

TEST(SettingsTextTest, ReadSectionFindsHeaderIgnoringCaseAndStopsAtNextSectionLine)
{
    // The literals with escapes are split because the c of "cole" is a hex digit and would
    // otherwise be taken into the escape. C3 89 and C3 A9 are the UTF-8 forms of a capital and a
    // small e acute, so the lookup has to fold case beyond ASCII.
    const SettingsText data = textOf({"top=0", "[A]", "x=1", "", "  ", "p=C:\\[x]", "q=2", " \t[C]", "z=3",
                                   "[B]", "y=2", "[\xc3\x89" "cole]", "e=1"});
    // The empty line is dropped but the line of two blanks stays. The bracket inside p=C:\[x] does
    // not end the section, while the indented [C] line does.
    EXPECT_EQ(data.readSection("a").lines(), (Lines{"x=1", "  ", "p=C:\\[x]", "q=2"}));
    EXPECT_EQ(data.readSection("[B]").lines(), (Lines{"y=2"}));
    EXPECT_EQ(data.readSection("\xc3\xa9" "COLE").lines(), (Lines{"e=1"}));
    // The indented [C] line ends section A, yet it is not found as a header itself, because blanks
    // stand before its bracket.
    EXPECT_TRUE(data.readSection("C").isEmpty());
}

struct SectionLineCase
{
    const char *name;
    std::string line;
    bool isSection;
};

class SectionLine : public testing::TestWithParam<SectionLineCase> {};

TEST_P(SectionLine, IsALineWhoseFirstNonBlankIsABracket)
{
    EXPECT_EQ(isSectionLine(GetParam().line), GetParam().isSection);
}

// A control byte such as \x01 counts as a blank before the bracket, but the byte \xa0 does not.
// The names feed googletest's test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SettingsTextTest, SectionLine,
    testing::Values(SectionLineCase{"Header", "[A]", true},
                    SectionLineCase{"BlanksAndControlsBefore", " \t\x01[A", true},
                    SectionLineCase{"BracketAlone", "[", true},
                    SectionLineCase{"BracketInValue", "Path Find File=/data/proj [1]/", false},
                    SectionLineCase{"BracketInName", "a[=1", false},
                    SectionLineCase{"NoBreakSpaceIsNoBlank", "\xa0[A]", false},
                    SectionLineCase{"BlanksOnly", " \t ", false},
                    SectionLineCase{"Empty", "", false}),
    [](const testing::TestParamInfo<SectionLineCase> &row) { return std::string(row.param.name); });

TEST(SettingsTextTest, HeaderWithBlanksAroundBracketsIsNotTheSection)
{
    const SettingsText data = textOf({" [A] ", "x=1"});
    EXPECT_TRUE(data.readSection("A").isEmpty());
}

struct WriteCase
{
    const char *name;
    Lines before;
    std::string section, key, value;
    Lines after;
};

class WriteStringLayout : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteStringLayout, RewritesTheWholeSection)
{
    const WriteCase &c = GetParam();
    SettingsText data = textOf(c.before);
    data.writeString(c.section, c.key, c.value);
    EXPECT_EQ(data.lines(), c.after);
    // The flag is expected in every row, even in EmptyValueCannotRemoveKey, where the lines come
    // out just as they went in.
    EXPECT_TRUE(data.isModified());
}

// A write rebuilds the section from its entries: lines without "=" and empty lines inside it go,
// and the header and the key take the caller's spelling. So writing z=3 to section "a" turns [A],
// "; note", "", x=1 into [a], x=1, z=3. Exactly one empty line is put before a following section
// if there was none, while those already standing before the header stay. An empty value neither
// removes x=1 nor adds k, although a missing section still gets its header.
INSTANTIATE_TEST_SUITE_P(
    SettingsTextTest, WriteStringLayout,
    testing::Values(
        WriteCase{"NewKeyAtEndOfSection", kTwoSections, "A", "z", "3",
                  {"[A]", "x=1", "z=3", "", "[B]", "y=2"}},
        WriteCase{"ExistingKeyKeepsPlaceTakesCallersCase", kTwoSections, "A", "X", "5",
                  {"[A]", "X=5", "", "[B]", "y=2"}},
        WriteCase{"EmptyValueCannotRemoveKey", kTwoSections, "A", "x", "", kTwoSections},
        WriteCase{"MissingSectionAppended", kTwoSections, "C", "k", "v",
                  {"[A]", "x=1", "", "[B]", "y=2", "", "[C]", "k=v"}},
        WriteCase{"MissingSectionWithEmptyValueGetsHeaderOnly", kTwoSections, "C", "k", "",
                  {"[A]", "x=1", "", "[B]", "y=2", "", "[C]"}},
        WriteCase{"EmptyLineAddedBeforeFollowingSection", {"[A]", "x=1", "[B]"}, "A", "z", "3",
                  {"[A]", "x=1", "z=3", "", "[B]"}},
        WriteCase{"EmptyLineAddedBeforeRewrittenHeader", {"[A]", "x=1", "[B]"}, "B", "k", "v",
                  {"[A]", "x=1", "", "[B]", "k=v"}},
        WriteCase{"NotesAndEmptyLinesDroppedHeaderAsCallerWrites", {"[A]", "; note", "", "x=1", "", "[B]"},
                  "a", "z", "3", {"[a]", "x=1", "z=3", "", "[B]"}},
        WriteCase{"EmptyLinesBeforeOldHeaderStay", {"top", "", "", "[A]", "x=1"}, "A", "x", "2",
                  {"top", "", "", "[A]", "x=2"}},
        WriteCase{"FirstSectionOfEmptyTextHasNoEmptyLineBefore", {}, "A", "k", "v", {"[A]", "k=v"}}),
    [](const testing::TestParamInfo<WriteCase> &row) { return std::string(row.param.name); });

TEST(SettingsTextTest, WriteSectionWithEmptyNameTakesNameFromFirstLine)
{
    SettingsText data;
    // With an empty name the first line serves as the header and is not stored as an entry; "no
    // equals" is dropped for want of a "=".
    data.writeSection("", TextList{"[N]", "a=1", "no equals"});
    EXPECT_EQ(data.lines(), (Lines{"[N]", "a=1"}));
}

TEST(SettingsTextTest, MergeSectionKeepsPlacesAndLastLineOfANameWins)
{
    SettingsText data = textOf({"[A]", "x=1", "y=1"});
    // The lines are applied in order and names match in either case: x=9 takes the place of x=1,
    // w=0 goes to the end, then X=8 takes the place of x=9. The entry y=1 is not named and stays.
    data.mergeSection("A", TextList{"x=9", "w=0", "X=8"});
    EXPECT_EQ(data.lines(), (Lines{"[A]", "X=8", "y=1", "w=0"}));
}

TEST(SettingsTextTest, MergeSectionLineWithoutEqualsReplacesNamelessEntryAndIsDropped)
{
    SettingsText data = textOf({"[A]", "=old", "x=1"});
    // A line without "=" has an empty name, so it matches "=old" and takes its place. It is then
    // dropped when the section is written, so both are gone.
    data.mergeSection("A", TextList{"note"});
    EXPECT_EQ(data.lines(), (Lines{"[A]", "x=1"}));
}

TEST(SettingsTextTest, MergeSectionWithEmptyNameUsesFirstLineAsName)
{
    SettingsText data = textOf({"[N]", "a=1"});
    data.mergeSection("", TextList{"[N]", "b=2"});
    EXPECT_EQ(data.lines(), (Lines{"[N]", "a=1", "b=2"}));
}

TEST(SettingsTextTest, NamelessSectionWriteWithEmptyListFailsWithoutChange)
{
    SettingsText data = textOf(kTwoSections);
    // Neither a name nor a first line is given here, so there is no header to write. Both calls
    // must fail before they touch the text, which lets them share one object.
    for (const bool merge : {false, true}) {
        EXPECT_THROW_MSG(merge ? data.mergeSection("", TextList()) : data.writeSection("", TextList()),
                         ValueError, "Section sans nom ni ligne d'en-tête : rien à écrire");
    }
    EXPECT_EQ(data.lines(), kTwoSections);
    EXPECT_FALSE(data.isModified());
}

TEST(SettingsTextTest, SectionNamesTakeEverySectionLineFromItsBracketLessFirstAndLastCharacter)
{
    const SettingsText data = textOf({"[A]", "p=C:\\[x]", "[]", "[", "  [B]", "\t[KEYWORD]", "[C"});
    // The name runs from the bracket to the end of the line, less one character at either end,
    // whatever the last one is. So "[C" gives an empty name just as "[]" and "[" do, and "  [B]"
    // gives B. Empty names are kept in the list, so callers have to skip them.
    EXPECT_EQ(data.sectionNames().lines(), (Lines{"A", "", "", "B", "KEYWORD", ""}));
}

TEST(SettingsTextTest, HasSectionIsACaseSensitiveSubstringTest)
{
    const SettingsText data = textOf({"[KEYWORD]", "0=x"});
    // KEY is found because it is part of KEYWORD. This loose test decides in mergeText between
    // merging and writing a section, so its odd answers show in the merged text.
    EXPECT_TRUE(data.hasSection("KEY"));
    EXPECT_TRUE(data.hasSection("KEYWORD"));
    EXPECT_FALSE(data.hasSection("keyword"));
    EXPECT_FALSE(data.hasSection(""));
}

TEST(SettingsTextTest, MergeTextMergesSectionsOfSameNameAndAppendsOthers)
{
    SettingsText data = textOf({"[A]", "x=1", "y=1", "", "[B]", "b=1"});
    // The names in the list are A, C and A again, but both reads of A find the first [A], so x=7
    // is never used. Lines before the first header, such as junk, belong to no section and are
    // left out.
    data.mergeText(TextList{"junk", "[A]", "x=2", "z=3", "", "[C]", "c=1", "[A]", "x=7"});
    EXPECT_EQ(data.lines(), (Lines{"[A]", "x=2", "y=1", "z=3", "", "[B]", "b=1", "", "[C]", "c=1"}));
}

TEST(SettingsTextTest, MergeTextReplacesSectionWhoseNameDiffersInCase)
{
    SettingsText data = textOf({"[A]", "x=1", "y=1"});
    // The test for an existing section heeds case and misses [A], so the section is written
    // instead of merged. The write does ignore case, finds [A] and replaces it, which loses y=1.
    data.mergeText(TextList{"[a]", "x=2"});
    EXPECT_EQ(data.lines(), (Lines{"[a]", "x=2"}));
}

TEST(SettingsTextTest, MergeTextLeavesOutNamelessSections)
{
    SettingsText data = textOf({"[A]", "x=1"});
    data.mergeText(TextList{"[]", "q=1", "[B]", "b=1"});
    EXPECT_EQ(data.lines(), (Lines{"[A]", "x=1", "", "[B]", "b=1"}));
}

// mergeText stands for these steps, taken section by section.
void mergeTextStepByStep(SettingsText &data, const TextList &list)
{
    SettingsText source;
    source.assign(list);
    // Repeated names stay in the list, and each repeat reads the first section of that name again.
    const TextList names = source.sectionNames();
    for (const std::string &name : names.lines()) {
        // An empty name would make mergeSection or writeSection take its name from the first
        // entry.
        if (name.empty())
            continue;
        TextList entries = source.readSection(name);
        // The question goes to the target as the earlier sections have left it, so the order of
        // the names matters. A merge folds repeated entries into one, while a write keeps them as
        // they stand.
        if (data.hasSection(name))
            data.mergeSection(name, entries);
        else
            data.writeSection(name, std::move(entries));
    }
}

struct MergeTextCase
{
    const char *name;
    Lines before;
    Lines list;
    Lines after;
};

class MergeTextCases : public testing::TestWithParam<MergeTextCase> {};

TEST_P(MergeTextCases, GivesTheTextOfItsSectionBySectionSteps)
{
    const MergeTextCase &c = GetParam();
    SettingsText data = textOf(c.before);
    SettingsText stepByStep = textOf(c.before);

    data.mergeText(TextList(c.list));
    mergeTextStepByStep(stepByStep, TextList(c.list));
    // Both results are held to the table, so a mistake shared by mergeText and the model cannot
    // pass as agreement.
    EXPECT_EQ(data.lines(), c.after);
    EXPECT_EQ(stepByStep.lines(), c.after);
    EXPECT_EQ(data.isModified(), stepByStep.isModified());
}

// In LaterCaseVariantReadsFirstOccurrenceAndRenames, A is written first; then "a" is not found by
// case, reads x=1 from the first [A] and rewrites the section under [a]. In
// RepeatedNameMergedWhenPartOfAnotherName, AB contains B, so B is merged and X=2 replaces x=1;
// beside [C] both lines are kept. "[[A]]" has the name "[A]", which is taken as a full header: no
// such section is in the list, so [A] is written empty.
INSTANTIATE_TEST_SUITE_P(
    SettingsTextTest, MergeTextCases,
    testing::Values(
        MergeTextCase{"LaterCaseVariantReadsFirstOccurrenceAndRenames", {},
                      {"[A]", "x=1", "[a]", "y=2"}, {"[a]", "x=1"}},
        MergeTextCase{"RepeatedNameMergedWhenPartOfAnotherName", {"[AB]", "k=0"},
                      {"[B]", "x=1", "X=2"}, {"[AB]", "k=0", "", "[B]", "X=2"}},
        MergeTextCase{"RepeatedNameKeptWhenNoNameHoldsIt", {"[C]", "k=0"},
                      {"[B]", "x=1", "X=2"}, {"[C]", "k=0", "", "[B]", "x=1", "X=2"}},
        MergeTextCase{"LineWithoutEqualsTakesPlaceOfNamelessEntry", {"[A]", "=old", "x=1", "[Z]"},
                      {"[A]", "note", "y=2"}, {"[A]", "x=1", "y=2", "", "[Z]"}},
        MergeTextCase{"BracketedNameIsItsOwnHeader", {"[A]", "y=1"}, {"[[A]]", "x=1"}, {"[A]"}},
        MergeTextCase{"BlankLedSectionLineNamesItsSection", {"top", "[A]", "x=1"}, {"  [B]", "b=1"},
                      {"top", "[A]", "x=1", "", "[B]"}},
        MergeTextCase{"SectionsOfTheTextKeepTheirPlaces", {"[A]", "x=1", "[B]", "y=1", "", "[C]"},
                      {"[C]", "z=1", "[B]", "y=2", "[D]"},
                      {"[A]", "x=1", "", "[B]", "y=2", "", "[C]", "z=1", "", "[D]"}}),
    [](const testing::TestParamInfo<MergeTextCase> &row) { return std::string(row.param.name); });

// Random texts drawn from lines that meet the rules' corners: headers in
// other cases or in brackets, repeated and nameless entries, bytes that are
// no valid text, names held in other names.
TEST(SettingsTextTest, MergeTextOfRandomTextsGivesItsStepsText)
{
    const Lines pool{"[A]", "[a]", "[B]", "[AB]", " [A]", "[[A]]", "[]", "[", "[\xc3\x89]", "[\xc3\xa9]",
                     "[\xff]", "a=1", "A=2", "b=1", "B=", "=x", "x", "", "  ", "a =1", "\xc3\xa9=1",
                     "\xc3\x89=2", "\xff=1", "p=C:\\[x]"};
    // The fixed seed makes every run draw the same texts. The engine's raw output is used with a
    // remainder because the standard fixes it, whereas the results of its distributions may differ
    // between libraries.
    std::mt19937 random(20240517);
    const auto randomLines = [&] {
        // Gives 0 to 9 lines, so empty texts and empty lists come up too.
        Lines lines(random() % 10);
        for (std::string &line : lines)
            line = pool[random() % pool.size()];
        return lines;
    };
    for (int i = 0; i < 2000; ++i) {
        const Lines before = randomLines();
        const TextList list(randomLines());
        SettingsText data = textOf(before);
        SettingsText stepByStep = textOf(before);
        data.mergeText(list);
        mergeTextStepByStep(stepByStep, list);
        // Stops at the first difference; the case number is enough to find it again, as the
        // sequence is fixed.
        ASSERT_EQ(data.lines(), stepByStep.lines()) << "case " << i;
    }
}

struct ReadCase
{
    const char *name;
    std::string entry;
    std::string key;
    std::string entryRead;
    std::string valueRead;
};

class ReadEntryAndValue : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadEntryAndValue, GivesKeyAsWrittenAndValueTrimmed)
{
    const ReadCase &c = GetParam();
    SettingsText data = textOf({"[A]", c.entry});
    // The entry comes back with the caller's spelling of the key and its value untouched, while
    // readValue trims the value. An absent key and an empty value both give an empty string, so
    // the caller cannot tell them apart.
    EXPECT_EQ(data.readEntry("A", c.key), c.entryRead);
    EXPECT_EQ(data.readValue("A", c.key), c.valueRead);
    EXPECT_FALSE(data.isModified());
}

// The first "=" ends the name, so k=a=b has the value a=b. In "k =1" the blank belongs to the
// name, so a search for k finds nothing.
INSTANTIATE_TEST_SUITE_P(SettingsTextTest, ReadEntryAndValue,
                         testing::Values(ReadCase{"ValueTrimmed", "k=  v w  ", "k", "k=  v w  ", "v w"},
                                         ReadCase{"ValueKeepsLaterEquals", "k=a=b", "k", "k=a=b", "a=b"},
                                         ReadCase{"KeyInOtherCase", "K=1", "k", "k=1", "1"},
                                         ReadCase{"EmptyValue", "k=", "k", "", ""},
                                         ReadCase{"BlankBeforeEquals", "k =1", "k", "", ""},
                                         ReadCase{"OtherKey", "other=1", "k", "", ""}),
                         test::caseName);

TEST(SettingsTextTest, WriteValueTrimsTheValue)
{
    SettingsText data;
    // The carriage return is trimmed like the blanks, while the blank between v and w stays.
    data.writeValue("A", "k", " \t v w \r");
    EXPECT_EQ(data.lines(), (Lines{"[A]", "k=v w"}));
}

TEST(SettingsTextTest, EmptyKeyIsARangeErrorBeforeAnyChange)
{
    SettingsText data = textOf(kTwoSections);
    // The reads are listed with the writes because the key check must come first in both. Since no
    // call may change anything, one text serves them all.
    const std::vector<std::function<void()>> operations{
        [&] { data.writeString("A", "", "v"); }, [&] { data.readEntry("A", ""); },
        [&] { data.writeValue("A", "", "v"); },  [&] { data.readValue("A", ""); },
        [&] { data.writeBool("A", "", true); },  [&] { data.readBool("A", ""); },
    };
    for (const auto &operation : operations) {
        // The message gives the section as a header in brackets, although the caller passed a bare
        // A.
        EXPECT_THROW_MSG(operation(), ValueError, "Nom de clé vide dans la section « [A] »");
    }
    EXPECT_EQ(data.lines(), kTwoSections);
    EXPECT_FALSE(data.isModified());
}

TEST(SettingsTextTest, WritesSetModified)
{
    SettingsText data;
    data.writeSection("A", TextList{"x=1"});
    EXPECT_TRUE(data.isModified());
    // Cleared so that the next check shows writeString setting the flag by itself.
    data.setModified(false);
    data.writeString("A", "x", "2");
    EXPECT_TRUE(data.isModified());
}

struct BoolCase
{
    const char *name;
    std::string stored;
    bool expected;
};

class ReadBoolValue : public testing::TestWithParam<BoolCase> {};

TEST_P(ReadBoolValue, AcceptsWordsAndNumbers)
{
    SettingsText data = textOf({"[A]", "b=" + GetParam().stored});
    EXPECT_EQ(data.readBool("A", "b"), GetParam().expected) << GetParam().stored;
}

// English and French words and their initials are taken, and a number is true when it is not zero.
// So 1e-3 must not be cut to 0, and +0E5 is zero in spite of its exponent. An empty value is
// false, not an error.
INSTANTIATE_TEST_SUITE_P(SettingsTextTest, ReadBoolValue,
                         testing::Values(BoolCase{"TrueWord", "True", true}, BoolCase{"OuiWord", "oui", true},
                                         BoolCase{"YLetter", "Y", true}, BoolCase{"VraiWord", "VRAI", true},
                                         BoolCase{"Two", "2", true}, BoolCase{"MinusOne", "-1", true},
                                         BoolCase{"SmallFraction", "1e-3", true}, BoolCase{"FalseWord", "False", false},
                                         BoolCase{"NonWord", "non", false}, BoolCase{"NLetter", "n", false},
                                         BoolCase{"FauxWord", "Faux", false}, BoolCase{"Zero", "0", false},
                                         BoolCase{"SignedZeroWithExponent", "+0E5", false}, BoolCase{"Empty", "", false}),
                         test::caseName);

TEST(SettingsTextTest, ReadBoolReadsTheUsersDecimalSeparator)
{
    // The text is built with the separator of the system running the test, so under a comma locale
    // it holds 0,0 and 0,5. The half shows that the number is not cut to a whole one before the
    // test against zero.
    const std::string separator = QLocale::system().decimalPoint().toLocal8Bit().toStdString();
    SettingsText data = textOf({"[A]", "zero=0" + separator + "0", "half=0" + separator + "5"});
    EXPECT_FALSE(data.readBool("A", "zero"));
    EXPECT_TRUE(data.readBool("A", "half"));
    EXPECT_FALSE(data.readBool("A", "missing"));
}

TEST(SettingsTextTest, ReadBoolRefusesOtherTexts)
{
    // Three of these start like a number but break off or run on: an exponent without digits, a
    // letter after the digit, a sign alone. They must be refused, not read as far as they go. The
    // loop variable is a std::string so that "+" can join it to the message.
    for (const std::string value : {"maybe", "1e", "1x", "-"}) {
        SettingsText data = textOf({"[A]", "b=" + value});
        EXPECT_THROW_MSG(data.readBool("A", "b"), ValueError,
                         "Valeur booléenne invalide : « " + value
                             + " » pour la clé « b » de la section « [A] » (True, False, Oui, Non, 1, 0…)");
        EXPECT_FALSE(data.isModified());
    }
}

TEST(SettingsTextTest, WriteBoolWritesFirstWords)
{
    SettingsText data;
    data.writeBool("A", "t", true);
    data.writeBool("A", "f", false);
    EXPECT_EQ(data.lines(), (Lines{"[A]", "t=True", "f=False"}));
}

// Marks its form with "<CRH>" and refuses "<CRH>!" like a damaged value.
class FakeScrambler : public ValueScrambler
{
public:
    // Keeps the plain text readable after the mark, so the expected lines can be written by hand.
    std::string scramble(const std::string &plain) const override { return "<CRH>" + plain; }
    bool isScrambled(const std::string &stored) const override
    {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        return stored.rfind("<CRH>", 0) == 0;
    }
    std::string unscramble(const std::string &stored) const override
    {
        if (stored == "<CRH>!")
            throw Exception("damaged");
        // Drops the five characters of the mark. It counts on isScrambled having been true, since
        // substr throws on a text shorter than that.
        return stored.substr(5);
    }
};

class ScrambledKeys : public testing::Test
{
protected:
    ScrambledKeys() : data(textOf({"[S]"}))
    {
        data.setScrambler(std::make_shared<FakeScrambler>());
    }
    SettingsText data;
};

TEST_F(ScrambledKeys, WriteStoresScrambledFormEvenOfEmptyValue)
{
    data.writeString("S", "+k", "abc");
    data.writeString("S", "+e", "");
    data.writeString("S", "plain", "abc");
    // Only names that begin with "+" go through the scrambler. The empty value of +e becomes a
    // non-empty stored form and so gets its line, unlike an empty value under an ordinary key.
    EXPECT_EQ(data.lines(), (Lines{"[S]", "+k=<CRH>abc", "+e=<CRH>", "plain=abc"}));
    EXPECT_EQ(data.readValue("S", "+k"), "abc");
}

TEST_F(ScrambledKeys, PlainValueIsReadAsIsAndStoredScrambled)
{
    data.assign(TextList{"[S]", "+k=abc"});
    // This read also writes: it finds abc unscrambled, returns it, and stores the scrambled form
    // under the caller's spelling +K. The second read then meets the mark and unscrambles.
    EXPECT_EQ(data.readEntry("S", "+K"), "+K=abc");
    EXPECT_EQ(data.lines(), (Lines{"[S]", "+K=<CRH>abc"}));
    EXPECT_TRUE(data.isModified());
    EXPECT_EQ(data.readEntry("S", "+k"), "+k=abc");
}

TEST_F(ScrambledKeys, MissingKeyGetsScrambledEmptyValue)
{
    // The caller gets an empty string, yet the key is added with the scrambled form of an empty
    // value, so the text is no longer what it was.
    EXPECT_EQ(data.readEntry("S", "+k"), "");
    EXPECT_EQ(data.lines(), (Lines{"[S]", "+k=<CRH>"}));
}

TEST_F(ScrambledKeys, UnscrambleErrorPassesOnWithoutChange)
{
    data.assign(TextList{"[S]", "+k=<CRH>!"});
    EXPECT_THROW(data.readEntry("S", "+k"), Exception);
    // The damaged value must stay in place, for storing anything over it would lose the only copy
    // in the text.
    EXPECT_EQ(data.lines(), (Lines{"[S]", "+k=<CRH>!"}));
    EXPECT_FALSE(data.isModified());
}

TEST(SettingsTextTest, PlusKeysAreOrdinaryWithoutScrambler)
{
    SettingsText data = textOf({"[S]", "+k=abc"});
    EXPECT_EQ(data.readEntry("S", "+k"), "+k=abc");
    data.writeString("S", "+n", "v");
    EXPECT_EQ(data.lines(), (Lines{"[S]", "+k=abc", "+n=v"}));
}

} // namespace
} // namespace kova
