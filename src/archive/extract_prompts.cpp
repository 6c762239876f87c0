/*
 * Builds the two disk prompts and shows them as system-modal boxes, or hands the text to
 * services.nobodyToAsk instead when that hook is set. A Cancel answer calls
 * services.process.TerminateSelf.
 */
#include "archive/extract_prompts.h"

namespace archive {
namespace {

// The prompts carry no caption of their own, like the program's other boxes.
const char kCaption[] = "";

}  // namespace

std::string NextDiskPromptText(const std::string& disk, const std::string& folder,
                               const std::string& cabinet) {
  return "Please insert " + disk + ".\r\nFile: " + folder + cabinet;
}

std::string FirstDiskPromptText(const std::string& cabinetPath) {
  return "Please insert DISK1...\r\n" + cabinetPath;
}

bool AskForNextDisk(const CompressServices& services, const std::string& disk,
                    const std::string& folder, const std::string& cabinet) {
  const std::string text = NextDiskPromptText(disk, folder, cabinet);
  // With the hook set no box appears, so the caller sees false and stops the copy.
  if (services.nobodyToAsk) {
    services.nobodyToAsk(text);
    return false;
  }
  int answer = services.ui.ShowMessageBox(text, kCaption, kNextDiskPromptType);
  if (answer == platform::kIdCancel) services.process.TerminateSelf();
  return true;
}

bool AskForFirstDisk(const CompressServices& services, const std::string& cabinetPath) {
  const std::string text = FirstDiskPromptText(cabinetPath);
  if (services.nobodyToAsk) {
    services.nobodyToAsk(text);
    return false;
  }
  int answer = services.ui.ShowMessageBox(text, kCaption, kFirstDiskPromptType);
  if (answer == platform::kIdCancel) services.process.TerminateSelf();
  return true;
}

}  // namespace archive
