#pragma once
// Extended attributes as tests set them and read them back, and ACLs in the
// form the kernel stores them (system.posix_acl_access and _default), built
// by hand so that the tests need neither setfacl nor libacl.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <sys/xattr.h>

namespace kova::test {

// False, errno set, where the file system refuses it.
inline bool setAttribute(const std::string &path, const std::string &name, std::string_view value)
{
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

inline std::optional<std::string> attributeOf(const std::string &path, const std::string &name)
{
    std::string value(1024, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

inline constexpr const char *kAccessAcl = "system.posix_acl_access";
inline constexpr const char *kDefaultAcl = "system.posix_acl_default";

// One entry: a tag, its permissions (4 read, 2 write, 1 execute) and, for a
// named user or group, its id.
struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id = UINT32_MAX;
};

inline constexpr std::uint16_t kAclOwner = 0x01, kAclUser = 0x02, kAclGroupOwner = 0x04, kAclMask = 0x10,
                               kAclOthers = 0x20;

// A version, then each entry in little-endian order of bytes; the entries
// go in the order of their tags.
inline std::string aclValue(std::initializer_list<AclEntry> entries)
{
    const auto littleEndian = [](std::string &bytes, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string value;
    littleEndian(value, 2, 4);
    for (const AclEntry &entry : entries) {
        littleEndian(value, entry.tag, 2);
        littleEndian(value, entry.permissions, 2);
        littleEndian(value, entry.id, 4);
    }
    return value;
}

// The owner and user 65534 (nobody) may read and write, the owning group
// read, others nothing: with a mode of 0640, the file shows 0660.
inline const std::string kAclNobodyMayWrite =
    aclValue({{kAclOwner, 6}, {kAclUser, 6, 65534}, {kAclGroupOwner, 4}, {kAclMask, 6}, {kAclOthers, 0}});

} // namespace kova::test
