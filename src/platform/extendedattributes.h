#pragma once
// A file's extended attributes carried over to the file that replaces it, as
// cp --preserve=xattr and careful editors carry them: its ACLs (the
// attributes system.posix_acl_*) and security labels (security.*) too.

#include <optional>
#include <string>
#include <vector>

namespace kova::platform {

// What a replacement could not take from the file it replaces, and why.
struct AttributesNotKept
{
    // The attributes left behind; none named when even their list could not
    // be read.
    std::vector<std::string> names;
    // The system's reason for the first of them, worded.
    std::string reason;

    bool operator==(const AttributesNotKept &) const = default;
};

// Gives the file open at descriptor the extended attributes of the file at
// path (a link is not followed), and takes away the access ACL it inherited
// from its folder where that file has none, so that it grants no more than
// that file did. The mode of the file at descriptor is to be set first: an
// ACL sets the group bits of the mode to its own mask. Attributes the kernel
// keeps itself (integrity measurements) are left to it. Nothing when every
// attribute was kept, or the file system has none.
std::optional<AttributesNotKept> copyExtendedAttributes(const std::string &path, int descriptor);

} // namespace kova::platform
