#pragma once

// Deployment sessions through the loaded module: the installer's shared folder holds the
// end-to-end bus's device profiles and the deployment framework library (bin/deploy-shared),
// the controllers answer from tests/e2e/data/controllers, and the host's side of a deployment
// runs through the kit's driver.

#include "HostDeployment.h"
#include "HostDeploymentFramework.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostServicesObject.h"
#include "HostSession.h"

#include "E2eSupport.h"
#include "support/ScopedRegistryKey.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

// bin/deploy-shared, as a full path.
inline std::wstring DeploySharedFolder() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"deploy-shared";
}

// The text of a system string, freed.
inline std::wstring Taken(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return taken;
}

class DeploySession : public testing::Test {
protected:
    void SetUp() override {
        installer_.SetString(L"QXSHAREDDIR", DeploySharedFolder());
        ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", DataFile(L"controllers").c_str());
        std::wstring error;
        ASSERT_EQ(S_OK, framework_.Load(DeploymentFrameworkPath(DeploySharedFolder()), error)) << Narrow(error);
        ASSERT_EQ(S_OK, session_.LoadModule(kModule, error)) << Narrow(error);
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"QXECATRPC_CONTROLLER_DIR", nullptr); }

    // Opens a copy of the fixture, with the text replaced where edit says so.
    void Open(const wchar_t* fixture, const std::string& from = {}, const std::string& to = {}) {
        std::string bytes = FileBytes(DataFile(fixture));
        if (!from.empty()) {
            const size_t at = bytes.find(from);
            ASSERT_NE(std::string::npos, at) << from;
            bytes.replace(at, from.size(), to);
        }
        project_ = folder_.Write(L"project.xml", bytes);
        std::wstring error;
        ASSERT_EQ(S_OK, session_.OpenProject(project_, error)) << Narrow(error);
        RegisterImages();
    }

    // The host knows the images of the module's items, as the real host does, so that their
    // items can be described with their icons.
    void RegisterImages() {
        for (const wchar_t* image : {L"ECAT_Master.png", L"ECAT_Slave.png", L"ECAT_BREVSlave.png", L"ECAT_Module.png"}) {
            session_.Project()->Services()->AddImage(image);
        }
    }

    // The item at the path of names below the project's top item, or null.
    HostProjectItem* Item(const std::vector<std::wstring>& names) const {
        HostProjectItem* item = session_.Project()->Root();
        for (const std::wstring& name : names) {
            HostProjectItem* next = nullptr;
            for (const auto& child : item->Children()) {
                if (child->Name() == name && next == nullptr) {
                    next = child.Get();
                }
            }
            if (next == nullptr) {
                return nullptr;
            }
            item = next;
        }
        return item;
    }

    // The host's build of the target's deployment.
    HRESULT Build(const std::wstring& target, HostComPtr<DeploymentAssembly>& assembly,
                  std::vector<HostDeployFinding>& conflicts, std::wstring& error) {
        HostProjectItem* const item = Item({target});
        EXPECT_NE(nullptr, item) << Narrow(target);
        if (item == nullptr) {
            return E_INVALIDARG;
        }
        HostDeployment deployment(*session_.Project(), *session_.Provider(), framework_);
        return deployment.Build(*item, assembly, conflicts, error);
    }

    // Builds the target's deployment into a folder below the test's folder and answers its path.
    std::wstring DeployTo(const std::wstring& target, const std::wstring& name) {
        HostComPtr<DeploymentAssembly> assembly;
        std::vector<HostDeployFinding> conflicts;
        std::wstring error;
        EXPECT_EQ(S_OK, Build(target, assembly, conflicts, error)) << Narrow(error);
        const std::wstring out = folder_.Path() + L"\\" + name;
        if (assembly) {
            BSTR reason = nullptr;
            EXPECT_EQ(S_OK, assembly->WriteToFolder(out.c_str(), &reason)) << Narrow(Taken(reason));
        }
        return out;
    }

    // Reopens the session on a copy of the text as the project.
    void Reopen(const std::string& projectText) {
        session_.Close();
        std::wstring error;
        ASSERT_EQ(S_OK, session_.LoadModule(kModule, error)) << Narrow(error);
        project_ = folder_.Write(L"project.xml", projectText);
        ASSERT_EQ(S_OK, session_.OpenProject(project_, error)) << Narrow(error);
        RegisterImages();
    }

    // The host's upload of the folder into the target; error holds the failure's line.
    HRESULT Upload(const std::wstring& target, const std::wstring& from, std::wstring& error) {
        HostComPtr<DeploymentAssembly> deployed;
        if (const HRESULT opened = framework_.OpenFolder(from, deployed, error); FAILED(opened)) {
            return opened;
        }
        HostProjectItem* const item = Item({target});
        EXPECT_NE(nullptr, item) << Narrow(target);
        if (item == nullptr) {
            return E_INVALIDARG;
        }
        HostDeployment deployment(*session_.Project(), *session_.Provider(), framework_);
        return deployment.Upload(*item, *deployed.Get(), error);
    }

    paxum::test::ScopedRegistryKey installer_{HKEY_LOCAL_MACHINE, L"Software\\Quorvex\\Common\\Installer"};
    paxum::test::TemporaryFolder folder_;
    HostDeploymentFramework framework_;
    HostSession session_;
    std::wstring project_;
};

} // namespace e2e
