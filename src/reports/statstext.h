#pragma once
// The French words of a run's summary, file by file and in total
// ("a.lst : 3 lignes, 2 coupées, 120 octets lus, 96 écrits"). A preview and
// a dry run write nothing: only the bytes read are told.

#include "jobs/outcome.h"

#include <cstddef>
#include <string>

namespace kova {

// What one file's outcome gives: its counts when done, else what became of
// it ("en échec", "ignoré", "arrêté, inchangé").
std::string fileStatsText(const jobs::JobOutcome &outcome, bool writes);

// "Total : 3 fichiers, …", then the files that failed, were left out or
// stopped, when there are.
std::string totalStatsText(std::size_t files, const jobs::RunSummary &summary, bool writes);

} // namespace kova
