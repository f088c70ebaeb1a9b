/*
 * Carries text and bytes between standard strings and the library's StringBase and SharedBuffer,
 * so that tests can compare whole results. W makes input for nodes, TextForm reads a node back,
 * and Utf16Le turns an expected text into the bytes that BytesOf takes from a saved buffer.
 */
#pragma once

#include "qx/kfe/SharedBuffer.h"
#include "qx/kfe/StringBase.h"
#include "xmldom/CNode.h"

#include <cstdint>
#include <string>

// Exact views of documents for the document-model tests.
namespace qx::test::xml {

inline kfe::StringBase<wchar_t> W(const std::wstring& text) {
    return kfe::StringBase<wchar_t>(text.data(), static_cast<std::uint32_t>(text.size()));
}

inline std::wstring TextForm(const px::xml::CNode& node) {
    kfe::StringBase<wchar_t> text;
    node.ToString(text);
    return std::wstring(text.c_str(), text.Length());
}

// The UTF-16 little-endian bytes of a text, as a document is saved.
inline std::string Utf16Le(const std::wstring& text) {
    std::string bytes;
    // Low byte first: U+FEFF gives FF, then FE.
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

inline kfe::SharedBuffer BufferOf(const std::string& bytes) {
    return kfe::SharedBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

inline std::string BytesOf(const kfe::SharedBuffer& buffer) {
    return buffer.Size() == 0 ? std::string()
                              : std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// The hex escape ends at '<', which is no hex digit, so the text starts with a single U+FEFF.
inline const std::wstring kDeclaration = L"\xFEFF<?xml version = \"1.0\" encoding = \"UTF-16\" ?>\n";

} // namespace qx::test::xml
