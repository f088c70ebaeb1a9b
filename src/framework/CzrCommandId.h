#pragma once

#include "host/ProviderFrameworkRecords.h"

// True when any of the 20 bytes differ.
bool CommandIdsDiffer(const CzrCommandId* a, const CzrCommandId* b) noexcept;

// True for the null identity (20 zero bytes): no command.
bool IsNullCommandId(const CzrCommandId& id) noexcept;

// A fresh group GUID and index 0, for the submenu rows that are made anew on every build.
// Answers id. Throws qx::kfe::exception::InitializationFailure when no GUID can be made.
CzrCommandId* NewGuid(CzrCommandId* id);
