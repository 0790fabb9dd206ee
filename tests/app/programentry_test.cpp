// The last net of the program entries: any exception ends the program with
// status 1 and a French line, after the stack has unwound.
#include "app/programentry.h"

#include "platform/filesystem.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kova::app {
namespace {

using test::PrintTo;

// One way for the body to fail and the line the user should then read. Each row runs as its own
// test through ProgramEntryFailures.
struct ThrowCase
{
    const char *name;
    // Has to throw: if it returned, the body would go on to return 0 and the status check would
    // fail.
    std::function<void()> fail;
    // Only the text after "prog : ", since the test adds that prefix and the final newline itself.
    std::string report;
};

class ProgramEntryFailures : public testing::TestWithParam<ThrowCase>
{
protected:
    // GoogleTest builds a new fixture for each row, so every case starts with its own folder and
    // leftovers of one row can't reach another.
    test::TempFolder m_folder;
};

TEST_P(ProgramEntryFailures, EndWithStatusOneAndLeaveNoTemporaryFile)
{
    std::ostringstream error;
    const int status = runProgramEntry("prog", error, [&] {
        // Lives inside the body, so it is destroyed only if the exception unwinds this frame.
        // Created outside, it would still be alive at the checks below.
        platform::AtomicFileWriter writer(m_folder.path("out.lst"));
        writer.write("half a listing");
        GetParam().fail();
        return 0;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(error.str(), "prog : " + GetParam().report + "\n");
    // An empty folder rules out a half-written out.lst as well as a leftover temporary file.
    EXPECT_TRUE(m_folder.entries().empty()) << "the writer's temporary file is gone";
}

// The rows differ in what can be reported: bad_alloc gets a fixed line, another standard exception
// shows its what() in brackets, FileError gives its own sentence, and the thrown int has no text
// at all.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ProgramEntryFailures,
    testing::Values(ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Mémoire insuffisante"},
                    ThrowCase{"OtherStandardError", [] { throw std::out_of_range("vector"); },
                              "Erreur inattendue (vector)"},
                    ThrowCase{"OwnError", [] { throw FileError(FileError::Operation::Read, "/x/a.lst", "Input/output error"); },
                              "Erreur de lecture du fichier « /x/a.lst » : Input/output error"},
                    ThrowCase{"NoStandardException", [] { throw 42; }, "Erreur inconnue"}),
    [](const testing::TestParamInfo<ThrowCase> &row) { return std::string(row.param.name); });

TEST(ProgramEntry, GivesTheBodysStatusWhenNothingIsThrown)
{
    std::ostringstream error;
    // 2 differs from both success and the failure status 1, so an entry that returned a fixed
    // status would be caught.
    EXPECT_EQ(runProgramEntry("prog", error, [] { return 2; }), 2);
    EXPECT_EQ(error.str(), "");
}

struct RequestCase
{
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char *name;
    std::vector<std::string> parameters;
    InformationRequest expected;
};

class InformationRequests : public testing::TestWithParam<RequestCase> {};

TEST_P(InformationRequests, AreFoundAmongTheParameters)
{
    EXPECT_EQ(informationRequest(GetParam().parameters), GetParam().expected);
}

// Parameters are compared whole and with case, so "/data/--help.lst" and "--HELP" request nothing.
// With two requests the earlier one wins: "--version", "--help" gives Version.
INSTANTIATE_TEST_SUITE_P(
    Cases, InformationRequests,
    testing::Values(RequestCase{"NoParameter", {}, InformationRequest::None},
                    RequestCase{"Source", {"/data/prog.lst", "NOSTART"}, InformationRequest::None},
                    RequestCase{"Help", {"--help"}, InformationRequest::Help},
                    RequestCase{"ShortHelp", {"-h"}, InformationRequest::Help},
                    RequestCase{"Version", {"--version"}, InformationRequest::Version},
                    RequestCase{"AfterASource", {"prog.lst", "--version"}, InformationRequest::Version},
                    RequestCase{"FirstOfTwo", {"--version", "--help"}, InformationRequest::Version},
                    RequestCase{"PathHoldingTheWord", {"/data/--help.lst"}, InformationRequest::None},
                    RequestCase{"OtherCase", {"--HELP"}, InformationRequest::None}),
    [](const testing::TestParamInfo<RequestCase> &row) { return std::string(row.param.name); });

struct OptionCase
{
    const char *name;
    std::vector<std::string> parameters;
    // Holds the offending parameter as typed, dashes included; nullopt when there is none.
    std::optional<std::string> unknown;
};

class UnknownOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(UnknownOptions, AreFoundAmongTheParameters)
{
    EXPECT_EQ(unknownOption(GetParam().parameters), GetParam().unknown);
}

// Only a leading dash followed by more text makes an option: "-" and "./-x.lst" pass as names.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownOptions,
    testing::Values(OptionCase{"NoParameter", {}, std::nullopt},
                    OptionCase{"SourceAndWords", {"/data/prog.lst", "NOSTART", "IniFile=k.ini"}, std::nullopt},
                    OptionCase{"KnownOptions", {"-h", "--help", "--version"}, std::nullopt},
                    OptionCase{"LongOption", {"prog.lst", "--foo"}, "--foo"},
                    OptionCase{"ShortOption", {"-x", "prog.lst"}, "-x"},
                    OptionCase{"FirstOfTwo", {"--foo", "--bar"}, "--foo"},
                    OptionCase{"DashAloneIsAName", {"-"}, std::nullopt},
                    OptionCase{"DashInsideAPath", {"./-x.lst", "/data/--foo.lst"}, std::nullopt}),
    [](const testing::TestParamInfo<OptionCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::app
