/*
 * Builds a PlanRequest through chained calls, each returning a changed copy and leaving the row it
 * was called on as it was, so a shared row can serve several cases.
 */
#pragma once
// Plan requests written as rows of a table:
// Request(DestinationKind::InPlace).backup(BackupControl::Simple, "~").

#include "jobs/plan.h"

#include <functional>
#include <string>
#include <utility>

namespace kova::test {

using jobs::DestinationKind;
using jobs::PlanRequest;
using platform::BackupControl;

class Request
{
public:
    // Sources stay unset here: the caller adds them to its own copy of the request.
    explicit Request(DestinationKind kind = DestinationKind::BesideSource, std::string target = {})
    {
        m_request.destination = kind;
        m_request.target = std::move(target);
    }
    Request walked(std::string patterns = "*.lst") const
    {
        // Capturing by reference works because with() runs the change before it returns and
        // doesn't keep it.
        return with([&](PlanRequest &r) { r.walk = {true, jobs::NamePatterns(patterns), false}; });
    }
    Request extension(std::string extension) const
    {
        return with([&](PlanRequest &r) { r.naming.extension = extension; });
    }
    Request keptName() const
    {
        return with([](PlanRequest &r) { r.naming.keepName = true; });
    }
    Request replacing() const
    {
        return with([](PlanRequest &r) { r.replacingSourceMeant = true; });
    }
    Request backup(BackupControl control, std::string suffix = ".bak") const
    {
        // The suffix is stored whatever the control: backup(BackupControl::Numbered) still sets
        // ".bak".
        return with([&](PlanRequest &r) {
            r.backup = control;
            r.backupSuffix = suffix;
        });
    }
    Request streams() const
    {
        return with([](PlanRequest &r) { r.streamsAllowed = true; });
    }
    // The reference points into this row, so one taken from a temporary row must be copied within
    // the same expression.
    operator const PlanRequest &() const { return m_request; }

private:
    Request with(const std::function<void(PlanRequest &)> &change) const
    {
        Request changed = *this;
        change(changed.m_request);
        return changed;
    }

    PlanRequest m_request;
};

} // namespace kova::test
