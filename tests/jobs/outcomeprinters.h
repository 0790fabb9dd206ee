/*
 * Turns the outcome types into readable text for test output. googletest looks for a PrintTo by
 * argument-dependent lookup, so the overloads stand in the namespace of the types they print. They
 * take their words from problemName and stateName, which a test can also call directly to build a
 * string of its own.
 */
#pragma once
// Outcomes as words in test failures, instead of their bytes.

#include "jobs/outcome.h"

#include <ostream>
#include <string>

namespace kova::jobs {

inline std::string problemName(Problem problem)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new Problem that has no name here.
    switch (problem) {
    case Problem::MissingSource:
        return "MissingSource";
    case Problem::UnreadableSource:
        return "UnreadableSource";
    case Problem::SourceIsFolder:
        return "SourceIsFolder";
    case Problem::NotRegularSource:
        return "NotRegularSource";
    case Problem::DestinationIsSource:
        return "DestinationIsSource";
    case Problem::TwoSourcesOneDestination:
        return "TwoSourcesOneDestination";
    case Problem::DestinationIsAnotherSource:
        return "DestinationIsAnotherSource";
    case Problem::UnreadableFolder:
        return "UnreadableFolder";
    case Problem::DanglingLink:
        return "DanglingLink";
    case Problem::LinkedFolder:
        return "LinkedFolder";
    case Problem::NotRegularFile:
        return "NotRegularFile";
    case Problem::BinaryFile:
        return "BinaryFile";
    case Problem::WideText:
        return "WideText";
    case Problem::MarkWithoutWideText:
        return "MarkWithoutWideText";
    case Problem::CtrlZInPlace:
        return "CtrlZInPlace";
    case Problem::BackupExists:
        return "BackupExists";
    case Problem::BackupIsLinkOfFile:
        return "BackupIsLinkOfFile";
    case Problem::UnsafeLink:
        return "UnsafeLink";
    case Problem::ChangedDuringJob:
        return "ChangedDuringJob";
    case Problem::FileFailure:
        return "FileFailure";
    }
    // Reached only by a value without a case above: one with the number 99 prints as "problem 99".
    return "problem " + std::to_string(static_cast<int>(problem));
}

inline void PrintTo(Problem problem, std::ostream *out)
{
    *out << problemName(problem);
}

// The path is printed even when empty; the other fields appear only when they hold something. An
// issue with just a problem and a path prints as DestinationIsSource path="a.lst".
inline void PrintTo(const Issue &issue, std::ostream *out)
{
    *out << problemName(issue.problem) << " path=\"" << issue.path << '"';
    if (!issue.source.empty())
        *out << " source=\"" << issue.source << '"';
    if (!issue.otherSource.empty())
        *out << " otherSource=\"" << issue.otherSource << '"';
    if (!issue.reason.empty())
        *out << " reason=\"" << issue.reason << '"';
    // Zero stands for no byte count and is left out.
    if (issue.bytes != 0)
        *out << " bytes=" << issue.bytes;
}

inline std::string stateName(JobState state)
{
    switch (state) {
    case JobState::Done:
        return "Done";
    case JobState::Skipped:
        return "Skipped";
    case JobState::Failed:
        return "Failed";
    case JobState::Stopped:
        return "Stopped";
    }
    // As in problemName, an unnamed value still shows its number.
    return "state " + std::to_string(static_cast<int>(state));
}

inline void PrintTo(JobState state, std::ostream *out)
{
    *out << stateName(state);
}

} // namespace kova::jobs
