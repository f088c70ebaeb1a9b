// The records of the host run-time functions the module calls (declared in
// ovrt/HostRuntime.h, defined as forwarding entry points in HostFunctionStubs.cpp).
#pragma once

#include "hostbinding/HostFunctionRecord.h"

extern HostFunctionRecord gDSNewHClrRecord;
extern HostFunctionRecord gDSSetHSzClrRecord;
extern HostFunctionRecord gDSDisposeHandleRecord;
extern HostFunctionRecord gGGetOneErrorCodeRecord;
extern HostFunctionRecord gFTextToPathRecord;
extern HostFunctionRecord gFFileSystemCStrToPathRecord;
extern HostFunctionRecord gFPathToPathRecord;
extern HostFunctionRecord gFNamePtrRecord;
extern HostFunctionRecord gFDirNameRecord;
extern HostFunctionRecord gFExistsRecord;
extern HostFunctionRecord gFDestroyPathRecord;
extern HostFunctionRecord gFIsAPathOfTypeRecord;
extern HostFunctionRecord gFileInArchiveRecord;
extern HostFunctionRecord gFileInOVLibpRecord;
extern HostFunctionRecord gGetLangStrRecord;
