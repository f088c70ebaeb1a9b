// The deployment framework stand-in as the host and the module use it: entries keep what they
// are given, an assembly holds one entry per item path, and a package folder reads back into
// the same entries or is refused whole.

#include "HostDeploymentFramework.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

// Takes over the string: the text is copied and the BSTR freed, so the caller's pointer is stale
// until another call fills it. The length comes from the BSTR itself, so embedded zeros survive;
// null gives empty text.
std::wstring Taken(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return taken;
}

// Cuts each wide character to one char, so only ASCII text comes through unchanged. Good enough
// for failure messages and for paths made of plain letters.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class DeploymentFrameworkTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_EQ(S_OK, framework_.Load(L"qxdp_host_end.dll", error)) << Narrow(error);
        // GetModuleHandleW finds only a library that is already loaded and adds no reference to
        // it, so Load has to come first.
        library_ = ::GetModuleHandleW(L"qxdp_host_end.dll");
        ASSERT_NE(nullptr, library_);
        // The step through void* keeps the compiler from warning about a cast between unrelated
        // function types.
        createEntry_ = reinterpret_cast<CreateAssemblyPackageFunction>(
            reinterpret_cast<void*>(::GetProcAddress(library_, "CreateAssemblyPackage")));
        ASSERT_NE(nullptr, createEntry_);
    }

    // A new entry with the fields set.
    HostComPtr<DeploymentPackageEntry> Entry(const std::wstring& path, const std::wstring& file,
                                             const std::wstring& display, const std::string& bytes) {
        HostComPtr<DeploymentPackageEntry> entry;
        // EXPECT is used here because a failing ASSERT returns without a value, which a function
        // with a result cannot do.
        EXPECT_EQ(S_OK, createEntry_(entry.Receive()));
        EXPECT_EQ(S_OK, entry->SetItemPath(path.c_str()));
        EXPECT_EQ(S_OK, entry->SetParentPath(L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}"));
        EXPECT_EQ(S_OK, entry->SetFileName(file.c_str()));
        EXPECT_EQ(S_OK, entry->SetDisplayName(display.c_str()));
        EXPECT_EQ(S_OK, entry->SetChecksum(L"4711"));
        // The same GUID is spelled as text in the hand-written manifests of the last test; the two
        // have to stay equal.
        EXPECT_EQ(S_OK, entry->SetKind({0x2688DE69, 0xE3F9, 0x4F1F, {0xB2, 0x7C, 0x1B, 0x07, 0xE7, 0x72, 0x97, 0x5F}}));
        EXPECT_EQ(S_OK, entry->SetBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<ULONG>(bytes.size())));
        EXPECT_EQ(S_OK, entry->AddRelatedPath(L"a\\related\tpath"));
        return entry;
    }

    HostDeploymentFramework framework_;
    HMODULE library_ = nullptr;
    CreateAssemblyPackageFunction createEntry_ = nullptr;
    paxum::test::TemporaryFolder folder_;
};

TEST_F(DeploymentFrameworkTest, AFolderReadsBackIntoEntriesWithTextsThatNeedEscapes) {
    HostComPtr<DeploymentAssembly> assembly;
    ASSERT_EQ(S_OK, framework_.CreateAssembly(assembly));
    // The length is given because the bytes hold zeros: built from the literal alone, the string
    // would end after "<" with 3 bytes instead of 8.
    const std::string bytes("\xFF\xFE<\0\n\0\t\0", 8);
    // Tab separates the fields of a manifest and a line feed ends a record, so either one written
    // raw would split this entry. The backslash has to survive too, as it starts an escape.
    const std::wstring display = L"Tab\there, line\nthere, back\\slash, return\r and \x00E9\x4E2D";
    ASSERT_EQ(S_OK, assembly->AddEntry(Entry(L"P/:/1__{X}", L"ECATMaster__1.xml", display, bytes).Get(), 2));
    const std::wstring out = folder_.Path() + L"\\out";
    BSTR reason = nullptr;
    // The streamed text is evaluated only when the assertion fails, so the reason is read and
    // freed only then.
    ASSERT_EQ(S_OK, assembly->WriteToFolder(out.c_str(), &reason)) << Narrow(Taken(reason));

    HostComPtr<DeploymentAssembly> read;
    std::wstring error;
    ASSERT_EQ(S_OK, framework_.OpenFolder(out, read, error)) << Narrow(error);
    ULONG count = 0;
    ASSERT_EQ(S_OK, read->GetEntryCount(&count));
    ASSERT_EQ(1u, count);
    HostComPtr<DeploymentPackageEntry> entry;
    ASSERT_EQ(S_OK, read->GetEntry(0, entry.Receive()));
    // One variable serves every text below: each getter overwrites it and Taken frees the string
    // before the next call.
    BSTR text = nullptr;
    entry->GetDisplayName(&text);
    EXPECT_EQ(display, Taken(text));
    entry->GetItemPath(&text);
    EXPECT_EQ(L"P/:/1__{X}", Taken(text));
    entry->GetChecksum(&text);
    EXPECT_EQ(L"4711", Taken(text));
    ULONG related = 0;
    ASSERT_EQ(S_OK, entry->GetRelatedPathCount(&related));
    ASSERT_EQ(1u, related);
    entry->GetRelatedPath(0, &text);
    EXPECT_EQ(L"a\\related\tpath", Taken(text));
    EXPECT_EQ(E_INVALIDARG, entry->GetRelatedPath(1, &text));
    // The block is the caller's to free with the task allocator. It is compared by size, not as a
    // C string, because of its zeros.
    BYTE* block = nullptr;
    ULONG size = 0;
    ASSERT_EQ(S_OK, entry->GetBytes(&block, &size));
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(block), size));
    ::CoTaskMemFree(block);
}

TEST_F(DeploymentFrameworkTest, AnAssemblyHoldsOneEntryPerItemPathAndOnlyItsLibrarysEntries) {
    HostComPtr<DeploymentAssembly> assembly;
    ASSERT_EQ(S_OK, framework_.CreateAssembly(assembly));
    ASSERT_EQ(S_OK, assembly->AddEntry(Entry(L"A", L"a.xml", L"first", "1").Get(), 2));
    // The same path again: replaced with mode 2, refused with any other.
    EXPECT_EQ(E_INVALIDARG, assembly->AddEntry(Entry(L"A", L"b.xml", L"other", "2").Get(), 1));
    ASSERT_EQ(S_OK, assembly->AddEntry(Entry(L"A", L"a.xml", L"second", "3").Get(), 2));
    // No item path or no file name: the entry could never be found or written.
    EXPECT_EQ(E_INVALIDARG, assembly->AddEntry(Entry(L"", L"c.xml", L"", "4").Get(), 2));
    EXPECT_EQ(E_INVALIDARG, assembly->AddEntry(Entry(L"C", L"", L"", "5").Get(), 2));
    EXPECT_EQ(E_POINTER, assembly->AddEntry(nullptr, 2));
    ULONG count = 0;
    ASSERT_EQ(S_OK, assembly->GetEntryCount(&count));
    // Of the five entries offered only path "A" was accepted, twice, so one entry is left, and its
    // display name tells that the later one won.
    ASSERT_EQ(1u, count);
    HostComPtr<DeploymentPackageEntry> entry;
    ASSERT_EQ(S_OK, assembly->FindEntry(L"A", entry.Receive()));
    BSTR text = nullptr;
    entry->GetDisplayName(&text);
    EXPECT_EQ(L"second", Taken(text));
    // The pointer still holds the entry for "A" from the lookup above; after a miss it has to be
    // empty.
    EXPECT_EQ(S_FALSE, assembly->FindEntry(L"B", entry.Receive()));
    EXPECT_FALSE(entry);
}

TEST_F(DeploymentFrameworkTest, AFolderWhoseManifestDoesNotFitItsFilesIsRefusedWhole) {
    HostComPtr<DeploymentAssembly> assembly;
    ASSERT_EQ(S_OK, framework_.CreateAssembly(assembly));
    ASSERT_EQ(S_OK, assembly->AddEntry(Entry(L"A", L"a.xml", L"first", "1234").Get(), 2));
    const std::wstring out = folder_.Path() + L"\\out";
    // Written once, this leaves a.xml with its 4 bytes in the folder. The loop replaces only the
    // manifest, so each case fails for its manifest alone.
    ASSERT_EQ(S_OK, assembly->WriteToFolder(out.c_str(), nullptr));
    const std::string header = "qxdp-manifest 1\n";
    const std::string kind = "{2688DE69-E3F9-4F1F-B27C-1B07E772975F}";
    // The last four fields of a record: item path, parent path, display name and checksum. With
    // file name, kind and byte count in front they make the 7 fields a record needs.
    const std::string rest = "\tA\t{D532FE0C-786E-4EFA-BE34-0CC1692B653A}\tfirst\t4711";
    // Each manifest differs from a good one in one point. In "file outside" the C++ literal puts
    // two backslashes into the manifest, which unescape to the single one that the error quotes.
    const struct {
        const char* name;
        std::string manifest;
        std::string error;
    } cases[] = {
        {"not a manifest", "manifest 1\n", Narrow(out) + "\\manifest.txt: not a package manifest"},
        {"too few fields", header + "a.xml\t" + kind + "\t4\tA\n", "manifest.txt: a record has 4 fields, at least 7 expected"},
        {"kind", header + "a.xml\t{nope}\t4" + rest + "\n", "a.xml: kind \"{nope}\" is not a GUID"},
        {"count", header + "a.xml\t" + kind + "\t4x" + rest + "\n", "a.xml: byte count is not a number"},
        {"count too large", header + "a.xml\t" + kind + "\t5" + rest + "\n", "a.xml: 4 bytes, the manifest records 5"},
        {"file outside", header + "..\\\\a.xml\t" + kind + "\t4" + rest + "\n",
         "manifest.txt: \"..\\a.xml\" is not a file name of the folder"},
        {"escape", header + "a.xml\t" + kind + "\t4" + rest + "\\q\n", "manifest.txt: a field is not escaped UTF-8 text"},
        {"missing file", header + "b.xml\t" + kind + "\t4" + rest + "\n", Narrow(out) + "\\b.xml: cannot be read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write(L"out\\manifest.txt", c.manifest);
        HostComPtr<DeploymentAssembly> read;
        std::wstring error;
        EXPECT_TRUE(FAILED(framework_.OpenFolder(out, read, error)));
        EXPECT_FALSE(read);
        // Position 0 means the error has to begin with the expected text. What follows may vary,
        // such as the detail after "cannot be read (".
        EXPECT_EQ(0u, Narrow(error).find(c.error)) << Narrow(error);
    }
}

} // namespace
