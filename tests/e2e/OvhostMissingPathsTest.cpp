// What ovhost says when a deployment has no library to load: neither the installer's shared
// folder nor --framework names one, or the module's own is missing.

#include "DeploySupport.h"
#include "E2eSupport.h"
#include "OvhostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

const char kNoSharedFolder[] =
    "ovhost: the installer's shared folder is not set (value QXSHAREDDIR of "
    "HKLM\\Software\\Quorvex\\Common\\Installer), so the deployment framework cannot be found; "
    "--framework PATH names its library\n";

// Each command that needs the library says so, in one line, before it opens the project.
TEST(OvhostMissingPathsTest, WithoutTheSharedFolderDeploymentSaysWhereTheLibraryWasToBe) {
    const std::wstring project = Quoted(e2e::DataFile(L"empty-target.xml"));
    const std::wstring folder = Quoted(e2e::DataFile(L"nowhere"));
    for (const std::wstring& arguments : {L"deploy " + project + L" Controller --out " + folder,
                                          L"upload " + project + L" Controller --from " + folder,
                                          L"compare " + project + L" Controller --with " + folder}) {
        SCOPED_TRACE(e2e::Narrow(arguments));
        const e2e::OvhostRun run = e2e::RunOvhost(arguments);
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_EQ(kNoSharedFolder, run.err);
        EXPECT_EQ("", run.out);
    }
}

// --framework names the library for the host only: the module writes through the one under the
// shared folder, and a deployment says so before it opens the project.
TEST(OvhostMissingPathsTest, ADeploymentWithoutTheSharedFolderSaysTheModuleNeedsIt) {
    const std::wstring library = e2e::DeploySharedFolder() + L"\\DeploymentFramework\\qxdp_host_end.dll";
    const e2e::OvhostRun run = e2e::RunOvhost(L"deploy " + Quoted(e2e::DataFile(L"empty-target.xml")) +
                                              L" Controller --out " + Quoted(e2e::DataFile(L"nowhere")) +
                                              L" --framework " + Quoted(library));
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("ovhost: the module writes the deployment through the deployment framework under the installer's "
              "shared folder (value QXSHAREDDIR of HKLM\\Software\\Quorvex\\Common\\Installer), which is not set\n",
              run.err);
    EXPECT_EQ("", run.out);
}

} // namespace
