#include "app/run_context.h"

#include "engine/conditions.h"

namespace app {

RunContext::RunContext(platform::Platform& services)
    : platform(services),
      eventLog(services.events, services.system),
      log(services.files, services.system) {}

engine::Logger RunContext::Logger() {
  return [this](const std::string& text) { LogEvent(text); };
}

std::string RunContext::ReadScript(const std::string& section, const std::string& key) const {
  return platform.profile.Read(state.scriptFile, section, key);
}

bool RunContext::ConditionHolds(const std::string& name) const {
  return engine::ConditionEvaluator(conditions, expander_).ConditionHolds(name);
}

archive::CompressMedia RunContext::PayloadMedia() const {
  archive::CompressMedia media;
  media.setupFolder = folders.currentDirectory;
  media.tempFolder = folders.tempFolder;
  media.runFolder = state.runFolder;
  media.installFolder = folders.installDir;
  media.splitBuild = state.splitBuild;
  media.decryptedPayload = state.decryptedPayload;
  return media;
}

bool RunContext::MinimalChosen() const {
  return state.setupTypeChoice == kSetupTypeMinimal;
}

}  // namespace app
