/*
 * Shared helpers for the resource tree tests. T and S convert between wide literals, Text and
 * std::wstring, so that a test compares plain strings that print well on failure. FixtureTree
 * joins a root node to a resolver that maps include paths into the test data folder,
 * RecordingObserver stores notifications as they arrive, and the last two functions look into a
 * node's members.
 */
#pragma once

#include "source/c/ovhw/IncludePathResolver.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "support/StringText.h"

#include <string>
#include <utility>
#include <vector>

namespace ovhw::test {

inline Text T(const wchar_t* text) {
    return Text(text);
}

inline std::wstring S(const Text& text) {
    return qx::test::Text(text);
}

// A null pointer becomes "<null>", so the result of getString can be passed straight in and an
// absent member shows up as a failed comparison instead of a crash.
inline std::wstring S(const Text* text) {
    return text != nullptr ? qx::test::Text(*text) : std::wstring(L"<null>");
}

// Include paths name files of the fixture folder.
class FixtureResolver : public IncludePathResolver {
public:
    AnsiText& resolve(AnsiText& out, const Text& path) override {
        out = AnsiText(Fixture(path));
        return out;
    }

    static Text Fixture(const Text& name) {
        Text path(PAXUM_TEST_DATA_DIR);
        path += L"\\";
        path.Append(name);
        return path;
    }
};

// Every delivery, in order.
class RecordingObserver : public ResTreeNodeChangeObserver {
public:
    struct Call {
        ResTreeNode* node;
        std::uint32_t bits;
        std::uint32_t cookie;
    };

    void nodeChanged(ResTreeNode* node, std::uint32_t bits, std::uint32_t cookie) override {
        calls.push_back({node, bits, cookie});
    }

    std::vector<std::uint32_t> bits() const {
        std::vector<std::uint32_t> out;
        for (const Call& call : calls) {
            out.push_back(call.bits);
        }
        return out;
    }

    std::vector<Call> calls;
};

// A root of the chassis' kind with a resolver for the fixture folder.
struct FixtureTree {
    FixtureTree() : root(Text(), T(L"ProviderResourceTreeRoot"), false) { root.installIncludePathResolver(&resolver); }

    // Declared before root because members are destroyed in reverse order: the root, which was
    // given this resolver's address, goes first.
    FixtureResolver resolver;
    ResTreeNode root;
};

// Null means either that no member has this name or that the member is not a child, for example a
// plain value.
inline ResTreeNode* ChildOf(ResTreeNode& node, const wchar_t* name) {
    const auto position = node.findLoadedMember(T(name));
    if (position == node.membersEnd() || position.member().kind != ResTreeNode::kChildMember) {
        return nullptr;
    }
    return position.member().node.get();
}

// Members in container order as name=kind:value lines, children as name=2.
inline std::vector<std::wstring> MemberLines(ResTreeNode& node) {
    std::vector<std::wstring> lines;
    for (auto position = node.membersBegin(); position != node.membersEnd(); ++position) {
        const auto& member = position.member();
        std::wstring line = S(position.name()) + L"=" + std::to_wstring(member.kind);
        if (member.text != nullptr) {
            line += L":" + S(*member.text);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace ovhw::test
