/*
 * Reads a listing's options in one pass from left to right, starting from the defaults of the
 * structure. A repeated key overwrites its earlier value, and an unknown key changes nothing.
 */
#include "source/c/ovhw/GResTreeOptions.h"

#include "source/c/ovhw/TextUtilities.h"

namespace ovhw {

GResTreeOptions ParseGResTreeOptions(const Text& options) {
    GResTreeOptions parsed;
    bool includePathGiven = false;
    TextList items;
    Split(options, L',', items, true);
    for (const Text& item : items) {
        TextList parts;
        Split(item, L'=', parts, true);
        // An item such as "protocol=a=b" gives three parts and is skipped, so a value cannot hold
        // an equals sign.
        if (parts.size() != 2) {
            continue;
        }
        const Text& key = parts[0];
        const Text& value = parts[1];
        // Any value other than "true" switches a flag off.
        const bool isTrue = value == L"true";
        if (key == L"protocol") {
            parsed.protocol = value;
        } else if (key == L"recurse") {
            parsed.recurse = isTrue;
        } else if (key == L"stripPathPrefix") {
            // "stripPathPrefix=Data" alone turns paths on; with "includePath=false" before or
            // after it they stay off.
            parsed.stripPathPrefix = value;
            // A prefix is cut from paths: it asks for them, unless the caller said otherwise first.
            if (!includePathGiven) {
                parsed.includePath = true;
            }
        } else if (key == L"exclusionProperty") {
            parsed.exclusionProperty = value;
        } else if (key == L"includePath") {
            parsed.includePath = isTrue;
            includePathGiven = true;
        } else if (key == L"includeAliases") {
            parsed.includeAliases = isTrue;
        } else if (key == L"includeDisplayNames") {
            parsed.includeDisplayNames = isTrue;
        }
    }
    return parsed;
}

} // namespace ovhw
