#include "ui/windowjob.h"

#include "jobs/run.h"
#include "preview/previewsource.h"
#include "reports/issuetext.h"
#include "reports/outcomenotes.h"
#include "reports/summarytext.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <utility>

namespace kova::ui {

namespace {

using jobs::JobState;
using jobs::Problem;

constexpr const char *kNoSourceText = "Précisez un fichier source";

// The window's shorter words for what stops a job of one file before it runs.
std::string statusTextOf(const jobs::Issue &issue)
{
    switch (issue.problem) {
    case Problem::MissingSource:
    case Problem::SourceIsFolder:
        return kMissingSourceText;
    case Problem::UnreadableSource:
        return "Fichier source illisible : " + issue.reason;
    case Problem::DestinationIsSource:
        return "La destination est la source";
    default:
        return issueText(issue);
    }
}

// A job's failure in full; the window has no option to lift a refusal, but
// another way round it.
std::string failureText(const jobs::Issue &issue)
{
    if (issue.problem == Problem::CtrlZInPlace)
        return issueText(issue) + " ; pour couper le texte au Ctrl-Z, écrivez le résultat dans un autre fichier";
    return issueText(issue);
}

} // namespace

std::vector<std::string> quotedNames(const std::string &text)
{
    std::vector<std::string> names;
    size_t at = text.find_first_not_of(' ');
    while (at != std::string::npos) {
        const size_t close = text[at] == '"' ? text.find('"', at + 1) : std::string::npos;
        if (close == std::string::npos || close == at + 1)
            return {};
        names.push_back(text.substr(at + 1, close - at - 1));
        at = text.find_first_not_of(' ', close + 1);
    }
    return names.size() > 1 ? names : std::vector<std::string>();
}

std::string joinedQuotedNames(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "\"" : " \"") + name + '"';
    return text;
}

std::string progressText(int percent)
{
    return "Traitement en cours : " + std::to_string(percent) + " %";
}

jobs::PlanRequest planRequestOf(const JobFields &fields)
{
    jobs::PlanRequest request;
    request.naming = {fields.keepName, fields.extension};
    request.replacingSourceMeant = fields.keepName;
    const std::vector<std::string> names = quotedNames(fields.sourceName);
    if (names.empty()) {
        request.sources = {pathInFolder(fields.sourceFolder, fields.sourceName)};
        request.destination = jobs::DestinationKind::NamedFile;
        request.target = pathInFolder(fields.destinationFolder, fields.destinationName);
        return request;
    }
    for (const std::string &name : names)
        request.sources.push_back(pathInFolder(fields.sourceFolder, name));
    if (fields.destinationFolder.empty())
        return request;
    request.destination = jobs::DestinationKind::InFolder;
    request.target = fields.destinationFolder;
    return request;
}

std::unique_ptr<platform::SourceFile> openPreviewSource(const JobFields &fields, StatusSink &status)
{
    if (fields.sourceName.empty()) {
        status.ShowStatus(kNoSourceText, kStatusTime);
        return nullptr;
    }
    const jobs::Job job = jobs::makePlan(planRequestOf(fields)).jobs.front();
    if (job.problem) {
        status.ShowStatus(statusTextOf(*job.problem), kStatusTime);
        return nullptr;
    }
    preview::OpenedSource opened = preview::openForPreview(job);
    if (auto *refusal = std::get_if<jobs::SourceRefusal>(&opened))
        throw Exception(issueText(refusal->issue));
    return std::move(std::get<std::unique_ptr<platform::SourceFile>>(opened));
}

WindowJob::WindowJob(JobFields fields, TextList keywords, StatusSink &status)
    : m_fields(std::move(fields))
    , m_keywords(std::move(keywords))
    , m_status(status)
    , m_many(!quotedNames(m_fields.sourceName).empty())
{
}

bool WindowJob::refuse(const std::string &message)
{
    m_refusal = message;
    m_status.ShowStatus(message, kStatusTime);
    return false;
}

bool WindowJob::begin()
{
    if (m_fields.sourceName.empty())
        return refuse(kNoSourceText);
    if (!m_many && m_fields.destinationName.empty())
        return refuse("Précisez un fichier destination");
    m_plan = jobs::makePlan(planRequestOf(m_fields));
    if (std::optional<std::string> refusal = refusalText())
        return refuse(*refusal);
    if (m_plan.refusal)
        throw Exception(issueText(*m_plan.refusal));
    m_status.ShowStatus("Début du traitement", kStartStatusTime);
    return true;
}

// A job of one file is refused with a status message; the refusals of many
// files are told in full.
std::optional<std::string> WindowJob::refusalText() const
{
    if (m_many)
        return std::nullopt;
    if (const jobs::Job &job = m_plan.jobs.front(); job.problem)
        return statusTextOf(*job.problem);
    if (m_plan.refusal && m_plan.refusal->problem == Problem::DestinationIsSource)
        return statusTextOf(*m_plan.refusal);
    return std::nullopt;
}

void WindowJob::run()
{
    jobs::RunSettings settings;
    settings.keywords = m_keywords;
    const std::uint64_t total = m_plan.totalBytes();
    settings.progress = [this, total](const jobs::RunProgress &progress) {
        m_percent = jobs::percentRead(progress.bytesRead, total);
    };
    m_outcomes = jobs::runPlan(m_plan, settings, m_stop.get_token());
}

JobEnd WindowJob::end()
{
    if (m_outcomes.count(JobState::Stopped) > 0) {
        m_status.ShowStatus(kCancelledText, kStatusTime);
        if (m_many)
            m_status.ShowStatus(countText(m_outcomes.count(JobState::Done), "fichier traité", "fichiers traités") +
                                    " sur " + std::to_string(m_plan.jobs.size()) + ", les autres inchangés",
                                kStatusTime);
        return JobEnd::Refused;
    }
    const std::string failed = failures();
    if (!m_many && !failed.empty())
        throw Exception(failed);
    m_percent = 100;
    m_status.ShowStatus("Fin du traitement", kStatusTime);
    tellWarnings();
    if (!failed.empty())
        throw Exception(failed);
    return JobEnd::Done;
}

std::optional<std::string> WindowJob::summary() const
{
    const std::size_t done = m_outcomes.count(JobState::Done);
    if (done == 0)
        return std::nullopt;
    const std::string lines = summaryText(m_outcomes.total());
    return m_many ? countText(done, "fichier", "fichiers") + ", " + lines : lines;
}

void WindowJob::tellWarnings()
{
    for (const OutcomeNote &note : outcomeNotes(m_plan, m_outcomes))
        if (note.kind == NoteKind::Warning)
            m_status.ShowStatus(note.text, kStatusTime);
}

// One line per file that failed, naming it.
std::string WindowJob::failures() const
{
    std::string lines;
    for (const OutcomeNote &note : outcomeNotes(m_plan, m_outcomes))
        if (note.kind == NoteKind::Failure)
            lines += (lines.empty() ? "" : "\n") + failureText(*note.issue);
    return lines;
}

} // namespace kova::ui
