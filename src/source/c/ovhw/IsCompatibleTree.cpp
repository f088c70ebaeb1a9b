/*
 * Compares two trees in one direction, from a to b, so children and strings that b has in addition
 * do not matter. The comparison goes down through the children first, with two functions calling
 * each other, and compares a node's own strings once its children have passed. The first mismatch
 * ends it, and an interface call that fails counts as a mismatch, except in the test for localized
 * members.
 */
#include "source/c/ovhw/IsCompatibleTree.h"

#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/InterfaceArrayHolder.h"
#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

namespace {

// Order and repetition play no part: "a,b" is a subset of "b,c,a", but "a,d" is not.
bool ListIsSubset(const Text& subset, const Text& superset) {
    TextList wanted;
    Split(subset, L',', wanted, false);
    TextList offered;
    Split(superset, L',', offered, false);
    for (const Text& item : wanted) {
        bool found = false;
        for (const Text& candidate : offered) {
            found = found || item == candidate;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool ChildrenAreCompatible(IovhwResourceTreeNode* a, IovhwResourceTreeNode* b, bool skipLocalized) {
    InterfaceArrayHolder<IovhwResourceTreeNode> children;
    if (FAILED(a->GetChildren(children.CountAddress(), children.Receive()))) {
        return false;
    }
    for (IovhwResourceTreeNode* child : children) {
        CqxBSTR name;
        if (FAILED(child->GetName(name.Receive()))) {
            return false;
        }
        // GetName gives a plain name but FindNode takes a path, so a slash in the name must be
        // escaped to keep it one step.
        const Text escaped = EscapeChars(name.ToStringBase2(), Text(L"/"));
        CqxComPtr<IovhwResourceTreeNode> namesake;
        // S_FALSE means a partial match, which is no namesake, hence the test for exactly S_OK.
        if (b->FindNode(escaped.c_str(), nullptr, nullptr, namesake.Receive()) != S_OK || !namesake ||
            !IsCompatibleTree(child, namesake.Get(), skipLocalized)) {
            return false;
        }
    }
    return true;
}

bool StringsAreCompatible(IovhwResourceTreeNode5* a, IovhwResourceTreeNode5* b, bool skipLocalized) {
    UniqueBstrArray names;
    if (FAILED(a->GetStringNames(names.CountAddress(), names.Receive()))) {
        return false;
    }
    for (BSTR name : names) {
        // A member is compared only when both sides answer S_FALSE; any other answer, a failure
        // included, passes it over.
        if (skipLocalized && (a->IsLocalized(name) != S_FALSE || b->IsLocalized(name) != S_FALSE)) {
            continue;
        }
        const Text key(name != nullptr ? name : L"");
        if (key == L"Value" || key == L"Interface") {
            continue;
        }
        CqxBSTR mine;
        CqxBSTR theirs;
        // A member without a text on either side makes the trees incompatible; it does not count
        // as an empty text.
        if (a->GetString(name, mine.Receive()) != S_OK || b->GetString(name, theirs.Receive()) != S_OK ||
            mine.Get() == nullptr || theirs.Get() == nullptr) {
            return false;
        }
        const bool same = key == L"SupportedValues" ? ListIsSubset(mine.ToStringBase2(), theirs.ToStringBase2())
                                                    : mine.ToStringBase2() == theirs.ToStringBase2();
        if (!same) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsCompatibleTree(IovhwResourceTreeNode* a, IovhwResourceTreeNode* b, bool skipLocalized) {
    // True only when both are null.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (!ChildrenAreCompatible(a, b, skipLocalized)) {
        return false;
    }
    CqxComPtr<IovhwResourceTreeNode5> a5;
    CqxComPtr<IovhwResourceTreeNode5> b5;
    if (FAILED(a5.QueryFrom(a)) || FAILED(b5.QueryFrom(b))) {
        return false;
    }
    return StringsAreCompatible(a5.Get(), b5.Get(), skipLocalized);
}

} // namespace ovhw
