// setup.exe's command line: the switches an administrator gives for an
// unattended install, read into SetupOptions. The line comes from outside
// and is read with every length bounded.
#pragma once

#include <string>
#include <vector>

#include "app/setup_options.h"
#include "platform/platform.h"

namespace app {

// The system's own limit for a command line; the rest is not read.
constexpr size_t kMaxCommandLine = 32767;
// A file or folder named by a switch: the system's path buffer less its zero.
constexpr size_t kMaxSwitchPath = 259;

// Reads the switches of a command line without the program's name (what
// WinMain receives). Switch names are read without regard to case; a value
// may be quoted ("/LOG=C:\My Logs\setup.log" or /LOG="C:\My Logs\..."). /D=
// takes the rest of the line, blanks included, up to a blank followed by
// another switch: a folder name holds no "/", so nothing of a folder is
// lost, and the switches after it (best left out) still count. A switch
// not understood (unknown, an empty or too long value) is kept in
// `unknownSwitch`, the first one only.
SetupOptions ParseCommandLine(const std::string& line);

// The arguments a shell already split (quillon-setup's after "--") as one
// command line: each argument with a blank in it is put in quotes unless it
// is the /D= switch, which keeps its blanks as typed.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The text of the /? box.
std::string SwitchesHelpText();

// /?: the box listing the switches (a silent run shows nothing). Nothing
// is installed; the status of a run that did its job.
int ShowSwitchesHelp(platform::Platform& platform, const SetupOptions& options);

}  // namespace app
