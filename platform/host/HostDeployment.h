#pragma once

#include "HostComPtr.h"
#include "HostDeploymentFramework.h"
#include "HostProjectItem.h"
#include "host/Deployment.h"
#include "host/ProviderFramework.h"

#include <string>
#include <vector>

class HostProject;

// One finding of a deployment operation: the item's path in the tree (empty when the project
// has no item of the record) and the message.
struct HostDeployFinding {
    std::wstring itemPath;
    std::wstring message;
};

// What the host's "Deploy" command does for one real-time target: it asks the provider
// (IovAssemblyDeployment) for its build experts, registers each, has it make a copier over
// the host's build context (the target's items, every item below the target in tree order,
// and one assembly for all of them), lists the copier's records, describes and checks each,
// and only when no check reports a conflict has the copier write the records into the
// assembly.
class HostDeployment {
public:
    HostDeployment(HostProject& project, IzrProvider& provider, const HostDeploymentFramework& framework) noexcept
        : project_(project), provider_(provider), framework_(framework) {}

    // S_OK with the assembly filled; S_FALSE with the conflicts found, nothing written; a
    // failure with one line in error (the provider without deployment, a factory or copier
    // that fails, or the copier's write; out of memory as "TARGET: the build: CODE").
    HRESULT Build(HostProjectItem& target, HostComPtr<DeploymentAssembly>& assembly,
                  std::vector<HostDeployFinding>& conflicts, std::wstring& error);
    // What the host's "Upload" command does: the provider's upload experts, each with a copier
    // over the deployed entries (HostDeployedContext), copy every record they list. S_OK; a
    // failure with one line in error, after which what was uploaded before stays.
    HRESULT Upload(HostProjectItem& target, DeploymentAssembly& deployed, std::wstring& error);
    // What the host's "Compare" command does: the provider brings its chassis data up to date
    // (RefreshBeforeDeploy), its compare experts list the project's and the deployed items,
    // describe and compare each through the host's diff service; then every conflict gets the
    // resolution text given (none when empty) and goes back to the copier, which applies it to
    // the context. S_OK with the differences (the item's tree path, or its deployed display
    // name when the project has no item) and the resolutions applied; a failure with one line
    // in error.
    HRESULT Compare(HostProjectItem& target, DeploymentAssembly& deployed, const std::wstring& resolution,
                    std::vector<HostDeployFinding>& differences, std::vector<HostDeployFinding>& resolutions,
                    std::wstring& error);
    // The labels the copier gave its records, in order, from the last Build or Compare.
    const std::vector<std::wstring>& Descriptions() const noexcept { return descriptions_; }

private:
    HostProject& project_;
    IzrProvider& provider_;
    const HostDeploymentFramework& framework_;
    std::vector<std::wstring> descriptions_;
};

