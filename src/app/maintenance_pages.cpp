/*
 * Shows the maintenance program's pages: confirming removal, removal with a status line and
 * progress bar, its result, and the remove-or-repair choice. Show loads a layout file from the
 * layout folder when one exists. Otherwise it builds a built-in layout text, which TextLayoutKeys
 * answers in the same way as a file. Buttons report back through OnPageAction, which WaitForButton
 * waits on while pumping messages. ExpandMacros fills in the product name given at construction
 * and the result last passed to Show.
 */
#include "app/maintenance_pages.h"

#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "pages/layout_reader.h"

namespace app {
namespace {

// A page of a title, a text and up to three buttons at the bottom right.
std::string PageLayout(const std::string& title, const std::string& body,
                       const std::vector<std::pair<std::string, std::string>>& buttons,
                       bool progress) {
  std::string info = "[INFO]\r\n";
  std::string dados = "[DADOS]\r\n";
  int entry = 0;
  auto add = [&](const std::string& placed, const std::string& kind,
                 const std::vector<std::string>& properties) {
    // Entry n gets id 3000+n. Its [INFO] line reads `n=n,placed,kind,,0,id`, and its [DADOS] block
    // is `id,t=count` followed by one `id,i=property|0` line per property.
    const std::string id = std::to_string(3000 + entry);
    info += std::to_string(entry) + "=" + std::to_string(entry) + "," + placed + "," + kind +
            ",,0," + id + "\r\n";
    dados += id + ",t=" + std::to_string(properties.size()) + "\r\n";
    for (size_t i = 0; i < properties.size(); ++i)
      dados += id + "," + std::to_string(i) + "=" + properties[i] + "|0\r\n";
    ++entry;
  };
  auto text = [](const std::string& name, const std::string& caption, const char* size,
                 const char* bold) {
    return std::vector<std::string>{"Name|" + name,
                                    "Caption|" + caption,
                                    "Text Align|1 - Left",
                                    "Text Color|0,0,0",
                                    "BackColor|255,255,255",
                                    "Font|Tahoma",
                                    std::string("Size|") + size,
                                    std::string("Bold|") + bold,
                                    "Italic|No",
                                    "URL Link|No"};
  };
  add("16,14,400,24", "TEXT", text("IDC_TITLE", title, "11", "Yes"));
  add("16,50,400,60", "TEXT", text("IDC_TEXT", body, "8", "No"));
  if (progress) {
    add("16,116,400,18", "TEXT", text(kStatusText, "", "8", "No"));
    add("16,140,400,16", "PROGRESS", {"Name|IDC_PROGRESS1"});
  }
  add("0,170,432,2", "FRAME", {"Name|IDC_LINE"});
  // Buttons sit 88 apart and end at x 416. Two buttons start at 248 and 336, three at 160, 248 and
  // 336, and an empty list places none.
  int x = 424 - 88 * static_cast<int>(buttons.size());
  for (const auto& [name, caption] : buttons) {
    add(std::to_string(x) + ",180,80,23", "BUTTON",
        {"Name|" + name, "Caption|" + caption, "Text Align|0 - Center", "Font|Tahoma", "Size|8",
         "Bold|No", "Italic|No", "Action|[Do Nothing]", "Run App|"});
    x += 88;
  }
  // TOTAL has to come first in [INFO], so substr(8) cuts the "[INFO]\r\n" header from the front of
  // `info`, and a new header is written before TOTAL.
  return "[MAINWINDOW]\r\nidcname=IDD_PAGE\r\ncaption=<ProductName>\r\nborder=1\r\n"
         "startup=0 - Center\r\nbkcolor=255,255,255\r\nwidth=438\r\nheight=240\r\n"
         "minwindow=No\r\nmaxwindow=No\r\nclosewindow=No\r\n"
         "fontname=Tahoma\r\nfontsize=8\r\n[INFO]\r\nTOTAL=" +
         std::to_string(entry) + "\r\n" + info.substr(8) + dados;
}

std::string Fold(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The keys of a layout held in memory, answered as the profile answers
// them from a file.
class TextLayoutKeys : public pages::LayoutKeys {
 public:
  // Splits the text at line feeds and drops a trailing carriage return. Section and key names are
  // folded to lower case and stored as "section\nkey", while values stay as written. Lines before
  // any section fall under the empty section, lines without '=' are skipped, and for a repeated
  // key emplace keeps the first value.
  explicit TextLayoutKeys(const std::string& text) {
    std::string section;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[' && line.back() == ']') {
        section = Fold(line.substr(1, line.size() - 2));
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      values_.emplace(section + "\n" + Fold(line.substr(0, equals)), line.substr(equals + 1));
    }
  }
  // At most size - 1 characters come back, as from a buffer of `size` bytes with its terminator:
  // with size 4, "Tahoma" reads as "Tah". A missing key or a size of 0 gives empty text.
  std::string Read(const std::string& section, const std::string& key,
                   uint32_t size) const override {
    auto found = values_.find(Fold(section) + "\n" + Fold(key));
    if (found == values_.end() || size == 0) return {};
    return found->second.substr(0, size - 1);
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace

// The name is folded to lower case before it is compared. A name that matches none of the four
// pages gives empty text, and Show then loads that as a layout with no keys.
std::string BuiltInMaintenanceLayout(const std::string& layoutName) {
  const std::string name = Fold(layoutName);
  if (name == kConfirmRemovalPage)
    return PageLayout("Remove <ProductName>",
                      "Do you want to remove <ProductName> and all of its components from your "
                      "computer?",
                      {{kRemoveButton, "&Remove"}, {kCancelButton, "Cancel"}}, false);
  if (name == kRemovingPage)
    return PageLayout("Removing <ProductName>",
                      "Please wait while <ProductName> is removed from your computer.", {}, true);
  if (name == kRemovalResultPage)
    return PageLayout("<ProductName>", "<RemovalResult>", {{kCloseButton, "&Close"}}, false);
  if (name == kMaintenanceChoicePage)
    return PageLayout(
        "Change <ProductName>",
        "Remove <ProductName> from your computer, or repair it by running its "
        "setup again.",
        {{kRemoveButton, "&Remove"}, {kRepairButton, "R&epair"}, {kCancelButton, "Cancel"}}, false);
  return {};
}

MaintenancePages::MaintenancePages(platform::Platform& platform, std::string layoutFolder,
                                   std::string productName, engine::Logger log)
    : platform_(platform),
      layoutFolder_(std::move(layoutFolder)),
      productName_(std::move(productName)),
      log_(std::move(log)) {}

MaintenancePages::~MaintenancePages() {
  Close();
}

void MaintenancePages::Show(const std::string& layoutName, const std::string& result) {
  // The result is stored before the page is built, so <RemovalResult> in the layout expands to it.
  // The page window is made once and reused.
  result_ = result;
  clicked_.clear();
  if (!page_) page_ = std::make_unique<pages::CImageWindow>(platform_, *this);
  const std::string own = layoutFolder_ + layoutName;
  engine::Log(log_, "page " + layoutName);
  // A layout file of this name takes the place of the built-in layout; a directory with that name
  // does not.
  if (platform_.files.Exists(own) && !platform_.files.IsDirectory(own))
    page_->LoadPage(layoutFolder_, layoutName, 0, 1);
  else
    page_->LoadPageFrom(TextLayoutKeys(BuiltInMaintenanceLayout(layoutName)), layoutFolder_,
                        layoutName, 0, 1);
  page_->ShowPage();
  if (shown_) shown_(*page_);
}

std::string MaintenancePages::WaitForButton() {
  // Any click that came before this call is dropped. OnPageAction stores the name of each button
  // clicked after it.
  clicked_.clear();
  while (clicked_.empty()) {
    if (!platform_.ui.PumpUntil([this] { return !clicked_.empty(); })) {
      // The message loop ended (the window was closed or the session
      // ends): nothing was chosen.
      clicked_ = kCancelButton;
    }
  }
  return clicked_;
}

void MaintenancePages::SetStatus(const std::string& text) {
  if (!page_) return;
  const platform::WindowHandle status = page_->WindowByName(kStatusText);
  if (status != platform::kNoWindow) platform_.widgets.SetText(status, text);
  // The removal runs on this thread: let the page show the line now.
  platform_.ui.PumpUntil([] { return true; });
}

void MaintenancePages::Close() {
  page_.reset();
}

void MaintenancePages::OnPageAction(int, int, int, const std::string& name, pages::CImageWindow&,
                                    const std::string&) {
  clicked_ = name;
}

std::string MaintenancePages::ExpandMacros(const std::string& text) const {
  std::string out = text;
  const std::pair<const char*, const std::string*> macros[] = {{"<ProductName>", &productName_},
                                                               {"<RemovalResult>", &result_}};
  // Each search resumes after the inserted value, so a value that contains its own macro is not
  // expanded again. The product name is replaced first, so a result containing <ProductName> stays
  // as written.
  for (const auto& [macro, value] : macros) {
    const std::string name = macro;
    for (size_t at = out.find(name); at != std::string::npos;
         at = out.find(name, at + value->size()))
      out.replace(at, name.size(), *value);
  }
  return out;
}

void MaintenancePages::LogEvent(const std::string& text) {
  engine::Log(log_, text);
}

}  // namespace app
