#pragma once
// A thread of its own that works on items others hand on, one at a time and
// in the order handed on, while they go on with their own work. It starts
// with the first item, so work that never hands one on costs no thread. At
// most one item waits while another is worked on: handing on waits until
// none is waiting. Dropped, it lets the item under way end and drops one
// still waiting. The work must not throw: it keeps its failures for its
// owner to find.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kova::platform {

template <typename Item>
class HandOffThread
{
public:
    explicit HandOffThread(std::function<void(Item)> work)
        : m_work(std::move(work))
    {
    }
    ~HandOffThread() { stop(); }
    HandOffThread(const HandOffThread &) = delete;
    HandOffThread &operator=(const HandOffThread &) = delete;

    // Whether an item was ever handed on.
    bool started()
    {
        const std::lock_guard lock(m_mutex);
        return m_thread.joinable();
    }

    // Starts the thread unless it runs, so that a caller that cannot have it
    // still holds what it meant to hand on.
    void start()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { workOnHandedOnItems(); });
    }

    // Waits until no item waits, then hands item on.
    void handOn(Item item)
    {
        start();
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_waiting; });
        m_waiting.emplace(std::move(item));
        lock.unlock();
        m_changed.notify_all();
    }

    // Waits until every item handed on is worked on.
    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_waiting && !m_working; });
    }

private:
    void workOnHandedOnItems()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_waiting || m_stopping; });
            if (m_stopping)
                return;
            Item item = std::move(*m_waiting);
            m_waiting.reset();
            m_working = true;
            lock.unlock();
            m_changed.notify_all();
            m_work(std::move(item));
            lock.lock();
            m_working = false;
            m_changed.notify_all();
        }
    }

    void stop()
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        lock.unlock();
        m_changed.notify_all();
        m_thread.join();
    }

    std::function<void(Item)> m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Item> m_waiting;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kova::platform
