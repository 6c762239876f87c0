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

void AskForNextDisk(const CompressServices& services, const std::string& disk,
                    const std::string& folder, const std::string& cabinet) {
  int answer = services.ui.ShowMessageBox(NextDiskPromptText(disk, folder, cabinet), kCaption,
                                          kNextDiskPromptType);
  if (answer == platform::kIdCancel) services.process.TerminateSelf();
}

void AskForFirstDisk(const CompressServices& services, const std::string& cabinetPath) {
  int answer =
      services.ui.ShowMessageBox(FirstDiskPromptText(cabinetPath), kCaption, kFirstDiskPromptType);
  if (answer == platform::kIdCancel) services.process.TerminateSelf();
}

}  // namespace archive
