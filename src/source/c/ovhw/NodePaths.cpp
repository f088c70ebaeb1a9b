#include "source/c/ovhw/NodePaths.h"

#include "source/c/ovhw/TextUtilities.h"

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

// Split alone would read "/" as two empty segments, and every path relative to the root
// would then begin with a ".." that leads above it.
TextList PathSegments(const Text& path) {
    TextList segments;
    Split(path, Slash(), segments, false);
    if (IsRootPath(path)) {
        segments.pop_back();
    }
    return segments;
}

Text RelativePath(const Text& target, const Text& base) {
    const TextList targetSegments = PathSegments(target);
    const TextList baseSegments = PathSegments(base);
    std::size_t common = 0;
    while (common < targetSegments.size() && common < baseSegments.size() &&
           targetSegments[common] == baseSegments[common]) {
        ++common;
    }
    if (common < baseSegments.size()) {
        TextList ups(baseSegments.size() - common, Text(L".."));
        Text result = Join(ups, Slash(), false);
        for (std::size_t i = common; i < targetSegments.size(); ++i) {
            result = JoinPair(result, targetSegments[i], Slash(), false, true);
        }
        return result;
    }
    return Join(TextList(targetSegments.begin() + static_cast<std::ptrdiff_t>(common), targetSegments.end()),
                Slash(), true);
}

Text RelativizeRefList(const Text& list, const Text& base) {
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
