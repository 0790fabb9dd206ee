#pragma once
// The counts of a preview over its whole source (lines, lines cut, lines cut
// by each keyword), by a pass on a thread of its own so that the window goes
// on answering. What the pass tells comes on the thread that started it, as
// signals; a pass stopped, or replaced by a new one, tells nothing more.
// Stopping waits for the pass's thread: no pass outlives its counter.

#include "filter/filterpass.h"
#include "preview/previewpass.h"
#include "platform/sourcefile.h"
#include "preview/linecut.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace kova::ui {

class CutCounter : public QObject
{
    Q_OBJECT

public:
    explicit CutCounter(QObject *parent = nullptr);
    ~CutCounter() override;

    // Stops the pass under way, then counts source with cutter. source must
    // stay open until the pass is stopped (stop(), a new start(), or the
    // counter's end).
    void start(const platform::SourceFile &source, std::shared_ptr<const preview::LineCutter> cutter);
    // Stops the pass under way at its next block and waits for its thread.
    void stop();
    // A pass was started and has told neither its counts nor its failure.
    bool counting() const { return m_counting; }

signals:
    // The share of the source read, 0 to 100, each time it grows.
    void progressed(int percent);
    void counted(const kova::preview::PreviewCounts &counts);
    // The source could not be read to its end.
    void failed(const QString &message);

private:
    void count(std::stop_token stop, std::uint64_t pass, const platform::SourceFile &source,
               std::shared_ptr<const preview::LineCutter> cutter);
    // Runs told on the counter's thread, unless the pass is no longer the latest.
    void tell(std::uint64_t pass, std::function<void()> told);

    // Numbers the passes, so that what a replaced pass queued is dropped.
    std::uint64_t m_pass = 0;
    bool m_counting = false;
    std::jthread m_thread;
};

// Called on a counting pass's thread after each block it reads, with the
// pass's stop token, for the lifetime of the object: tests hold a pass in
// the middle of its source with it.
using CountBlockHook = std::function<void(std::stop_token)>;

class ScopedCountBlockHook
{
public:
    explicit ScopedCountBlockHook(CountBlockHook hook);
    ~ScopedCountBlockHook();
    ScopedCountBlockHook(const ScopedCountBlockHook &) = delete;
    ScopedCountBlockHook &operator=(const ScopedCountBlockHook &) = delete;

private:
    CountBlockHook m_previous;
};

} // namespace kova::ui
