/*
 * Checks that a SocketLibrary yields both resolution functions or null for both, and that a
 * HostLookup handed one without them throws instead of resolving a name.
 */
#include "qx/kfe/osdep/HostLookup.h"
#include "qx/kfe/osdep/NotResolvedException.h"
#include "qx/kfe/osdep/SocketInit.h"
#include "qx/kfe/osdep/SocketLibrary.h"

#include <gtest/gtest.h>

using qx::kfe::StringBase;
using qx::kfe::osdep::GetSocketLibrary;
using qx::kfe::osdep::HostLookup;
using qx::kfe::osdep::NotResolvedException;
using qx::kfe::osdep::SocketInit;
using qx::kfe::osdep::SocketLibrary;

TEST(SocketLibraryTest, TheProcessLibraryOffersBothResolutionFunctions) {
    EXPECT_NE(nullptr, GetSocketLibrary().GetAddrInfo());
    EXPECT_NE(nullptr, GetSocketLibrary().FreeAddrInfo());
}

TEST(SocketLibraryTest, ALibraryWithoutTheFunctionsOrWithoutAFileLeavesThemNull) {
    // The first library loads but has no such exports; the second cannot be loaded at all. Both
    // must end in null pointers, not in an exception.
    for (const wchar_t* name : {L"kernel32.dll", L"no-such-sockets-library.dll"}) {
        const SocketLibrary library(name);
        EXPECT_EQ(nullptr, library.GetAddrInfo()) << name;
        EXPECT_EQ(nullptr, library.FreeAddrInfo()) << name;
    }
}

TEST(SocketLibraryTest, ALookupWithoutGetAddrInfoCannotResolveEvenTheLoopbackName) {
    const SocketInit sockets;
    const SocketLibrary withoutFunctions(L"kernel32.dll");
    EXPECT_THROW(HostLookup(StringBase<wchar_t>(L"localhost"), 0, withoutFunctions), NotResolvedException);
    bool found = false;
    // A numeric address with the default library is found, which shows that lookups do work in
    // this process.
    HostLookup(StringBase<wchar_t>(L"127.0.0.1"), 0).FindAddress([&found](const auto&) { return found = true; });
    EXPECT_TRUE(found);
}
