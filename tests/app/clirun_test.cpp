// kovafilter-cli in process, with a pass that fails as memory running out on
// an endless line would: the failure names the source and leaves nothing.
#include "app/cli/clirun.h"

#include "platform/filesystem.h"
#include "support/tempfolder.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace kova::cli {
namespace {

using test::PrintTo;

struct StageCase
{
    const char *name;
    FilterStage stage;
    std::string reason;
};

// Writes a first line through the sink, so a temporary file exists, then fails.
template <typename Failure>
FilterStage failingAfterALine(Failure failure)
{
    return [failure](LineSource &, const KeywordMatcher &, LineSink &sink, std::size_t) -> CutCounts {
        sink.writeLine("first line");
        sink.flush();
        throw failure;
    };
}

class FailingPasses : public testing::TestWithParam<StageCase>
{
protected:
    FailingPasses() { platform::writeWholeFileAtomically(m_folder.path("prog.lst"), "a\n"); }

    test::TempFolder m_folder;
};

TEST_P(FailingPasses, NameTheSourceAndLeaveNothingBehind)
{
    const std::string source = m_folder.path("prog.lst");
    std::ostringstream out;
    std::ostringstream error;

    const int status = runCli({"--output=" + m_folder.path("out.lst"), source}, out, error, GetParam().stage);

    EXPECT_EQ(status, kFileFailure);
    EXPECT_EQ(error.str(),
              "kovafilter-cli : Impossible de traiter le fichier « " + source + " » : " + GetParam().reason + "\n");
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"prog.lst"});
    EXPECT_EQ(platform::readWholeFile(source), "a\n");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FailingPasses,
    testing::Values(StageCase{"OutOfMemory", failingAfterALine(std::bad_alloc()), "Mémoire insuffisante"},
                    StageCase{"LengthError", failingAfterALine(std::length_error("basic_string::_M_create")),
                              "Erreur inattendue (basic_string::_M_create)"}),
    [](const testing::TestParamInfo<StageCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::cli
