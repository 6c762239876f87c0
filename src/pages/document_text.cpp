// The licence and readme pages: the document the script names, from the
// run folder (or the first disk image), into the control the script names.
#include <fstream>
#include <iterator>

#include "pages/standard_page_parts.h"
#include "platform/windows_text.h"

namespace pages {

namespace {

// A document larger than this is not a licence: it is not loaded.
constexpr std::streamoff kMaxDocumentBytes = 4 << 20;

}  // namespace

std::string DocumentPath(CImageWindow& page, const IStandardPageHost& host,
                         const std::string& named) {
  // Only the file name counts: the author's folder does not exist here.
  size_t slash = named.find_last_of("\\/");
  std::string name = slash == std::string::npos ? named : named.substr(slash + 1);
  if (host.DiskImageMedia()) return host.SetupFolder() + "DiskImage1\\" + name;
  return page.driver().RunFolder() + name;
}

void LoadDocumentText(CImageWindow& page, const IStandardPageHost& host, const char* fileKey,
                      const char* controlKey) {
  platform::Platform& p = page.platform();
  const std::string script = host.ScriptFile();
  const std::string named = p.profile.Read(script, "DIALOGLIST", fileKey);
  const std::string control = p.profile.Read(script, "DIALOGLIST", controlKey);
  platform::WindowHandle target = page.WindowByName(control);
  if (target == platform::kNoWindow || named.empty()) return;
  const std::string path = DocumentPath(page, host, named);
  if (!p.files.Exists(path) || p.files.IsDirectory(path)) return;  // the design's text stays
  std::ifstream in(p.files.NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return;
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxDocumentBytes) {
    page.driver().LogEvent("Page " + page.layoutName() + ": " + path + " is too large to show");
    return;
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  text.resize(static_cast<size_t>(in.gcount()));
  if (platform::LowerName(path).find(".rtf") != std::string::npos)
    p.widgets.SetRichText(target, text);
  else
    p.widgets.SetText(target, text);
}

}  // namespace pages
