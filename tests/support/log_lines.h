// Collects the lines a unit logs through its engine::Logger.
#pragma once

#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace testsupport {

struct LogLines {
  std::vector<std::string> lines;
  engine::Logger logger() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

}  // namespace testsupport
