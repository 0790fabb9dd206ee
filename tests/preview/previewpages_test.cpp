#include "preview/previewpages.h"

#include "preview/previewpass.h"

#include "filter/memorystreams.h"
#include "jobs/listingtree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kova::preview {
namespace {

const TextList kKeywords{"\\TITRE;", "\\ROUT:"};
const std::size_t kLongLine = kMostShownBytes + 100;

// Over ten pages: more than are held. The last line of the first page ends
// its text at a Ctrl-Z, so the next page starts after the rest of it; a lone
// CR, CR LF and LF line ends; a line longer than is shown, its keyword past
// what is shown.
std::string manyPages()
{
    std::string text;
    for (std::size_t i = 1; i <= 10 * kLinesPerPage + 17; ++i) {
        if (i == kLinesPerPage)
            text += "0512 ; \\ROUT: x\x1A rest ; \\TITRE; skipped\n";
        else if (i == kLinesPerPage + 1)
            text += std::string(kLongLine, 'x') + " \\TITRE; long\r\n";
        else if (i % 3 == 0)
            text += std::to_string(i) + " 3E\r00 ; \\TITRE; t\r\n";
        else if (i % 7 == 0)
            text += "\\ROUT: " + std::to_string(i) + "\n";
        else
            text += std::to_string(i) + " C9 RET\n";
    }
    return text;
}

// Each line as the whole pass reads it: its number, its bytes and its cut.
struct PassLine
{
    std::uint64_t number;
    std::string text;
    LineCut cut;
};

std::vector<PassLine> wholePassLines(const std::string &text, const TextList &keywords)
{
    std::vector<PassLine> lines;
    visitLines(test::memoryReader(text, 4096), LineCutter(keywords),
               [&](std::uint64_t number, std::string_view line, const LineCut &cut) {
                   lines.push_back({number, std::string(line), cut});
               });
    return lines;
}

// A page's line is the pass's line, held from where the page says (where it
// is held from is checked with written-out values below).
void expectSameLine(const PreviewLine &line, const PassLine &expected)
{
    EXPECT_EQ(line.number, expected.number);
    EXPECT_EQ(line.length, expected.text.size()) << "line " << expected.number;
    EXPECT_EQ(line.cut, expected.cut) << "line " << expected.number;
    ASSERT_LE(line.heldFrom, expected.text.size()) << "line " << expected.number;
    EXPECT_EQ(line.text, expected.text.substr(line.heldFrom, kMostShownBytes)) << "line " << expected.number;
}

class PreviewPagesTest : public testing::Test
{
protected:
    PreviewPages &pagesOf(const std::string &text, const TextList &keywords = kKeywords)
    {
        m_tree.write("source.lst", text);
        m_source = std::make_unique<platform::SourceFile>(m_tree.path("source.lst"));
        m_pages = std::make_unique<PreviewPages>(*m_source, std::make_shared<LineCutter>(keywords));
        return *m_pages;
    }

    static void findAll(PreviewPages &pages)
    {
        while (pages.findMore()) {
        }
    }

private:
    test::ListingTree m_tree;
    std::unique_ptr<platform::SourceFile> m_source;
    std::unique_ptr<PreviewPages> m_pages;
};

TEST_F(PreviewPagesTest, LinesFoundAPageAtATime)
{
    PreviewPages &pages = pagesOf(manyPages());
    EXPECT_EQ(pages.linesFound(), 0U);
    EXPECT_TRUE(pages.findMore());
    EXPECT_EQ(pages.linesFound(), kLinesPerPage);
    EXPECT_FALSE(pages.endFound());
    findAll(pages);
    EXPECT_TRUE(pages.endFound());
    EXPECT_EQ(pages.linesFound(), 10 * kLinesPerPage + 17);
    EXPECT_FALSE(pages.findMore());
}

// Pages no longer held are read again from where they start, forwards and
// backwards, and give the lines the whole pass reads.
TEST_F(PreviewPagesTest, EveryLineAsTheWholePassReadsItInAnyOrder)
{
    const std::string text = manyPages();
    const std::vector<PassLine> expected = wholePassLines(text, kKeywords);
    PreviewPages &pages = pagesOf(text);
    findAll(pages);
    ASSERT_EQ(pages.linesFound(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectSameLine(pages.line(i), expected[i]);
    for (std::size_t i = expected.size(); i-- > 0;)
        expectSameLine(pages.line(i), expected[i]);
    EXPECT_EQ(pages.line(kLinesPerPage).heldFrom, kLongLine + 1 - kCutBytesBeforeKeyword)
        << "the long line read again is held where its keyword shows";
}

// A long line is held in part: from its start when its keyword is in that
// part, else from a little before its keyword, so that what is written shows.
TEST_F(PreviewPagesTest, ALongLineIsHeldInPartWhereItsKeywordShows)
{
    const std::string longCut(kLongLine, 'x');
    const std::string tail(kMostShownBytes, 'y');
    PreviewPages &pages = pagesOf("a \\ROUT: " + tail + "\n" + longCut + " \\TITRE; long\n" + longCut + "\n");
    pages.findMore();

    const PreviewLine &early = pages.line(0);
    EXPECT_EQ(early.heldFrom, 0U);
    EXPECT_EQ(early.text, ("a \\ROUT: " + tail).substr(0, kMostShownBytes));

    const PreviewLine &late = pages.line(1);
    EXPECT_EQ(late.length, kLongLine + 13);
    EXPECT_EQ(late.cut.cutLength, kLongLine + 1);
    EXPECT_EQ(late.heldFrom, kLongLine + 1 - kCutBytesBeforeKeyword);
    EXPECT_EQ(late.text, std::string(kCutBytesBeforeKeyword - 1, 'x') + " \\TITRE; long");

    const PreviewLine &uncut = pages.line(2);
    EXPECT_EQ(uncut.heldFrom, 0U);
    EXPECT_EQ(uncut.text.size(), kMostShownBytes);
}

// Held pages and pages read later all follow the new keywords, a page
// holding a clipped line included.
TEST_F(PreviewPagesTest, OtherKeywordsChangeTheCutsOfEveryLine)
{
    const std::string text = manyPages();
    const TextList others{"RET", "\\titre;"};
    const std::vector<PassLine> expected = wholePassLines(text, others);
    PreviewPages &pages = pagesOf(text);
    findAll(pages);
    pages.line(0);
    pages.line(kLinesPerPage);
    pages.setCutter(std::make_shared<LineCutter>(others));
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectSameLine(pages.line(i), expected[i]);
}

TEST_F(PreviewPagesTest, SmallSourcesAsARunReadsThem)
{
    struct Row
    {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows{
        {"", {""}},
        {"\x1A"
         "after",
         {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\n", {"a"}},
    };
    for (const Row &row : rows) {
        PreviewPages &pages = pagesOf(row.text);
        findAll(pages);
        ASSERT_EQ(pages.linesFound(), row.lines.size()) << testing::PrintToString(row.text);
        for (std::size_t i = 0; i < row.lines.size(); ++i)
            EXPECT_EQ(pages.line(i).text, row.lines[i]);
    }
}

} // namespace
} // namespace kova::preview
