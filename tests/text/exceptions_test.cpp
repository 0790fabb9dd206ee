/*
 * Pins the exact French texts that failures turn into, from a single errno value up to a whole
 * sentence naming the file. Three tables drive the parametrised suites: sentences built by
 * FileError itself, exceptions that pass through runOnFile, and reasons from systemReason; a last
 * plain test calls failureText on standard exceptions. Texts are compared whole, so a change of
 * wording, spacing or punctuation in the messages must be made here too.
 */
#include "text/exceptions.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace kova {
namespace {

using test::PrintTo;

struct FileErrorCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique within its
    // table and made of letters, digits or underscores.
    const char *name;
    FileError::Operation operation;
    std::string message;
};

class FileErrorMessages : public testing::TestWithParam<FileErrorCase>
{
};

TEST_P(FileErrorMessages, NameTheOperationThePathAndTheReason)
{
    // The reason is given as ready text, so it must come out word for word: the English
    // "Permission denied" stays as it is inside the French sentence, and only the words before the
    // path depend on the operation.
    const FileError error(GetParam().operation, "/data/prog.lst", "Permission denied");
    EXPECT_EQ(error.message(), GetParam().message);
    EXPECT_EQ(error.operation(), GetParam().operation);
    EXPECT_EQ(error.path(), "/data/prog.lst");
    EXPECT_EQ(error.reason(), "Permission denied");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FileErrorMessages,
    testing::Values(
        FileErrorCase{"Open", FileError::Operation::Open,
                      "Impossible d'ouvrir le fichier « /data/prog.lst » : Permission denied"},
        FileErrorCase{"Create", FileError::Operation::Create,
                      "Impossible de créer le fichier « /data/prog.lst » : Permission denied"},
        FileErrorCase{"Read", FileError::Operation::Read,
                      "Erreur de lecture du fichier « /data/prog.lst » : Permission denied"},
        FileErrorCase{"Write", FileError::Operation::Write,
                      "Erreur d'écriture du fichier « /data/prog.lst » : Permission denied"},
        FileErrorCase{"Process", FileError::Operation::Process,
                      "Impossible de traiter le fichier « /data/prog.lst » : Permission denied"}),
    test::caseName);

struct FailureCase
{
    const char *name;
    // Run inside runOnFile and expected to throw: a step that returns normally fails the test.
    std::function<void()> step;
    std::string message;
};

class FailuresOnAFile : public testing::TestWithParam<FailureCase>
{
};

// Shows what runOnFile lets out when its step throws: an Exception whose message names the file.
// An exception of another type would miss the handler below and fail the test as uncaught.
TEST_P(FailuresOnAFile, NameTheFileInFrench)
{
    try {
        runOnFile("/data/prog.lst", GetParam().step);
        ADD_FAILURE() << "nothing thrown";
    } catch (const Exception &error) {
        EXPECT_EQ(error.message(), GetParam().message);
        // For an Exception, failureText must give the message unchanged, without the "Erreur
        // inattendue (...)" that it puts around other standard errors.
        EXPECT_EQ(failureText(error), GetParam().message);
    }
}

// The first two rows are foreign exceptions, which get the sentence of the Process operation
// around their text. The third is already a FileError: it keeps its own "Erreur de lecture" and
// names the path once, where a second wrapping would begin with "Impossible de traiter".
INSTANTIATE_TEST_SUITE_P(
    Failures, FailuresOnAFile,
    testing::Values(
        FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                    "Impossible de traiter le fichier « /data/prog.lst » : Mémoire insuffisante"},
        FailureCase{"OtherStandardError", [] { throw std::length_error("basic_string::_M_create"); },
                    "Impossible de traiter le fichier « /data/prog.lst » : Erreur inattendue "
                    "(basic_string::_M_create)"},
        FailureCase{"OwnErrorPassesUnchanged",
                    [] { throw FileError(FileError::Operation::Read, "/data/prog.lst", "Input/output error"); },
                    "Erreur de lecture du fichier « /data/prog.lst » : Input/output error"}),
    test::caseName);

struct ReasonCase
{
    const char *name;
    int error;
    std::string reason;
};

class SystemReasons : public testing::TestWithParam<ReasonCase>
{
};

// The C library would word them in the process's language, English or German
// in a French sentence.
TEST_P(SystemReasons, AreFrenchWhateverTheLocale)
{
    EXPECT_EQ(systemReason(GetParam().error), GetParam().reason);
}

// The last row takes the fallback: 4095 has no French wording, so the number itself is shown, as
// "Erreur système n° 4095".
INSTANTIATE_TEST_SUITE_P(
    Errors, SystemReasons,
    testing::Values(ReasonCase{"Permission", EACCES, "Permission refusée"},
                    ReasonCase{"Missing", ENOENT, "Aucun fichier ou dossier de ce nom"},
                    ReasonCase{"FullDisk", ENOSPC, "Plus de place sur le disque"},
                    ReasonCase{"ReadOnly", EROFS, "Système de fichiers en lecture seule"},
                    ReasonCase{"LinkLoop", ELOOP, "Trop de niveaux de liens symboliques"},
                    ReasonCase{"WithoutFrenchWords", 4095, "Erreur système n° 4095"}),
    test::caseName);

TEST(FailureText, SaysOutOfMemoryInFrench)
{
    EXPECT_EQ(failureText(std::bad_alloc()), "Mémoire insuffisante");
    // std::bad_array_new_length derives from std::bad_alloc, and both from std::exception, so the
    // memory case has to be told apart before the general one or these would read "Erreur
    // inattendue".
    EXPECT_EQ(failureText(std::bad_array_new_length()), "Mémoire insuffisante");
    EXPECT_EQ(failureText(std::runtime_error("boom")), "Erreur inattendue (boom)");
}

} // namespace
} // namespace kova
