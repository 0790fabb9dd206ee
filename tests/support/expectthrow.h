#pragma once
// EXPECT_THROW_MSG(statement, Type, message): the statement throws a Type whose
// what() is the message, or matches it when the message is a gMock matcher
// (HasSubstr, StartsWith, AllOf...). A failure names what was thrown instead.
// EXPECT_FILE_ERROR(statement, Operation, message): the same for a FileError
// of that operation (Open, Create, Read, Write, Process).

#include "text/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <sstream>
#include <string>

namespace kova::test {

template <typename Error, typename Statement>
::testing::AssertionResult throwsWithMessage(Statement &&statement,
                                             const ::testing::Matcher<const std::string &> &message)
{
    std::ostringstream expected;
    message.DescribeTo(&expected);
    try {
        statement();
    } catch (const Error &error) {
        ::testing::StringMatchResultListener why;
        if (message.MatchAndExplain(error.what(), &why))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "thrown message \"" << error.what() << "\"\n  expected one that "
                                           << expected.str() << (why.str().empty() ? "" : ", ") << why.str();
    } catch (const std::exception &other) {
        return ::testing::AssertionFailure() << "threw another type: \"" << other.what() << '"';
    } catch (...) {
        return ::testing::AssertionFailure() << "threw something that is no std::exception";
    }
    return ::testing::AssertionFailure() << "threw nothing; expected a message that " << expected.str();
}

template <typename Statement>
::testing::AssertionResult throwsFileError(Statement &&statement, FileError::Operation operation,
                                           const ::testing::Matcher<const std::string &> &message)
{
    std::optional<FileError::Operation> thrown;
    auto result = throwsWithMessage<FileError>(
        [&] {
            try {
                statement();
            } catch (const FileError &error) {
                thrown = error.operation();
                throw;
            }
        },
        message);
    if (result && *thrown != operation)
        return ::testing::AssertionFailure() << "a file error of operation " << static_cast<int>(*thrown)
                                             << ", expected " << static_cast<int>(operation);
    return result;
}

} // namespace kova::test

#define EXPECT_THROW_MSG(statement, Error, message) \
    EXPECT_TRUE(::kova::test::throwsWithMessage<Error>([&] { statement; }, message))

#define EXPECT_FILE_ERROR(statement, operation, message) \
    EXPECT_TRUE(::kova::test::throwsFileError([&] { statement; }, ::kova::FileError::Operation::operation, message))
