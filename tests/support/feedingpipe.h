#pragma once
// A named pipe fed with listing lines while a reader takes them: a source
// whose pass lasts as long as a test wants.

#include <atomic>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::test {

// A named pipe fed with listing lines while a reader takes them, so a pass
// over it lasts until the test stops the feed (or ten seconds, so a window
// that waits for its pass cannot hang the test).
class FeedingPipe
{
public:
    explicit FeedingPipe(std::string path)
        : m_path(std::move(path))
    {
        std::signal(SIGPIPE, SIG_IGN);
        if (::mkfifo(m_path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + m_path);
        m_feeder = std::thread([this] { feed(); });
    }

    ~FeedingPipe()
    {
        stop();
        // A feeder still waiting for its reader is let through.
        const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        m_feeder.join();
        if (reader >= 0)
            ::close(reader);
    }

    // The feed ends: the reader sees the end of its input.
    void stop() { m_stopped = true; }

private:
    void feed()
    {
        const int writer = ::open(m_path.c_str(), O_WRONLY);
        const std::string lines = "0010  \\ROUT: go\r\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_stopped && std::chrono::steady_clock::now() < deadline) {
            if (::write(writer, lines.data(), lines.size()) < 0)
                break;
        }
        ::close(writer);
    }

    std::string m_path;
    std::atomic<bool> m_stopped = false;
    std::thread m_feeder;
};

} // namespace kova::test
