/*
 * Feeds XML from a file or a string to an expat parser that builds into this node, with change
 * bits gathered until the load has ended. loadFromFile and loadFromString meet in load, where a
 * file must first enter the thread's LoadChain. loadDeferredMembers takes a comma-separated list
 * out of a member of the node and sends its file items back through loadFromFile. A failed parse
 * goes to ReportParseError while the parser still exists, and the text is added to the
 * "XMLParseErrors" member.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "qx/kfe/NumberConversion.h"
#include "qx/kfe/osdep/OSException.h"
#include "source/c/ovhw/DebugOutput.h"
#include "source/c/ovhw/ParseStack.h"
#include "source/c/ovhw/TextUtilities.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

namespace ovhw {

namespace {

constexpr std::size_t kPieceBytes = 4096;
// Loads nest through includes and deferred loads; a real description goes a few levels deep.
constexpr std::size_t kMaxLoadDepth = 32;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The files being loaded on this thread, outermost first. A file that is already among them
// would include itself without end.
//
// The outermost load owns the list on its stack and the thread only points at it: a thread-local
// object with a destructor would be destroyed at the thread's end, after the host may have
// unloaded the module that holds its code.
class LoadChain {
public:
    // A nested load works on the outermost load's list through active_ and leaves its own own_
    // empty. The outermost load starts with an empty list, so it is never refused.
    explicit LoadChain(const AnsiText& file) {
        std::vector<AnsiText>& chain = active_ != nullptr ? *active_ : own_;
        entered_ = CanEnter(chain, file);
        if (entered_) {
            chain.push_back(file);
        }
        // Published only once nothing more can throw, so that no failed constructor leaves the
        // thread pointing at a list that is gone.
        if (active_ == nullptr) {
            active_ = &own_;
            outermost_ = true;
        }
    }
    LoadChain(const LoadChain&) = delete;
    LoadChain& operator=(const LoadChain&) = delete;
    // The pop goes through active_, so it has to come before active_ is cleared. Loads end in
    // reverse order of their start, which makes the last entry this load's own file.
    ~LoadChain() {
        if (entered_) {
            active_->pop_back();
        }
        if (outermost_) {
            active_ = nullptr;
        }
    }

    bool entered() const noexcept { return entered_; }

private:
    static bool CanEnter(const std::vector<AnsiText>& files, const AnsiText& file) {
        // With 32 files on the list the next one is refused. Paths are compared as given, so this
        // limit also ends a cycle whose file names keep differing.
        if (files.size() >= kMaxLoadDepth) {
            return false;
        }
        for (const AnsiText& loading : files) {
            if (loading == file) {
                return false;
            }
        }
        return true;
    }

    static inline thread_local std::vector<AnsiText>* active_ = nullptr;
    std::vector<AnsiText> own_;
    bool outermost_ = false;
    bool entered_ = false;
};

// UTF-8 as expat reads it: a surrogate pair is one four-byte sequence (expat refuses the two
// three-byte sequences that encoding each unit on its own would give).
std::string EncodeUtf8(const Text& text) {
    std::string out;
    const Text::size_type length = text.Length();
    for (Text::size_type at = 0; at < length; ++at) {
        std::uint32_t code = static_cast<std::uint16_t>(*text.At(at));
        // A high surrogate at the end of the text, or without a low one after it, is left alone
        // and becomes a three-byte sequence that expat refuses, so the parse fails instead of
        // altering the text.
        if (code >= 0xD800 && code < 0xDC00 && at + 1 < length) {
            const std::uint32_t low = static_cast<std::uint16_t>(*text.At(at + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                // For the pair D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written
                // below as F0 9F 98 80.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++at;
            }
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

} // namespace

HRESULT ResTreeNode::loadFromFile(const AnsiText& path, bool asChild, ResTreeNode** result) {
    return load(&path, nullptr, asChild, result);
}

HRESULT ResTreeNode::loadFromString(const Text& text, bool asChild, ResTreeNode** result) {
    return load(nullptr, &text, asChild, result);
}

// Exactly one of path and text must be set: without a path, text is dereferenced unchecked. result
// may be null; otherwise it stays null unless the parse succeeds.
HRESULT ResTreeNode::load(const AnsiText* path, const Text* text, bool asChild, ResTreeNode** result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    // Declared first so that it is destroyed last: observers are told only after the parser is
    // gone, the file is closed and the chain entry is removed. Inside an outer update the bits
    // wait for that one to end.
    UpdateScope scope(*this);
    std::unique_ptr<LoadChain> chain;
    UniqueFile file;
    if (path != nullptr) {
        // Entered before the file is opened, so a refused file is never touched. A string load has
        // no path and leaves the chain alone.
        chain = std::make_unique<LoadChain>(*path);
        if (!chain->entered()) {
            WriteDebugText(Text(L"## load refused (include cycle or too deep): \"") + Text(*path) + L"\"\n");
            return E_FAIL;
        }
        file.reset(std::fopen(path->c_str(), "r"));
        if (!file) {
            return E_FAIL;
        }
    }
    ParseStack stack(*this, asChild);
    if (stack.parser() == nullptr) {
        throw std::bad_alloc();
    }
    bool parsed = true;
    if (file) {
        char piece[kPieceBytes];
        std::size_t count = 0;
        do {
            count = std::fread(piece, 1, kPieceBytes, file.get());
            // A short piece marks the end of the input. When fread yields exactly 8192 bytes in
            // all, the pieces are 4096, 4096 and 0, and the empty one tells the parser that the
            // document is complete.
            parsed = stack.parse(piece, static_cast<int>(count), count != kPieceBytes);
        } while (parsed && count == kPieceBytes);
        file.reset();
    } else {
        const std::string bytes = EncodeUtf8(*text);
        parsed = stack.parse(bytes.data(), static_cast<int>(bytes.size()), true);
    }
    if (parsed) {
        if (result != nullptr) {
            *result = asChild ? stack.bottom().firstNode : this;
        }
        return S_OK;
    }
    // Kept in a local because ReportParseError receives only a pointer to the text.
    const std::optional<Text> message = stack.failureMessage();
    ReportParseError(stack, path, message ? &*message : nullptr);
    return E_FAIL;
}

// S_OK means that at least one load succeeded, here or at the parent through ".."; S_FALSE means
// that none did. Failures are not returned, only written to the debug output.
HRESULT ResTreeNode::loadDeferredMembers() {
    static constexpr wchar_t kDeferredLoadPath[] = L":DeferredLoadPath";
    // The length leaves out the terminating NUL: the array has 18 units, the name 17.
    const MemberIterator position = findLoadedUnits(kDeferredLoadPath, std::size(kDeferredLoadPath) - 1);
    const Text* value = stringAt(position);
    if (value == nullptr) {
        return S_FALSE;
    }
    TextList items;
    Split(*value, L',', items, true);
    // Removed before anything is loaded, so a call that comes back to this node meanwhile finds no
    // list and returns, unless a loaded file has added a new one. value must not be used from here
    // on; items holds the parts.
    removeMemberAt(position);
    bool loaded = false;
    for (const Text& item : items) {
        // This item names no file: it runs the parent's own deferred loads, and a parent with
        // nothing to load does not stop the loop.
        if (item == L"..") {
            if (parent_ != nullptr && parent_->loadDeferredMembers() == S_OK) {
                loaded = true;
            }
            continue;
        }
        // Starts as the unresolved item so that the debug message can still name it when resolving
        // throws.
        AnsiText file(item);
        HRESULT hr = E_FAIL;
        try {
            file = resolveIncludePath(item);
            hr = loadFromFile(file, false, nullptr);
        } catch (const qx::kfe::osdep::OSException&) {
            hr = E_FAIL;
        }
        if (FAILED(hr)) {
            WriteDebugText(Text(L"## loadDeferredMembers\n##   deferredPath:\"") + Text(file) + L"\"\n");
            // The first failure ends the list. With "a,b,c" and b failing, a stays loaded, c is
            // not tried and the result is S_OK; the list is already removed, so a later call does
            // not retry it.
            break;
        }
        if (hr == S_OK) {
            loaded = true;
        }
    }
    return loaded ? S_OK : S_FALSE;
}

void ResTreeNode::ReportParseError(ParseStack& stack, const AnsiText* filePath, const Text* message) {
    const XML_Parser parser = stack.parser();
    Text error(XML_ErrorString(XML_GetErrorCode(parser)));
    if (message != nullptr) {
        // A message from the parse stack takes the place of expat's general error text.
        error = *message;
    }
    Text report(L"\nError on line ");
    report.Append(qx::kfe::UInt32ToString(static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser))));
    report += L" at column ";
    report.Append(qx::kfe::UInt32ToString(static_cast<std::uint32_t>(XML_GetCurrentColumnNumber(parser))));
    if (filePath != nullptr) {
        report += L" of file \"";
        report.Append(Text(*filePath));
        report.Append(1, L'"');
    }
    report += L"\n   ";
    report.Append(error);
    report.Append(1, L'\n');

    WriteDebugText(Text(L"## ReportParseError\n##   pathName:\"") + path() + L"\"\n##   error: \"" + report +
                   L"\"\n");

    const Text errorsName(L"XMLParseErrors");
    const Text* existing = getString(errorsName);
    // Reports accumulate, each behind the earlier ones. The joined text is complete before
    // setString replaces the member that existing points into.
    setString(errorsName, (existing != nullptr ? *existing : Text()) + report);
}

} // namespace ovhw
