#include "source/c/ovhw/NodePaths.h"

#include "source/c/ovhw/TextFold.h"
#include "source/c/ovhw/TextUtilities.h"

#include <vector>

namespace ovhw {

namespace {

const Text& Slash() {
    static const Text slash(L"/");
    return slash;
}

// The root's path, told apart without the system's comparison: this runs once per level of
// every path built.
bool IsRootPath(const Text& path) noexcept {
    return path.Length() == 1 && *path.At(0) == L'/';
}

} // namespace

void AppendPathSegmentTo(Text& path, const Text& name) {
    if (!IsRootPath(path)) {
        path.Append(Slash());
    }
    AppendEscaped(path, name, Slash());
}

Text AppendPathSegment(const Text& base, const Text& name) {
    Text path = base;
    AppendPathSegmentTo(path, name);
    return path;
}

Text AppendDisplaySegment(const Text& base, const Text& name, const Text* displayName) {
    if (displayName != nullptr && displayName->IsEmpty()) {
        return base;
    }
    return AppendPathSegment(base, displayName != nullptr ? *displayName : name);
}

namespace {

// A segment of a path as written, escapes included.
struct RawSegment {
    Text::size_type begin;
    Text::size_type length;
};

// The segments of a path, split at the separators that no backslash escapes, as spans of the
// path: asked for every link and reference list a load reads, the path is not copied apart.
// Split alone would read "/" as two empty segments, and every path relative to the root would
// then begin with a ".." that leads above it: the root path is one empty segment.
std::vector<RawSegment> RawSegments(const Text& path) {
    std::vector<RawSegment> segments;
    if (path.IsEmpty()) {
        return segments;
    }
    std::size_t separators = 0;
    for (Text::size_type at = 0; at < path.Length(); ++at) {
        separators += *path.At(at) == L'/' ? 1 : 0;
    }
    segments.reserve(separators + 1);
    Text::size_type start = 0;
    Text::size_type backslashes = 0;
    for (Text::size_type at = 0; at < path.Length(); ++at) {
        const wchar_t unit = *path.At(at);
        if (unit == L'/' && backslashes % 2 == 0) {
            segments.push_back({start, at - start});
            start = at + 1;
        }
        backslashes = unit == L'\\' ? backslashes + 1 : 0;
    }
    segments.push_back({start, path.Length() - start});
    if (IsRootPath(path)) {
        segments.pop_back();
    }
    return segments;
}

bool HasBackslash(const Text& path, const RawSegment& segment) noexcept {
    for (Text::size_type at = segment.begin; at < segment.begin + segment.length; ++at) {
        if (*path.At(at) == L'\\') {
            return true;
        }
    }
    return false;
}

Text Unescaped(const Text& path, const RawSegment& segment) {
    return Unescape(path.Substr(segment.begin, segment.length), TextList{Slash()});
}

// Whether two segments are one name. Only a segment with a backslash needs unescaping first.
bool SameSegment(const Text& a, const RawSegment& x, const Text& b, const RawSegment& y) {
    if (!HasBackslash(a, x) && !HasBackslash(b, y)) {
        return FoldEquals(a.c_str() + x.begin, x.length, b.c_str() + y.begin, y.length);
    }
    return FoldEquals(Unescaped(a, x), Unescaped(b, y));
}

// The segment as a path writes it: escaped again after unescaping, which a segment without a
// backslash needs neither of.
void AppendSegment(Text& out, const Text& path, const RawSegment& segment) {
    if (!HasBackslash(path, segment)) {
        out.Append(path, segment.begin, segment.length);
        return;
    }
    AppendEscaped(out, Unescaped(path, segment), Slash());
}

} // namespace

Text RelativePath(const Text& target, const Text& base) {
    const std::vector<RawSegment> targetSegments = RawSegments(target);
    const std::vector<RawSegment> baseSegments = RawSegments(base);
    std::size_t common = 0;
    while (common < targetSegments.size() && common < baseSegments.size() &&
           SameSegment(target, targetSegments[common], base, baseSegments[common])) {
        ++common;
    }
    Text result;
    bool first = true;
    // The ups, then the target's own segments, joined by separators.
    for (std::size_t up = common; up < baseSegments.size(); ++up) {
        if (!first) {
            result.Append(1, L'/');
        }
        result += L"..";
        first = false;
    }
    for (std::size_t i = common; i < targetSegments.size(); ++i) {
        if (!first) {
            result.Append(1, L'/');
        }
        AppendSegment(result, target, targetSegments[i]);
        first = false;
    }
    return result;
}

Text RelativizeRefList(const Text& list, const Text& base) {
    // Without a comma or a backslash the list is one item that neither splitting nor joining
    // changes beyond its trimming.
    if (list.Find(L',') == Text::npos && list.Find(L'\\') == Text::npos) {
        Text item = Trim(list);
        return !item.IsEmpty() && *item.At(0) == L'/' ? RelativePath(item, base) : item;
    }
    TextList items;
    Split(list, L',', items, true);
    for (Text& item : items) {
        if (!item.IsEmpty() && *item.At(0) == L'/') {
            item = RelativePath(item, base);
        }
    }
    return Join(items, L',', true);
}

} // namespace ovhw
