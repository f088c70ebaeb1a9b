/*
 * Turns a menu row into the descriptor that a menu target takes, and hands it over. AddMenuEntry
 * builds through BuildMenuItemDescriptor, passes the result to the target and then frees its
 * texts. The mask records which optional fields were filled. The position counter belongs to the
 * caller and runs on from row to row, so rows without a parent line up in the order of the calls.
 */
#include "framework/AddMenuEntry.h"

#include "framework/CqxBSTR.h"
#include "framework/CzrCommandId.h"
#include "framework/CzrProvider.h"
#include "framework/LoadProviderIcon.h"
#include "framework/LoadResourceStringBSTR.h"

namespace {

constexpr ULONG kRoutedBuild = 0x2;

// The row's text, or the string of its id; false when the row has neither.
bool EntryText(const qx::kfe::StringBase<wchar_t>& text, LONG textId, CzrProvider* provider, CqxBSTR& out) {
    // A text given directly wins over a string id; an id of -1 means there is none.
    if (!text.IsEmpty()) {
        out = text;
        return true;
    }
    if (textId != -1) {
        LoadResourceStringBSTR(textId, out.Receive(), provider);
        return true;
    }
    return false;
}

// Frees a descriptor's texts when the target has seen them.
struct DescriptorTexts {
    const CzrMenuItemDescriptor& descriptor;
    ~DescriptorTexts() {
        ::SysFreeString(descriptor.text);
        ::SysFreeString(descriptor.secondText);
    }
};

} // namespace

bool BuildMenuItemDescriptor(CzrMenuItemDescriptor* descriptor, ULONG flags, CzrMenuEntry* const* row,
                             ULONG* position, CzrProvider* provider) {
    if (row == nullptr || *row == nullptr) {
        return false;
    }
    const CzrMenuEntry& entry = **row;
    // The row's mark counts just for a routed build: a kNotRouted row is refused with flags 0x3
    // but built with flags 0x1. Refused rows leave before the counter moves, so they use up no
    // position.
    if ((flags & kRoutedBuild) != 0 && (entry.flags & CzrMenuEntry::kNotRouted) != 0) {
        return false;
    }
    CzrMenuItemDescriptor built{};
    built.mask = CzrMenuItemDescriptor::kAlwaysSet;
    built.command = entry.command;
    if (!IsNullCommandId(entry.command)) {
        built.mask |= CzrMenuItemDescriptor::kHasCommand;
        built.commandKind = 2;
    }
    CqxBSTR text;
    if (EntryText(entry.text, entry.textId, provider, text)) {
        built.mask |= CzrMenuItemDescriptor::kHasText;
    }
    built.kind = entry.kind;
    // An icon handle wins over an icon id; with neither, the mask bit stays clear.
    if (entry.icon != nullptr) {
        built.icon = entry.icon;
        built.mask |= CzrMenuItemDescriptor::kHasIcon;
    } else if (entry.iconId != -1) {
        LoadProviderIcon(provider != nullptr ? provider : CzrProvider::FindProviderForItem(nullptr),
                         entry.iconId, &built.icon);
        built.mask |= CzrMenuItemDescriptor::kHasIcon;
    }
    built.parent = entry.parent;
    // Without a parent, the row's position is an offset to the counter: with *position 4 and
    // entry.position 0 it lands at 4, and the counter goes to 5. Under a parent its own position
    // is used and the counter stays. position must not be null for a row without a parent.
    if (IsNullCommandId(entry.parent)) {
        built.position = entry.position + *position;
        ++*position;
    } else {
        built.mask |= CzrMenuItemDescriptor::kHasPosition;
        built.position = entry.position;
    }
    CqxBSTR secondText;
    if (EntryText(entry.secondText, entry.secondTextId, provider, secondText)) {
        built.mask |= CzrMenuItemDescriptor::kHasSecondText;
    }
    // Group 0 means no group, and the row's order is then not passed on.
    if (entry.group != 0) {
        built.mask |= CzrMenuItemDescriptor::kHasGroup;
        built.group = entry.group;
        built.order = entry.order;
    }
    // Detached last, so that an exception earlier still frees both strings. From here they belong
    // to whoever holds the descriptor.
    built.text = text.Detach();
    built.secondText = secondText.Detach();
    *descriptor = built;
    return true;
}

void AddMenuEntry(ULONG flags, CzrMenuEntry** row, IzrMenuTarget* target, ULONG* position,
                  CzrProvider* provider) {
    if (row == nullptr) {
        return;
    }
    CzrMenuEntry* const entry = *row;
    *row = nullptr;
    CzrMenuItemDescriptor descriptor{};
    if (!BuildMenuItemDescriptor(&descriptor, flags, &entry, position, provider)) {
        return;
    }
    // Stands before the target test, so the texts are freed with a null target too. The target can
    // use them just until AddItem returns.
    const DescriptorTexts texts{descriptor};
    if (target != nullptr) {
        target->AddItem(&descriptor);
    }
}
