/*
 * Queries the system version once and keeps it in a shared record; a refused query leaves
 * collected at 0, so the next CollectedVersion asks again.
 */
#include "sysinfo/version_record.h"

namespace sysinfo {

void CollectVersionInfo(const platform::System& system, VersionRecord& record) {
  platform::VersionInfo info = system.Version();
  if (info.platformId == 0) return;  // the system refused the query
  record.info = std::move(info);
  record.collected = 1;
}

const VersionRecord& CollectedVersion(const platform::System& system, VersionRecord& record) {
  if (!record.collected) CollectVersionInfo(system, record);
  return record;
}

}  // namespace sysinfo
