/*
 * Stores the running release's short name in the run state, from the version record collected for
 * the run.
 */
#include "app/operating_system_name.h"

#include "engine/os_name.h"

namespace app {

void ReadOperatingSystemName(RunContext& run) {
  const sysinfo::VersionRecord& record =
      sysinfo::CollectedVersion(run.platform.system, run.version);
  run.state.osName = engine::OsNameFor(record.info);
}

}  // namespace app
