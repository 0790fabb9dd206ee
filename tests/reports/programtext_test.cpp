/*
 * Checks the program's French error texts, among them a usage error worded by unknownOptionText
 * and completed by usageErrorText with the pointer to --help.
 */
#include "reports/programtext.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(ProgramTextTest, UnknownOptionIsAUsageErrorPointingToHelp)
{
    EXPECT_EQ(usageErrorText(unknownOptionText("--foo")), "option inconnue « --foo » (voir --help)");
}

TEST(ProgramTextTest, StandardOutputWriteErrorGivesItsReasonWhenKnown)
{
    EXPECT_EQ(standardOutputWriteErrorText("Plus de place sur le disque"),
              "erreur d'écriture sur la sortie standard : Plus de place sur le disque");
    // Without a reason the colon goes too.
    EXPECT_EQ(standardOutputWriteErrorText(""), "erreur d'écriture sur la sortie standard");
}

} // namespace
} // namespace kova
