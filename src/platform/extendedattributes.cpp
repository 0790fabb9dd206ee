#include "platform/extendedattributes.h"

#include "text/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <sys/types.h>
#include <sys/xattr.h>

namespace kova::platform {

namespace {

constexpr std::string_view kAccessAcl = "system.posix_acl_access";

// Written by the kernel from the file's content and its other attributes:
// no process sets them, and the kernel writes them for the new file itself.
bool keptByTheKernel(std::string_view name)
{
    return name == "security.evm" || name == "security.ima";
}

// The bytes a query of the *xattr family gives: asked for the size first,
// then for the bytes, again when they grew in between (ERANGE). nullopt with
// errno set on failure.
template <typename Query>
std::optional<std::string> queriedBytes(const Query &query)
{
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        // No attribute at all (the usual case), or an empty value.
        if (size == 0)
            return std::string();
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = query(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of the attributes of the file at path; nullopt with errno set.
std::optional<std::vector<std::string>> attributeNames(const std::string &path)
{
    const std::optional<std::string> list =
        queriedBytes([&](char *bytes, std::size_t size) { return ::llistxattr(path.c_str(), bytes, size); });
    if (!list)
        return std::nullopt;
    std::vector<std::string> names;
    // Each name ends with a NUL.
    for (std::size_t at = 0; at < list->size();) {
        const std::size_t end = list->find('\0', at);
        names.push_back(list->substr(at, end - at));
        at = end == std::string::npos ? list->size() : end + 1;
    }
    return names;
}

std::optional<std::string> attributeValue(const std::string &path, const std::string &name)
{
    return queriedBytes(
        [&](char *bytes, std::size_t size) { return ::lgetxattr(path.c_str(), name.c_str(), bytes, size); });
}

// The file systems without extended attributes say so.
bool lacksAttributes(int error)
{
    return error == ENOTSUP;
}

class Copy
{
public:
    Copy(const std::string &path, int descriptor)
        : m_path(path)
        , m_descriptor(descriptor)
    {
    }

    void attribute(const std::string &name)
    {
        if (keptByTheKernel(name))
            return;
        const std::optional<std::string> value = attributeValue(m_path, name);
        if (!value) {
            // Removed since it was listed: nothing left to keep.
            if (errno != ENODATA)
                notKept(name, errno);
            return;
        }
        if (::fsetxattr(m_descriptor, name.c_str(), value->data(), value->size(), 0) != 0)
            notKept(name, errno);
    }

    // The ACL an unnamed file takes from its folder's default one would grant
    // what the replaced file did not.
    void noAccessAcl()
    {
        const std::string name(kAccessAcl);
        if (::fremovexattr(m_descriptor, name.c_str()) != 0 && errno != ENODATA && !lacksAttributes(errno))
            notKept(name, errno);
    }

    void notKept(const std::string &name, int error)
    {
        if (!m_notKept)
            m_notKept = AttributesNotKept{{}, systemReason(error)};
        m_notKept->names.push_back(name);
    }

    std::optional<AttributesNotKept> result() const { return m_notKept; }

private:
    const std::string &m_path;
    int m_descriptor;
    std::optional<AttributesNotKept> m_notKept;
};

} // namespace

std::optional<AttributesNotKept> copyExtendedAttributes(const std::string &path, int descriptor)
{
    const std::optional<std::vector<std::string>> names = attributeNames(path);
    if (!names) {
        if (lacksAttributes(errno))
            return std::nullopt;
        return AttributesNotKept{{}, systemReason(errno)};
    }
    Copy copy(path, descriptor);
    for (const std::string &name : *names)
        copy.attribute(name);
    if (std::find(names->begin(), names->end(), kAccessAcl) == names->end())
        copy.noAccessAcl();
    return copy.result();
}

} // namespace kova::platform
