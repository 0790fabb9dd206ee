#pragma once
// What the two preview benchmarks share: their options, and the source
// opened as the window opens it, by the run's rules.
//
//   [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]
//
// --shm puts the listing in /dev/shm; --mib is 1024 by default; --quick is a
// short run on a small listing, for a smoke test.

#include "jobs/plan.h"
#include "preview/previewsource.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace kova::bench {

struct PreviewBenchOptions
{
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::size_t runs = 5;
    std::size_t listingMebibytes = 1024;
};

inline PreviewBenchOptions previewBenchOptions(int argc, char **argv, const std::string &program)
{
    PreviewBenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--quick") {
            options.runs = 1;
            options.listingMebibytes = 8;
        } else if (argument == "--shm") {
            options.folder = "/dev/shm";
        } else if (argument == "--dir" && hasValue) {
            options.folder = argv[++i];
        } else if (argument == "--runs" && hasValue) {
            options.runs = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--mib" && hasValue) {
            options.listingMebibytes = std::max<std::size_t>(1, std::strtoul(argv[++i], nullptr, 10));
        } else {
            throw std::invalid_argument("usage: " + program + " [--quick] [--shm | --dir FOLDER] [--runs N] [--mib N]");
        }
    }
    options.folder /= "kova-bench-preview";
    return options;
}

inline std::unique_ptr<platform::SourceFile> openedAsTheWindowOpensIt(const std::filesystem::path &path)
{
    jobs::PlanRequest request;
    request.sources = {path.string()};
    const jobs::Plan plan = jobs::makePlan(request);
    preview::OpenedSource opened = preview::openForPreview(plan.jobs.at(0));
    if (auto *source = std::get_if<std::unique_ptr<platform::SourceFile>>(&opened))
        return std::move(*source);
    throw std::runtime_error("the preview refuses " + path.string());
}

} // namespace kova::bench
