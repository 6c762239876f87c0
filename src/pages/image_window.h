// CImageWindow: a wizard page built from a layout file. It owns its window,
// the control table and the pools, applies the layout's properties, places
// itself, and turns clicks, keys and timers into local actions or calls of
// the driver.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pages/control_pools.h"
#include "pages/control_record.h"
#include "pages/layout.h"
#include "pages/layout_reader.h"
#include "pages/page_driver.h"
#include "platform/platform.h"

namespace pages {

class CImageWindow : public platform::WidgetEvents, public platform::TimerOwner {
 public:
  // The page window is created at once, hidden. `behaviour` may be null.
  CImageWindow(platform::Platform& platform, IPageDriver& driver,
               PageBehaviour* behaviour = nullptr);
  ~CImageWindow() override;
  CImageWindow(const CImageWindow&) = delete;
  CImageWindow& operator=(const CImageWindow&) = delete;

  // Resets the page and builds it from folder + layout name.
  void LoadPage(const std::string& folder, const std::string& layoutName, int pageIndex,
                int pageCount);
  // The same with the layout's keys from elsewhere (a layout built in);
  // `folder` is still where its pictures are found.
  void LoadPageFrom(const LayoutKeys& keys, const std::string& folder,
                    const std::string& layoutName, int pageIndex, int pageCount);
  // Reads the layout file and builds the page from it.
  void BuildFromLayout(const std::string& path);
  // Makes the page's windows and controls from a layout that was read.
  void Build(const Layout& layout);
  // Stores the value in slot `slot` of the current record (or the page's
  // own properties while the current kind is WINDOW) and applies it.
  void SetProperty(const std::string& name, const std::string& value, const std::string& second,
                   int slot);
  void ApplyProperties();
  void PlacePage();

  // Window id of the first record with this exact name, or -1.
  int FindControl(const std::string& name) const;
  int RecordById(int windowId) const;
  int PoolIndexById(int windowId) const;
  // The control object and window of a record; null / kNoWindow for none.
  CControlWindow* ControlOf(int recordIndex);
  platform::WindowHandle WindowOf(int recordIndex);
  platform::WindowHandle WindowByName(const std::string& name);

  // Window events.
  void OnCommand(int id, int code) override;
  bool OnKeyDown(int virtualKey) override;
  void OnClose() override;
  void OnTimer(uint32_t id) override;

  // Asks to cancel the setup; on OK the driver is told and the process
  // ends, otherwise nothing changes.
  void ConfirmCancel();
  // Ends the page dialog: the page leaves the screen.
  void EndDialog(int result);
  // Shows the page with the default show command.
  void ShowPage();

  platform::WindowHandle hwnd() const { return hwnd_; }
  const std::string& layoutName() const { return layoutName_; }
  const std::string& layoutPath() const { return layoutPath_; }
  int pageIndex() const { return pageIndex_; }
  int pageCount() const { return pageCount_; }
  int recordCount() const { return recordCount_; }
  const ControlRecord& record(int index) const { return records_[static_cast<size_t>(index)]; }
  const PageProperties& properties() const { return properties_; }
  platform::Colour backgroundColour() const { return background_; }
  bool pictureShown() const { return pictureShown_ == 255; }
  platform::PictureSize pictureSize() const { return pictureSize_; }
  bool hasFinishButton() const { return hasFinish_ == 255; }
  bool ended() const { return ended_; }
  int endResult() const { return endResult_; }
  platform::WindowHandle progressBar() const { return progressBar_; }
  // The bar the progress reports go to (the progress page names its own).
  void SetProgressBar(platform::WindowHandle bar) { progressBar_ = bar; }
  platform::Platform& platform() { return platform_; }
  IPageDriver& driver() { return driver_; }
  ControlPools& pools() { return pools_; }

  static constexpr uint32_t kTimerInstall = 1;
  static constexpr uint32_t kTimerEnterNext = 2;
  static constexpr uint32_t kTimerFocusFinish = 3;

 private:
  void Reset();
  // Creates one control and inserts its record at the front; -1 when
  // nothing was created.
  bool CreateControl(const KindInfo& info, platform::Rect rect, const std::string& picture);
  void ApplyPageFont();
  void SetPageProperty(int slot, const std::string& value);
  void SetPageStyle(uint32_t remove, uint32_t add);
  void LoadBackground(const std::string& path);
  void ApplyRecord(int index);
  void ApplyButton(ControlRecord& r);
  void ApplyText(ControlRecord& r);
  void SetControlProperty(ControlRecord& r, const std::string& name, const std::string& value);
  void SetColour(ControlRecord& r, const std::string& value, int target);
  void LoadComboItems(ControlRecord& r, const std::string& file);
  void LoadIcon(ControlRecord& r, const std::string& value);
  int ClickCode(const ControlRecord& r) const;
  // Runs a record's action; true when it was one of the local actions.
  bool RunAction(const ControlRecord& r);
  void Refuse(const std::string& what);

  platform::Platform& platform_;
  IPageDriver& driver_;
  PageBehaviour* behaviour_;
  platform::WindowHandle hwnd_ = platform::kNoWindow;

  std::string layoutPath_, layoutName_;
  int pageIndex_ = 0, pageCount_ = 0;
  PageProperties properties_;
  uint32_t style_ = 0, exStyle_ = 0;
  platform::Colour background_{};
  std::string buttonFaceText_;
  int pictureShown_ = 0;
  platform::PictureSize pictureSize_;

  std::array<ControlRecord, kMaxControlRecords> records_;
  int recordCount_ = 0;
  ControlPools pools_;
  int nextId_ = kFirstControlId;
  platform::FontSpec defaultFont_;
  int current_ = -1;
  ControlKind currentKind_ = ControlKind::kWindow;
  int hasFinish_ = 0;
  platform::WindowHandle progressBar_ = platform::kNoWindow;
  bool ended_ = false;
  int endResult_ = 0;
};

}  // namespace pages
