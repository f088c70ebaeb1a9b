/*
 * Tests the life of a server session: opening it by address, using its handle and closing it. A
 * folder object first sets where controller descriptions are looked up, then an open turns an
 * address into a handle, and adapter enumeration through that handle shows which description the
 * session holds. The folder therefore has to be in place before the open. The remaining tests pin
 * down which result code a bad address, a null argument or an unknown handle gives, and what
 * happens to the caller's output variable.
 */
#include "RpcTestController.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using rpctest::ScopedControllerFolder;
using rpctest::ScopedServer;
using rpctest::TemporaryControllerFolder;

// Asks with no room and a null array, which succeeds and reports just the count. The start value
// 0xDEAD makes a count that was not written stand out in the comparison.
uint32_t AdapterCount(ECATServerHandle server) {
    uint32_t count = 0xDEAD;
    EXPECT_EQ(kQeRpcOk, remote_qeAdapter_EnumAdapterMasterIDs(server, 0, nullptr, &count));
    return count;
}

TEST(RpcServerSession, OpensTheDescriptionNamedByTheAddress) {
    ScopedControllerFolder folder;
    ScopedServer server;
    ASSERT_EQ(kQeRpcOk, server.Open("127.0.0.2"));
    EXPECT_NE(0u, server.Handle());
    EXPECT_EQ(3u, AdapterCount(server.Handle()));
}

TEST(RpcServerSession, AddressesThatReachNoServer) {
    ScopedControllerFolder folder;
    // An address names a file of its own only; anything that could reach another file, or
    // none at all, is a server that does not answer.
    const char* const addresses[] = {"127.0.0.99",       "",           "localhost",  "..\\rpc\\127.0.0.2",
                                     "../rpc/127.0.0.2", ".127.0.0.2", "127.0.0.2 ", "Z:\\127.0.0.2",
                                     "127.0.0.2*",       "::1"};
    // The handle is checked along with the result, because a failed open must not leave a number
    // that looks like a session.
    for (const char* address : addresses) {
        ScopedServer server;
        EXPECT_EQ(kQeRpcServerUnreachable, server.Open(address)) << address;
        EXPECT_EQ(0u, server.Handle()) << address;
    }
}

TEST(RpcServerSession, NoFolderSettingReachesNoServer) {
    ScopedControllerFolder fixtures;
    {
        // An empty value is the same as an unset variable.
        ScopedControllerFolder none(L"");
        ScopedServer server;
        EXPECT_EQ(kQeRpcServerUnreachable, server.Open("127.0.0.2"));
    }
    // The inner folder object has gone and put the fixture folder back, so the same address opens
    // again.
    ScopedServer server;
    EXPECT_EQ(kQeRpcOk, server.Open("127.0.0.2"));
}

TEST(RpcServerSession, ReadsTheAddressUpToItsLengthOrItsNul) {
    ScopedControllerFolder folder;
    ECATServerHandle handle = 0;
    // The address is 9 characters long, so a length of 9 ends it before "junk".
    ASSERT_EQ(kQeRpcOk, qeRPC_OpenECATServer(9, "127.0.0.2junk", &handle));
    EXPECT_EQ(kQeRpcOk, qeRPC_CloseECATServer(handle));
    // A length that counts the NUL, or runs past it, stops at the NUL.
    ASSERT_EQ(kQeRpcOk, qeRPC_OpenECATServer(10, "127.0.0.2", &handle));
    EXPECT_EQ(kQeRpcOk, qeRPC_CloseECATServer(handle));
    const char padded[32] = "127.0.0.2";
    ASSERT_EQ(kQeRpcOk, qeRPC_OpenECATServer(sizeof(padded), padded, &handle));
    EXPECT_EQ(kQeRpcOk, qeRPC_CloseECATServer(handle));
    // A nonzero start value proves that the failing open itself writes 0 to the handle.
    handle = 5;
    EXPECT_EQ(kQeRpcServerUnreachable, qeRPC_OpenECATServer(0, "127.0.0.2", &handle));
    EXPECT_EQ(0u, handle);
}

TEST(RpcServerSession, NullArgumentsOfOpen) {
    ScopedControllerFolder folder;
    ECATServerHandle handle = 5;
    EXPECT_EQ(kQeRpcInvalidArgument, qeRPC_OpenECATServer(9, nullptr, &handle));
    EXPECT_EQ(0u, handle);
    EXPECT_EQ(kQeRpcInvalidArgument, qeRPC_OpenECATServer(9, "127.0.0.2", nullptr));
}

TEST(RpcServerSession, EachOpenIsASessionOfItsOwn) {
    ScopedControllerFolder folder;
    ScopedServer first;
    ScopedServer second;
    ASSERT_EQ(kQeRpcOk, first.Open("127.0.0.2"));
    ASSERT_EQ(kQeRpcOk, second.Open("127.0.0.3"));
    EXPECT_NE(first.Handle(), second.Handle());
    EXPECT_EQ(3u, AdapterCount(first.Handle()));
    EXPECT_EQ(20u, AdapterCount(second.Handle()));

    // Keep the number, since Close() sets the handle in the object to 0 and the stale value is
    // what the next calls need.
    const ECATServerHandle closed = first.Handle();
    first.Close();
    uint32_t count = 0xDEAD;
    EXPECT_EQ(kQeRpcInvalidHandle, remote_qeAdapter_EnumAdapterMasterIDs(closed, 0, nullptr, &count));
    // A refused handle leaves the caller's count as it was.
    EXPECT_EQ(0xDEADu, count);
    EXPECT_EQ(kQeRpcInvalidHandle, qeRPC_CloseECATServer(closed));
    // Closing the first session must not disturb the second one.
    EXPECT_EQ(20u, AdapterCount(second.Handle()));
}

TEST(RpcServerSession, UnknownHandlesAnswerInvalidHandle) {
    uint32_t count = 0;
    // The value record is fully prepared, so the handle is the one thing left to refuse.
    PropertyValueRecord value = rpctest::ValueRecord();
    EXPECT_EQ(kQeRpcInvalidHandle, remote_qeAdapter_EnumAdapterMasterIDs(0, 0, nullptr, &count));
    EXPECT_EQ(kQeRpcInvalidHandle, remote_qeDriver_EnumMaster(0x7FFFFFFF, 0, nullptr, &count));
    EXPECT_EQ(kQeRpcInvalidHandle,
              remote_qeMaster_GetProperty(12345, 100, kQeMasterPropertyAdapterIndex, &value));
    EXPECT_EQ(kQeRpcInvalidHandle, qeRPC_CloseECATServer(0));
}

TEST(RpcServerSession, EveryOpenReadsTheDescriptionAgain) {
    TemporaryControllerFolder folder;
    folder.Write("127.0.0.40", R"(<Controller><Adapter id="1" adapterIndex="0"/></Controller>)");
    ScopedServer before;
    ASSERT_EQ(kQeRpcOk, before.Open("127.0.0.40"));
    // Replaces the description while the first session is still open. The counts below then differ
    // by session: 1 adapter for the one opened earlier, 2 for the one opened now.
    folder.Write(
        "127.0.0.40",
        R"(<Controller><Adapter id="1" adapterIndex="0"/><Adapter id="2" adapterIndex="1"/></Controller>)");
    ScopedServer after;
    ASSERT_EQ(kQeRpcOk, after.Open("127.0.0.40"));
    // A session keeps what it read at its open.
    EXPECT_EQ(1u, AdapterCount(before.Handle()));
    EXPECT_EQ(2u, AdapterCount(after.Handle()));
}

} // namespace
