/*
 * Resolves relative URI references against a base address in three stages: SplitUriReference cuts
 * both strings into optional components, ResolveUriReference takes each target component from the
 * reference or from the base, merging and dot-removing paths through the two helpers, and ToString
 * joins the result again. Every step works on bytes only: nothing is decoded, lowercased or
 * checked, so any string splits and resolves without error.
 */
#include "platform/net/uri.h"

#include <algorithm>

namespace vxnet {

namespace {

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string Input)
{
    // Moves the path segment by segment from Input to Output, and a "/.." pops the last segment
    // already in Output. Example: "/a/b/c/./../../g" copies "/a", "/b" and "/c", then "/./"
    // shrinks to "/", the two "/../" remove "/c" and "/b", and "/g" ends it as "/a/g".
    std::string Output;
    while (!Input.empty()) {
        if (Input.starts_with("../")) {
            Input.erase(0, 3);
        } else if (Input.starts_with("./")) {
            Input.erase(0, 2);
        } else if (Input.starts_with("/./")) {
            Input.erase(0, 2);
        } else if (Input == "/.") {
            Input = "/";
        } else if (Input.starts_with("/../") || Input == "/..") {
            Input = Input.size() == 3 ? "/" : Input.substr(3);
            const auto LastSlash = Output.rfind('/');
            // With no slash left in Output, all of it is dropped, so ".." can never climb above
            // the start.
            Output.erase(LastSlash == std::string::npos ? 0 : LastSlash);
        } else if (Input == "." || Input == "..") {
            Input.clear();
        } else {
            // Searching from 1 keeps a leading slash with its segment, so each pass copies, for
            // example, "/b" whole.
            const auto SegmentEnd = Input.find('/', 1);
            const auto Length = SegmentEnd == std::string::npos ? Input.size() : SegmentEnd;
            Output += Input.substr(0, Length);
            Input.erase(0, Length);
        }
    }
    return Output;
}

// RFC 3986 section 5.2.3.
std::string MergePaths(const UriReference& Base, const std::string& ReferencePath)
{
    if (Base.Authority && Base.Path.empty())
        return "/" + ReferencePath;
    const auto LastSlash = Base.Path.rfind('/');
    if (LastSlash == std::string::npos)
        return ReferencePath;
    return Base.Path.substr(0, LastSlash + 1) + ReferencePath;
}

} // namespace

std::string UriReference::ToString() const
{
    std::string Text;
    if (Scheme)
        Text += *Scheme + ":";
    if (Authority)
        Text += "//" + *Authority;
    Text += Path;
    if (Query)
        Text += "?" + *Query;
    if (Fragment)
        Text += "#" + *Fragment;
    return Text;
}

UriReference SplitUriReference(const std::string& Text)
{
    UriReference Parts;
    std::string::size_type Pos = 0;

    const auto SchemeEnd = Text.find_first_of(":/?#");
    if (SchemeEnd != std::string::npos && SchemeEnd > 0 && Text[SchemeEnd] == ':') {
        Parts.Scheme = Text.substr(0, SchemeEnd);
        Pos = SchemeEnd + 1;
    }
    if (Text.compare(Pos, 2, "//") == 0) {
        const auto AuthorityEnd = std::min(Text.find_first_of("/?#", Pos + 2), Text.size());
        Parts.Authority = Text.substr(Pos + 2, AuthorityEnd - Pos - 2);
        Pos = AuthorityEnd;
    }
    const auto PathEnd = std::min(Text.find_first_of("?#", Pos), Text.size());
    Parts.Path = Text.substr(Pos, PathEnd - Pos);
    Pos = PathEnd;
    if (Pos < Text.size() && Text[Pos] == '?') {
        const auto QueryEnd = std::min(Text.find('#', Pos), Text.size());
        Parts.Query = Text.substr(Pos + 1, QueryEnd - Pos - 1);
        Pos = QueryEnd;
    }
    if (Pos < Text.size())
        Parts.Fragment = Text.substr(Pos + 1);
    return Parts;
}

// RFC 3986 section 5.2.2, strict parser.
std::string ResolveUriReference(const std::string& Base, const std::string& Reference)
{
    const UriReference R = SplitUriReference(Reference);
    // An absolute reference skips all normalization, so its dot segments stay.
    if (R.Scheme)
        return Reference;

    const UriReference B = SplitUriReference(Base);
    UriReference T;
    T.Scheme = B.Scheme;
    if (R.Authority) {
        T.Authority = R.Authority;
        T.Path = RemoveDotSegments(R.Path);
        T.Query = R.Query;
    } else {
        T.Authority = B.Authority;
        if (R.Path.empty()) {
            T.Path = B.Path;
            T.Query = R.Query ? R.Query : B.Query;
        } else {
            T.Path = RemoveDotSegments(R.Path.starts_with("/") ? R.Path : MergePaths(B, R.Path));
            T.Query = R.Query;
        }
    }
    T.Fragment = R.Fragment;
    return T.ToString();
}

} // namespace vxnet
