#pragma once

#include <cstdio>
#include <string>

class HostSession;
class HostProjectItem;

// ovhost deploy: builds the deployment of the target's EtherCAT items and writes it to the
// folder (the deployment framework's package folder). Prints one line per entry written (its
// file name and display name) and a closing line; when the checks find conflicts, prints each
// as "ITEM: MESSAGE" (the message's lines joined with " / "), writes nothing and fails. frameworkPath is the deployment framework
// library the host uses. Answers the exit status (0, or 1 after the failure's line on err).
int DeployTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                 const std::wstring& folder, std::FILE* out, std::FILE* err);

// ovhost upload: reads the package folder and uploads its entries into the target's items,
// then saves the project. A folder that the framework refuses, or an upload that fails, leaves
// the project file as it was. Answers the exit status (0, or 1 after the failure's line).
int UploadTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                 const std::wstring& folder, const std::wstring& projectPath, std::FILE* out, std::FILE* err);

// ovhost compare: compares the target's items with the deployment in the folder and prints
// each difference on one line, "ITEM: MESSAGE" (the message's lines joined with " / "), then,
// when a resolution is given, the context call it made for each item, and a closing line.
// The project is not changed. Answers the exit status (0, or 1 after the failure's line).
int CompareTarget(HostSession& session, HostProjectItem& target, const std::wstring& frameworkPath,
                  const std::wstring& folder, const std::wstring& resolution, std::FILE* out, std::FILE* err);
