/*
 * Looks up texts and icons by number and checks which source answers. A negative id leads to the
 * configuration tool's libraries, chosen by locale; other ids go to the current provider's cache
 * and then to the resource module. Icons are told apart by the colour of their middle pixel, texts
 * by their wording. The provider tests install ZrSyx.dll for their own scope, and releasing the
 * provider makes the static lookups fall back on that module alone.
 */
#include "ProviderFakes.h"

#include "framework/ConfigToolResources.h"
#include "framework/CzrProvider.h"
#include "framework/LoadResourceStringBSTR.h"
#include "support/ScopedResourceModule.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace framework_test {
namespace {

constexpr LCID kEnglish = 0x409;
constexpr LCID kGerman = 0x407;
// No localisation of the tool's library is installed for Japanese.
constexpr LCID kJapanese = 0x411;

// The colours of the stand-in libraries' icons.
constexpr COLORREF kFolder = RGB(0xF0, 0xC0, 0x40); // QxSyxRes.dll 1
constexpr COLORREF kDevice = RGB(0x20, 0x60, 0xC0); // QxSyxRes.dll 2
constexpr COLORREF kOrdner = RGB(0x20, 0x90, 0x20); // QxSyxResDEU.dll 1
// Grey marks the framework library, so it shows that a lookup got past the tool's own libraries.
constexpr COLORREF kItem = RGB(0x80, 0x80, 0x80);   // ZrSyx.dll 2 and 10
// RGB leaves the top byte zero, so no pixel colour can equal this value.
constexpr COLORREF kNoIcon = 0xFFFFFFFF;

// The colour of the icon's middle pixel; kNoIcon for no icon or one whose bitmap cannot be read.
COLORREF IconColor(HICON icon) {
    if (icon == nullptr) {
        return kNoIcon;
    }
    ICONINFO info{};
    // GetIconInfo hands out two new bitmaps, colour and mask, which the caller has to delete; the
    // icon itself is not consumed.
    if (!::GetIconInfo(icon, &info)) {
        return kNoIcon;
    }
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    // A negative height asks for the rows from top to bottom; a positive one would put the bottom
    // row first.
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // Four bytes per pixel keep the rows free of padding, so a 32 by 32 icon takes 4096 bytes.
    std::vector<BYTE> pixels(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4);
    const HDC screen = ::GetDC(nullptr);
    const int lines =
        ::GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    if (lines != bitmap.bmHeight) {
        return kNoIcon;
    }
    // For 32 by 32 pixels, row 16 and column 16 give pixel 528, which starts at byte 2112.
    const size_t middle =
        (static_cast<size_t>(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2) * 4;
    // The bitmap stores blue, green, red in that order, so the bytes are turned round for RGB.
    return RGB(pixels[middle + 2], pixels[middle + 1], pixels[middle]);
}

std::wstring Text(const qx::kfe::StringBase<wchar_t>& text) {
    return qx::test::Text(text);
}

using qx::test::ScopedResourceModule;

class ProviderResourcesTest : public ComObjectTest {};

// --- Negative ids: the configuration tool's libraries ------------------------------------------------

TEST_F(ProviderResourcesTest, ToolStringsComeFromTheLocalisedLibraryThenTheFrameworkLibrary) {
    struct Case {
        UINT number;
        LCID locale;
        const wchar_t* text;
    };
    // Number 1 is translated and 5 is not; 10 reads the same in both languages; 99 is in none of
    // the libraries and gives an empty text, not an error.
    const Case cases[] = {
        {1, kEnglish, L"Add"},
        {1, kGerman, L"Neu"},
        // Not translated: the framework library answers, not the English tool library.
        {5, kGerman, L"Open Item"},
        {5, kEnglish, L"Open"},
        // No localisation installed: the tool library itself.
        {5, kJapanese, L"Open"},
        {10, kGerman, L"Item"},
        {10, kEnglish, L"Item"},
        {99, kEnglish, L""},
        {99, kGerman, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(c.text), Text(LoadConfigToolString(c.number, c.locale)))
            << "string " << c.number << " locale " << std::hex << c.locale;
    }
}

TEST_F(ProviderResourcesTest, ToolIconsComeFromTheLocalisedLibraryThenTheFrameworkLibrary) {
    struct Case {
        WORD number;
        LCID locale;
        COLORREF color;
    };
    // Icon 2 tells the two fallbacks apart: German has a library without it and gets the
    // framework's grey, while Japanese has no library and gets the tool's blue.
    const Case cases[] = {
        {1, kEnglish, kFolder},  {1, kGerman, kOrdner}, {2, kGerman, kItem},     {2, kEnglish, kDevice},
        {2, kJapanese, kDevice}, {10, kEnglish, kItem}, {99, kEnglish, kNoIcon}, {99, kGerman, kNoIcon},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color, IconColor(LoadConfigToolIcon(c.number, c.locale)))
            << "icon " << c.number << " locale " << std::hex << c.locale;
    }
}

TEST_F(ProviderResourcesTest, NegativeIdsNameToolStringsInTheUsersLocale) {
    BSTR text = reinterpret_cast<BSTR>(0x1);
    // The sign is dropped to get the tool's number, so -10 reads string 10. That text is the same
    // in English and German, so either user locale passes.
    ASSERT_TRUE(LoadResourceStringBSTR(-10, &text, nullptr));
    EXPECT_EQ(std::wstring(L"Item"), text);
    ::SysFreeString(text);
    EXPECT_FALSE(LoadResourceStringBSTR(-99, &text, nullptr));
    // Without the reset on failure, the pointer would still hold the string freed above.
    EXPECT_EQ(nullptr, text);
}

// --- Non-negative ids: the resource module and the provider's caches -----------------------------------

TEST_F(ProviderResourcesTest, ProviderStringsComeFromItsCacheThenTheResourceModule) {
    // Declared before the provider's holder, so the module is still installed whenever the
    // provider goes away.
    const ScopedResourceModule module(L"ZrSyx.dll");
    TestProvider* provider = nullptr;
    // The holder owns the provider; the plain pointer gives access to the fake's fields and must
    // not be used after holder.Reset().
    CqxComPtr<IzrProvider> holder = MakeProvider(&provider);
    provider->cachedStrings = {{7, L"Cached"}, {11, L"Cached provider"}};

    // The module has a text for 11 too, "Provider", so this answer shows that the cache is asked
    // first.
    EXPECT_EQ(L"Cached provider", Text(provider->GetStringById(11)));
    EXPECT_EQ(L"Item", Text(provider->GetStringById(10)));
    EXPECT_EQ(L"", Text(provider->GetStringById(99)));
    EXPECT_EQ(1, provider->stringHookCalls);

    BSTR text = nullptr;
    ASSERT_TRUE(LoadResourceStringBSTR(7, &text, provider));
    EXPECT_EQ(std::wstring(L"Cached"), text);
    ::SysFreeString(text);
    // Without a provider given, the current provider answers.
    ASSERT_TRUE(LoadResourceStringBSTR(7, &text, nullptr));
    EXPECT_EQ(std::wstring(L"Cached"), text);
    ::SysFreeString(text);
    EXPECT_EQ(L"Cached", Text(CzrProvider::LoadStringById(7)));
    EXPECT_FALSE(LoadResourceStringBSTR(99, &text, provider));
    EXPECT_EQ(nullptr, text);

    // Number 7 exists only in the cache and disappears with the provider, while 11 now shows the
    // module's text.
    holder.Reset();
    // No provider at all: the resource module itself.
    EXPECT_EQ(L"", Text(CzrProvider::LoadStringById(7)));
    ASSERT_TRUE(LoadResourceStringBSTR(11, &text, nullptr));
    EXPECT_EQ(std::wstring(L"Provider"), text);
    ::SysFreeString(text);
}

TEST_F(ProviderResourcesTest, ProviderIconsComeFromItsCacheThenTheResourceModule) {
    const ScopedResourceModule module(L"ZrSyx.dll");
    // A system icon is shared and needs no destroying, and its handle can be compared directly.
    const HICON cached = ::LoadIconW(nullptr, IDI_WARNING);
    TestProvider* provider = nullptr;
    CqxComPtr<IzrProvider> holder = MakeProvider(&provider);
    provider->cachedIcons = {{3, cached}};

    EXPECT_EQ(cached, provider->GetIconById(3));
    EXPECT_EQ(kItem, IconColor(provider->GetIconById(10)));
    EXPECT_EQ(nullptr, provider->GetIconById(99));
    EXPECT_EQ(1, provider->iconHookCalls);
    EXPECT_EQ(cached, CzrProvider::LoadIconById(3));

    holder.Reset();
    EXPECT_EQ(nullptr, CzrProvider::LoadIconById(3));
    EXPECT_EQ(kItem, IconColor(CzrProvider::LoadIconById(10)));
}

TEST_F(ProviderResourcesTest, WithoutAResourceModuleThereAreNoTexts) {
    // Number 10 is found in the tests above, so the empty answers here come from the missing
    // module and not from an unknown number.
    CzrProvider::SetResourceModule(nullptr);
    EXPECT_EQ(L"", Text(CzrProvider::LoadStringById(10)));
    EXPECT_EQ(nullptr, CzrProvider::LoadIconById(10));
}

} // namespace
} // namespace framework_test
