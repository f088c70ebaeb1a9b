/*
 * Tests how strictly the simulated server reads its controller descriptions. Each text is written
 * to a temporary folder under a loopback address and then read by opening a session to that
 * address, so the result of Open is the verdict on the text. A text that is refused gives
 * kQeRpcServerFault and a handle of 0. The last test reads numbers back through property calls to
 * show how they were parsed.
 */
#include "RpcTestController.h"

#include <rpc/EcatRpcClient.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using rpctest::ScopedServer;
using rpctest::TemporaryControllerFolder;
using rpctest::ValueRecord;

// Wraps the content in a master that is valid by itself, so a refusal can only be due to the
// content.
std::string InMaster(const std::string& content) {
    return R"(<Controller><Master id="1" name="M" adapterIndex="0">)" + content + "</Master></Controller>";
}

// Texts that are not controller descriptions. A fixture with a mistake must fail loudly
// instead of simulating some other controller.
TEST(RpcDescription, RefusesWhatIsNotADescription) {
    // Used as a master name below, where 256 characters are too many.
    const std::string name256(256, 'n');
    // The cases cover broken XML, elements and attributes in the wrong place, missing attributes,
    // numbers out of range and duplicates. Adapter index 256 is one above the largest accepted
    // value, and 4294967296 is one more than 32 bits can hold. Adapters may share neither an id
    // nor an index, and two modules may not share a slot. A fault is refused when it names an
    // unknown function or the open call, has no code, would answer 0 times, combines a drop with a
    // code, or gives a count to a function that does not return a list.
    const std::string cases[] = {
        "",
        "<Controller>",
        "<Target/>",
        "<Controller><Controller/></Controller>",
        "<Controller>text</Controller>",
        R"(<Controller version="2"/>)",
        R"(<Controller><Adapter id="1"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="256"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="0x"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="-1"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="4294967296"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="0" Name="x"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="0"/><Adapter id="1" adapterIndex="1"/></Controller>)",
        R"(<Controller><Adapter id="1" adapterIndex="0"/><Adapter id="2" adapterIndex="0"/></Controller>)",
        R"(<Controller><Slave id="1" vendor="1" product="1"/></Controller>)",
        R"(<Controller><Master id="1" name=")" + name256 + R"(" adapterIndex="0"/></Controller>)",
        InMaster(R"(<Property id="301" value="1"/>)"),
        InMaster(R"(<Property id="320" value="1"/><Property id="320" value="2"/>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1" added="yes"/>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"><Property id="428" value="5"/></Slave>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"/><Slave id="2" vendor="1" product="2"/>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"><Modules mode="fast"/></Slave>)"),
        InMaster(
            R"(<Slave id="2" vendor="1" product="1"><Modules mode="normal"/><Modules mode="normal"/></Slave>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"><Modules mode="normal">)"
                 R"(<Module slot="1" vendor="1" product="1"/><Module slot="1" vendor="1" product="2"/>)"
                 R"(</Modules></Slave>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"><Modules mode="normal">)"
                 R"(<Module slot="65536" vendor="1" product="1"/></Modules></Slave>)"),
        InMaster(R"(<Slave id="2" vendor="1" product="1"><ChassisPdo name=")" + std::string(130, 'p') +
                 R"(" moduleCode="1"/></Slave>)"),
        InMaster(
            R"(<Slave id="2" vendor="1" product="1"><ChassisPdo name="p" moduleCode="1" direction="256"/></Slave>)"),
        R"(<Controller><Fault function="remote_qeMaster_Nothing" code="0x80054540"/></Controller>)",
        R"(<Controller><Fault function="qeRPC_OpenECATServer" code="0x80054540"/></Controller>)",
        R"(<Controller><Fault function="remote_qeMaster_EnumSlaves"/></Controller>)",
        R"(<Controller><Fault code="0"/></Controller>)",
        R"(<Controller><Fault code="1"/></Controller>)",
        R"(<Controller><Fault code="0x80054540" times="0"/></Controller>)",
        R"(<Controller><Fault drop="true" code="0x80054540"/></Controller>)",
        R"(<Controller><Fault function="remote_qeMaster_GetProperty" code="0x80054530" count="3"/></Controller>)",
    };
    TemporaryControllerFolder folder;
    for (const std::string& text : cases) {
        // Every round overwrites the description at the same address and opens it with a new
        // ScopedServer, so the verdict belongs to this text and not to an earlier session.
        folder.Write("127.0.0.70", text);
        ScopedServer server;
        EXPECT_EQ(kQeRpcServerFault, server.Open("127.0.0.70")) << text;
        EXPECT_EQ(0u, server.Handle()) << text;
    }
    // A description over the size limit is there, so the server answers, but is not read.
    folder.Write("127.0.0.70", "<Controller>" + std::string(16 * 1024 * 1024, ' ') + "</Controller>");
    // The 16 MiB of blanks plus the two tags exceed the limit. Blanks between tags are otherwise
    // accepted, so size is the only ground for refusing this text.
    ScopedServer oversized;
    EXPECT_EQ(kQeRpcServerFault, oversized.Open("127.0.0.70"));
    EXPECT_EQ(0u, oversized.Handle());
}

TEST(RpcDescription, NumbersAndDefaults) {
    TemporaryControllerFolder folder;
    // Mixes the accepted notations: decimal, and hexadecimal with either 0x or 0X and digits of
    // either case. The slave id is the largest 32-bit value.
    folder.Write("127.0.0.71", R"(<?xml version="1.0"?>
<Controller>
  <Master id="0x10" name="M" adapterIndex="0xff">
    <Slave id="4294967295" vendor="0XABCDEF01" product="42"/>
  </Master>
</Controller>)");
    ScopedServer server;
    ASSERT_EQ(kQeRpcOk, server.Open("127.0.0.71"));
    PropertyValueRecord value = ValueRecord();
    // The master written as 0x10 is found as 16, and its index 0xff reads back as 255, the upper
    // end of the range.
    ASSERT_EQ(kQeRpcOk,
              remote_qeMaster_GetProperty(server.Handle(), 16, kQeMasterPropertyAdapterIndex, &value));
    EXPECT_EQ(255u, value.value);
    ASSERT_EQ(kQeRpcOk,
              remote_qeSlave_GetProperty(server.Handle(), 0xFFFFFFFFu, kQeSlavePropertyVendorId, &value));
    EXPECT_EQ(0xABCDEF01u, value.value);
    // The description gives the slave no revision, and the property still succeeds with the
    // default of 0.
    ASSERT_EQ(kQeRpcOk, remote_qeSlave_GetProperty(server.Handle(), 0xFFFFFFFFu,
                                                   kQeSlavePropertyRevisionNumber, &value));
    EXPECT_EQ(0u, value.value);
}

} // namespace
