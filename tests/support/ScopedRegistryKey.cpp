#include "support/ScopedRegistryKey.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace paxum::test {

namespace {

// Registry names ignore case and object names may not hold "\".
std::wstring MutexName(HKEY root, const std::wstring& path) {
    std::wstring name = L"PaxumTestRegistry:" + std::to_wstring(reinterpret_cast<ULONG_PTR>(root)) + L":";
    for (const wchar_t unit : path) {
        name += unit == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(unit));
    }
    return name;
}

} // namespace

ScopedRegistryKey::ScopedRegistryKey(HKEY root, std::wstring path)
    : mutex_(::CreateMutexW(nullptr, FALSE, MutexName(root, path).c_str())), root_(root),
      path_(std::move(path)) {
    EXPECT_NE(nullptr, mutex_.Get());
    // A test that died holding the mutex abandons it; the next one owns it all the same.
    const DWORD wait = ::WaitForSingleObject(mutex_.Get(), INFINITE);
    EXPECT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) << wait;

    for (std::size_t end = 0; end != std::wstring::npos;) {
        end = path_.find(L'\\', end + 1);
        const std::wstring level = path_.substr(0, end);
        HKEY key = nullptr;
        DWORD disposition = 0;
        const LONG error = ::RegCreateKeyExW(root_, level.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, &disposition);
        EXPECT_EQ(ERROR_SUCCESS, error) << "creating " << std::string(level.begin(), level.end());
        if (error != ERROR_SUCCESS) {
            break;
        }
        if (disposition == REG_CREATED_NEW_KEY) {
            created_.push_back(level);
        }
        if (end == std::wstring::npos) {
            key_.Reset(key);
        } else {
            ::RegCloseKey(key);
        }
    }
}

ScopedRegistryKey::~ScopedRegistryKey() {
    Restore();
    key_.Reset();
    for (auto level = created_.rbegin(); level != created_.rend(); ++level) {
        // Fails, and so keeps the key, while another test's key lives below it.
        ::RegDeleteKeyW(root_, level->c_str());
    }
    ::ReleaseMutex(mutex_.Get());
}

void ScopedRegistryKey::SetString(const wchar_t* name, const std::wstring& text, DWORD type,
                                  bool withTerminator) {
    const DWORD units = static_cast<DWORD>(text.size()) + (withTerminator ? 1 : 0);
    Set(name, type, text.c_str(), units * sizeof(wchar_t));
}

void ScopedRegistryKey::SetDword(const wchar_t* name, DWORD value) {
    Set(name, REG_DWORD, &value, sizeof value);
}

void ScopedRegistryKey::Remove(const wchar_t* name) {
    Save(name);
    const LONG error = ::RegDeleteValueW(key_.Get(), name);
    EXPECT_TRUE(error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND) << error;
}

void ScopedRegistryKey::Set(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    Save(name);
    EXPECT_EQ(ERROR_SUCCESS,
              ::RegSetValueExW(key_.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes));
}

// Only the first change of a value saves it, so that Restore brings back what was there
// before the fixture.
void ScopedRegistryKey::Save(const wchar_t* name) {
    for (const SavedValue& saved : saved_) {
        if (::CompareStringOrdinal(saved.name.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL) {
            return;
        }
    }
    SavedValue saved{name, false, REG_NONE, {}};
    DWORD bytes = 0;
    if (::RegQueryValueExW(key_.Get(), name, nullptr, &saved.type, nullptr, &bytes) == ERROR_SUCCESS) {
        saved.data.resize(bytes);
        saved.existed = ::RegQueryValueExW(key_.Get(), name, nullptr, &saved.type, saved.data.data(),
                                           &bytes) == ERROR_SUCCESS;
        saved.data.resize(bytes);
    }
    saved_.push_back(std::move(saved));
}

void ScopedRegistryKey::Restore() noexcept {
    for (const SavedValue& saved : saved_) {
        if (saved.existed) {
            ::RegSetValueExW(key_.Get(), saved.name.c_str(), 0, saved.type, saved.data.data(),
                             static_cast<DWORD>(saved.data.size()));
        } else {
            ::RegDeleteValueW(key_.Get(), saved.name.c_str());
        }
    }
}

} // namespace paxum::test
