// The version of the running system, asked once and kept: the
// operating-system probe and the frame's operating-system name read the
// same record.
#pragma once

#include "platform/system.h"

namespace sysinfo {

struct VersionRecord {
  int collected = 0;  // 1 once a query succeeded
  platform::VersionInfo info;
};

// Asks the system for its version; a refused query leaves the record as
// it was.
void CollectVersionInfo(const platform::System& system, VersionRecord& record);

// Collects the record unless that was done already.
const VersionRecord& CollectedVersion(const platform::System& system, VersionRecord& record);

}  // namespace sysinfo
