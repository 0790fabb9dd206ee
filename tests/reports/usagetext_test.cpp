/*
 * Checks the French refusal of options that cannot go with --preview: the options named, the verb
 * that agrees with their number and the clause that gives the reason.
 */
#include "reports/usagetext.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kova {
namespace {

struct PreviewClashCase
{
    const char *name;
    const char *option;
    // Empty when a single option is to be named; otherwise both are joined by « et » and the verb
    // becomes plural.
    const char *otherOption;
    PreviewClashReason reason;
    std::string text;
};

void PrintTo(const PreviewClashCase &c, std::ostream *out)
{
    *out << c.name;
}

// The reason None ends the sentence after --preview, without a comma or a clause.
const PreviewClashCase kPreviewClashes[] = {
    {"OneOptionThatWrites", "--output", "", PreviewClashReason::WritesNothing,
     "--output ne va pas avec --preview, qui n'écrit aucun fichier"},
    {"TwoSpellingsTakeThePlural", "--backup", "--suffix", PreviewClashReason::WritesNothing,
     "--backup et --suffix ne vont pas avec --preview, qui n'écrit aucun fichier"},
    {"WorkersOfAPreviewThatReadsInTurn", "--jobs", "", PreviewClashReason::ReadsOneAtATime,
     "--jobs ne va pas avec --preview, qui lit les fichiers l'un après l'autre"},
    {"NoReasonToGive", "--quiet", "", PreviewClashReason::None, "--quiet ne va pas avec --preview"},
};

class PreviewClashes : public testing::TestWithParam<PreviewClashCase>
{
};

TEST_P(PreviewClashes, NameTheOptionsAndWhy)
{
    const PreviewClashCase &row = GetParam();
    EXPECT_EQ(previewClashText(row.option, row.otherOption, row.reason), row.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewClashes, testing::ValuesIn(kPreviewClashes), test::caseName);

} // namespace
} // namespace kova
