#pragma once
// The test process's own limit on open descriptors, lowered for a test and
// given back after it, and descriptors held open to use up what is left.

#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>

#include <vector>

namespace kova::test {

// Lowers the soft limit (never above the hard one) while the object lives.
class SoftDescriptorLimit
{
public:
    explicit SoftDescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = soft < m_before.rlim_max ? soft : m_before.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~SoftDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    SoftDescriptorLimit(const SoftDescriptorLimit &) = delete;
    SoftDescriptorLimit &operator=(const SoftDescriptorLimit &) = delete;

private:
    rlimit m_before{};
};

// Descriptors of /dev/null, closed with the object.
class HeldDescriptors
{
public:
    HeldDescriptors() = default;
    ~HeldDescriptors()
    {
        for (const int descriptor : m_descriptors)
            ::close(descriptor);
    }
    HeldDescriptors(const HeldDescriptors &) = delete;
    HeldDescriptors &operator=(const HeldDescriptors &) = delete;

    // Opens until the process may open no more.
    void takeAllLeft()
    {
        for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_descriptors.push_back(descriptor);
    }

    void take(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_descriptors.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }

    std::size_t count() const { return m_descriptors.size(); }

private:
    std::vector<int> m_descriptors;
};

} // namespace kova::test
