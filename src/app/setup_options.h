// What setup.exe's command line asks for. With no switch at all the run is
// exactly the interactive one.
#pragma once

#include <string>

namespace app {

struct SetupOptions {
  // /S: no page is shown and every question takes its default answer;
  // anything that would wait for a person fails the run instead.
  bool silent = false;
  // /D=PATH: the installation folder, blanks and all, up to the next switch.
  std::string installFolder;
  // /LOG=FILE: where the run log goes instead of the temporary folder.
  std::string logFile;
  // /ANSWERS=FILE: what the pages would have asked, from an INI file.
  std::string answersFile;
  // /SAVEANSWERS=FILE: the answers this run gave, written for a replay.
  std::string saveAnswersFile;
  // /NORESTART: a restart the installation needs is never done.
  bool noRestart = false;
  // /?: a box listing the switches, nothing installed.
  bool help = false;
  // The first switch that was not understood, as written; empty for none.
  std::string unknownSwitch;
};

}  // namespace app
