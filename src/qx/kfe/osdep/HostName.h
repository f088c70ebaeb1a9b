#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::kfe::osdep {

// The name of this machine: the registry's "MachineName" setting when there is one, else the
// first word of gethostname, else the first word of the computer name, else "localhost". With
// withDomain, the registry's domain is appended to the first two (see AppendDomainName).
// gethostname needs Windows Sockets to be started; without it the computer name answers.
StringBase<wchar_t> GetHostName(bool withDomain);

// The value "MachineName" of HKEY_LOCAL_MACHINE\Software\Quorvex\Tovric into name; false, with
// name unchanged, when the key or the value cannot be read.
bool ReadMachineNameSetting(StringBase<wchar_t>& name);

// A name that holds a "." unchanged; otherwise the name, ".", and the value "Domain" of
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters (a domain that begins
// with "." brings its own; an empty one leaves the name ending in "."). The name unchanged when
// the value cannot be read.
StringBase<wchar_t> AppendDomainName(const StringBase<wchar_t>& name);

} // namespace qx::kfe::osdep
