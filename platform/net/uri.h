#pragma once

#include <optional>
#include <string>

namespace vxnet {

// The five components of a URI reference, split as RFC 3986 appendix B does.
// Undefined components (no "//", no "?", no "#") are distinct from empty ones.
struct UriReference
{
    std::optional<std::string> Scheme;
    std::optional<std::string> Authority;
    std::string Path;
    std::optional<std::string> Query;
    std::optional<std::string> Fragment;

    std::string ToString() const;
};

// Splits any string into the components of a URI reference; never fails.
UriReference SplitUriReference(const std::string& Text);

// Resolves Reference against the absolute address Base (RFC 3986 section 5.2). A reference that
// carries a scheme is returned as written, so an absolute redirect target keeps its exact bytes.
std::string ResolveUriReference(const std::string& Base, const std::string& Reference);

} // namespace vxnet
