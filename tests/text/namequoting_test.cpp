/*
 * Checks how quotedName shows a file name inside French quotation marks. A name without control
 * bytes appears as it is; one control byte is enough to switch the whole name to shell quoting,
 * where plain stretches stand in '...' and control bytes in $'...'.
 */
#include "text/namequoting.h"

#include "support/casename.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

using test::PrintTo;

struct QuotingCase
{
    const char *name;
    std::string fileName;
    // Only the part between the marks: the test adds « and » itself.
    std::string shown;
};

class QuotedName : public testing::TestWithParam<QuotingCase>
{
};

// As GNU ls --quoting-style=shell-escape writes the same names.
TEST_P(QuotedName, ShowsControlBytesAsAShellReadsThem)
{
    EXPECT_EQ(quotedName(GetParam().fileName), "« " + GetParam().shown + " »");
}

// "a\nb.lst" splits into 'a', $'\n' and 'b.lst', written with nothing between them. Neighbouring
// controls share one $'...', and a name that starts or ends with a control gets no empty '' there.
// Bytes without a short escape take three octal digits, as 033 and 177. An apostrophe matters only
// once quoting is on: it closes the quotes, stands as \' and opens them again, so it's becomes
// 'it'\''s'.
INSTANTIATE_TEST_SUITE_P(
    Names, QuotedName,
    testing::Values(QuotingCase{"Ordinary", "dir/a b.lst", "dir/a b.lst"},
                    QuotingCase{"OrdinaryKeepsApostropheAndBackslash", "it's\\x", "it's\\x"},
                    QuotingCase{"AccentsStay", "été.lst", "été.lst"},
                    QuotingCase{"Newline", "a\nb.lst", "'a'$'\\n''b.lst'"},
                    QuotingCase{"CarriageReturnAtTheEnd", "a.lst\r", "'a.lst'$'\\r'"},
                    QuotingCase{"ControlFirst", "\tx", "$'\\t''x'"},
                    QuotingCase{"EscapeInOctal", "e\033[31m", "'e'$'\\033''[31m'"},
                    QuotingCase{"RunOfControls", "a\r\n", "'a'$'\\r\\n'"},
                    QuotingCase{"ApostropheBesideAControl", "it's\tx", "'it'\\''s'$'\\t''x'"},
                    QuotingCase{"DeleteAndAccent", "é\177", "'é'$'\\177'"}),
    test::caseName);

} // namespace
} // namespace kova
