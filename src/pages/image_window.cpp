/*
 * Builds one setup page from a layout. LoadPageFrom resets the page, applies the window's
 * properties and font, and creates each control from its kind's pool with a record of its own. It
 * then places the page on the screen and lets the behaviour run. A control is found by name:
 * FindControl gives its window id, RecordById its record and ControlOf its pool object. Controls
 * are created in reverse layout order and each is inserted at the front of the table, so the table
 * ends in layout order. ShowPage and EndDialog only show or hide the page and note the result.
 */
#include "pages/image_window.h"

#include <algorithm>

#include "pages/colour_text.h"
#include "pages/layout_reader.h"
#include "pages/layout_text.h"
#include "platform/windows_text.h"

namespace pages {

namespace {

// The dialog template of a page: a captioned popup with a system menu.
constexpr uint32_t kPageStyle = 0x80000000u | 0x00C00000u | platform::kWsSysMenu;
// Room left for a bottom task bar.
constexpr int kTaskBarRoom = 35;
constexpr int kMinimumCaption = 25;

}  // namespace

CImageWindow::CImageWindow(platform::Platform& platform, IPageDriver& driver,
                           PageBehaviour* behaviour)
    : platform_(platform), driver_(driver), behaviour_(behaviour) {
  // The page window is made once here, with an empty caption. Later loads keep it and rebuild only
  // its controls.
  hwnd_ = platform_.widgets.CreatePage(platform::PageWindowSpec{"", {}, kPageStyle, 0}, this);
  style_ = kPageStyle;
  background_ = platform_.widgets.ButtonFaceColour();
}

CImageWindow::~CImageWindow() {
  // Timers are registered against this object, so they are killed before it goes.
  platform_.ui.KillTimers(this);
  if (hwnd_ != platform::kNoWindow) platform_.widgets.Destroy(hwnd_);
}

void CImageWindow::Refuse(const std::string& what) {
  driver_.LogEvent("Page " + layoutName_ + ": " + what);
}

void CImageWindow::Reset() {
  // Controls of an earlier layout go with it; the pools start over.
  for (int i = 0; i < recordCount_; ++i) {
    // WindowOf reaches the window through the pool object. This loop must therefore run before
    // pools_.Reset, after which no index would find an object.
    platform::WindowHandle w = WindowOf(i);
    if (w != platform::kNoWindow) platform_.widgets.Destroy(w);
  }
  pools_.Reset();
  for (int i = 0; i < recordCount_; ++i) records_[static_cast<size_t>(i)] = ControlRecord();
  recordCount_ = 0;
  nextId_ = kFirstControlId;
  current_ = -1;
  progressBar_ = platform::kNoWindow;
  hasFinish_ = 0;
  ended_ = false;
}

void CImageWindow::LoadPage(const std::string& folder, const std::string& layoutName, int pageIndex,
                            int pageCount) {
  LoadPageFrom(ProfileLayoutKeys(platform_.profile, folder + layoutName), folder, layoutName,
               pageIndex, pageCount);
}

void CImageWindow::LoadPageFrom(const LayoutKeys& keys, const std::string& folder,
                                const std::string& layoutName, int pageIndex, int pageCount) {
  driver_.SetCurrentPage(this);
  currentKind_ = ControlKind::kWindow;
  platform_.ui.KillTimer(this, kTimerInstall);
  Reset();
  // This is read before Build sets the layout's font in the driver. Controls that take the default
  // font therefore get the font that was in force before this layout.
  defaultFont_ = driver_.CurrentFont();
  pageIndex_ = pageIndex;
  pageCount_ = pageCount;
  background_ = platform_.widgets.ButtonFaceColour();
  buttonFaceText_ = FormatColour(background_);
  layoutName_ = layoutName;
  layoutPath_ = folder + layoutName;
  Build(ReadLayout(keys, platform::ParentWithBackslash(layoutPath_)));
  PlacePage();
  if (behaviour_) behaviour_->OnLoad(*this);

  int finish = FindControl("IDC_FINISH");
  if (finish >= 0) {
    // The flag is 255 when the layout has an IDC_FINISH control and 0 after Reset.
    hasFinish_ = 255;
    platform::WindowHandle button = WindowByName("IDC_FINISH");
    platform_.widgets.Focus(button);
    platform_.widgets.AddTooltip(button, "Click here to finish installation.");
    platform_.widgets.Focus(button);
  }
  if (layoutName_ == "complete.lcd") platform_.widgets.SendKey(hwnd_, platform::kVkTab);
}

void CImageWindow::BuildFromLayout(const std::string& path) {
  layoutPath_ = path;
  Build(
      ReadLayout(ProfileLayoutKeys(platform_.profile, path), platform::ParentWithBackslash(path)));
}

void CImageWindow::Build(const Layout& layout) {
  PageProperties& p = properties_;
  p = layout.window;
  currentKind_ = ControlKind::kWindow;
  const std::string values[] = {p.idcname,   p.caption, p.bkcolor,   p.border,    p.bkimage,
                                p.soundfile, p.startup, p.minwindow, p.maxwindow, p.closewindow};
  static const char* const kNames[] = {"idcname",   "caption",    "bkcolor", "border",
                                       "bkimage",   "soundfile",  "startup", "minwindow",
                                       "maxwindow", "closewindow"};
  // The ten window properties fill slots 0 to 9 in this fixed order, so values and kNames must
  // stay in step.
  for (int slot = 0; slot < 10; ++slot) SetProperty(kNames[slot], values[slot], "", slot);
  ApplyPageFont();

  for (const std::string& note : layout.notes) Refuse(note);
  // Created from the last entry to the first, each inserted at the front:
  // the table ends in layout order, the ids count up from the last entry.
  for (auto c = layout.controls.rbegin(); c != layout.controls.rend(); ++c) {
    // With entries A, B, C, C is made first with id 3000. B then gets 3001 and pushes C to index
    // 1, and A gets 3002 and ends at index 0.
    const KindInfo& info = InfoOf(c->kind);
    if (info.pool == PoolId::kCount) continue;  // the page itself is no control
    // A control that could not be made is skipped along with its notes and properties.
    if (!CreateControl(info, c->rect, c->picture)) continue;
    for (const std::string& note : c->notes) Refuse(note);
    // After the front insertion, records_[0] is the record just made. Properties beyond its 20
    // slots are dropped.
    ControlRecord& record = records_[0];
    size_t count = std::min(c->properties.size(), record.properties.size());
    std::copy_n(c->properties.begin(), count, record.properties.begin());
    record.propertyCount = static_cast<int>(count);
  }
  // Properties are applied only after every control exists and holds its copied properties.
  ApplyProperties();
  current_ = -1;
  platform_.widgets.Invalidate(hwnd_);
}

bool CImageWindow::CreateControl(const KindInfo& info, platform::Rect rect,
                                 const std::string& picture) {
  // The limit is one below the table size, because the shift below moves every record up one place
  // and needs a spare record.
  if (recordCount_ >= kMaxControls) {
    Refuse(std::string("control table full; a ") + info.keyword + " is not created");
    return false;
  }
  int poolIndex = pools_.Take(info.pool);
  if (poolIndex < 0) {
    Refuse(std::string("pool full; a ") + info.keyword + " is not created");
    return false;
  }
  // A control narrower than 30 and lower than its kind's minimum height is enlarged to 90×25 at
  // the same top-left. For example, 10×10 at (5,5) becomes (5,5,95,30).
  if (info.minimumHeightBelow > 0 && rect.Width() < 30 && rect.Height() < info.minimumHeightBelow)
    rect = platform::Rect{rect.left, rect.top, rect.left + 90, rect.top + 25};
  // A RECT is always made at (0, 0, 100, 100); nothing moves it later.
  platform::Rect made = info.kind == ControlKind::kRect ? platform::Rect{0, 0, 100, 100} : rect;
  int id = nextId_++;
  // The number is one-based, so the first entry of a pool formats its caption and name patterns
  // with 1.
  int number = poolIndex + 1;
  platform::ControlSpec layout{
      info.widgetClass,
      id,
      made,
      info.style,
      info.exStyle,
      info.captionPattern ? FormatPattern(info.captionPattern, number) : std::string()};
  CControlWindow* object = pools_.Object(info.pool, poolIndex);
  if (!object || !object->Create(platform_.widgets, hwnd_, layout)) {
    Refuse(std::string("the system refused a ") + info.keyword + " control");
    return false;
  }
  if (info.defaultFont) object->SendFont(defaultFont_);
  platform::Colour face = platform_.widgets.ButtonFaceColour();
  switch (info.kind) {
    case ControlKind::kBitmap:
    case ControlKind::kHover:
      if (!picture.empty() && platform_.files.Exists(picture))
        static_cast<CMyStatic*>(object)->LoadPicture(picture);
      break;
    case ControlKind::kText: {
      // Text labels take the driver's current font, which Build has set from the layout, but with
      // bold, italic and the last flag cleared.
      platform::FontSpec font = driver_.CurrentFont();
      static_cast<CNewLabel*>(object)->TakeFontDescription(
          platform::FontSpec{font.face, font.points, false, false, false});
      break;
    }
    case ControlKind::kRect:
    case ControlKind::kListView:
      static_cast<CNewLabel*>(object)->SetBackColour("255,255,255", face);
      break;
    case ControlKind::kRadio:
      // Plain radio button: only the page's behaviour changes its mark.
      object->ModifyStyle(platform::kBsTypeMask, platform::kBsRadioButton);
      break;
    case ControlKind::kAnimation:
      object->SendFont(platform::FontSpec{"MS Shell Dlg", 8, false, false, false});
      static_cast<CNewLabel*>(object)->SetDrawFlags(platform::kDtCenter);
      break;
    case ControlKind::kProgress:
      // Only the last PROGRESS created is kept here, which is the first in layout order.
      progressBar_ = object->hwnd();
      break;
    case ControlKind::kFrame:
      platform_.widgets.SetEtchedEdge(object->hwnd());
      break;
    default:
      break;
  }
  // Every existing record moves up one place so the new control lands at index 0.
  for (int i = recordCount_; i > 0; --i)
    records_[static_cast<size_t>(i)] = std::move(records_[static_cast<size_t>(i - 1)]);
  ControlRecord& r = records_[0];
  r = ControlRecord();
  r.rect = rect;
  r.kind = info.kind;
  r.windowId = id;
  r.poolIndex = poolIndex;
  r.name = FormatPattern(info.namePattern, number);
  ++recordCount_;
  return true;
}

void CImageWindow::ApplyPageFont() {
  const PageProperties& p = properties_;
  // Any fontbold or fontitalic value other than "No", an empty one included, turns the style on.
  platform::FontSpec font{p.fontname, LenientInt(p.fontsize), p.fontbold != "No",
                          p.fontitalic != "No", false};
  driver_.SetCurrentFont(font);
  for (int i = 0; i < recordCount_; ++i) {
    ControlRecord& r = records_[static_cast<size_t>(i)];
    if (r.kind != ControlKind::kGroupBox && r.kind != ControlKind::kText &&
        r.kind != ControlKind::kButton && r.kind != ControlKind::kRadio &&
        r.kind != ControlKind::kTextBox)
      continue;
    if (CControlWindow* c = ControlOf(i)) c->SendFont(font);
    // TEXT records hold the font in slots 5–8 and BUTTON records in slots 3–6. GROUPBOX, RADIO and
    // TEXTBOX controls get the font but their slots are left alone.
    int firstSlot = r.kind == ControlKind::kText ? 5 : r.kind == ControlKind::kButton ? 3 : -1;
    if (firstSlot < 0) continue;
    const std::string slots[] = {font.face, std::to_string(font.points), font.bold ? "Yes" : "No",
                                 font.italic ? "Yes" : "No"};
    for (int s = 0; s < 4; ++s) r.properties[static_cast<size_t>(firstSlot + s)].value = slots[s];
  }
}

void CImageWindow::PlacePage() {
  int caption = platform_.widgets.CaptionHeight();
  // A system caption lower than 25 shortens the page. A caption of 19 gives d = 6, so a page 400
  // high is placed 394 high.
  int d = caption < kMinimumCaption ? kMinimumCaption - caption : 0;
  int w = properties_.width, h = properties_.height - d;
  // The first two characters of startup choose the place: 0 centre, 2 top left, 3 top right, 4
  // bottom left and 5 bottom right. The bottom places keep 35 pixels free for a task bar.
  int s = LenientInt(properties_.startup.substr(0, 2));
  int screenW = platform_.system.ScreenWidth(), screenH = platform_.system.ScreenHeight();
  int left, top;
  switch (s) {
    case 0:
      // For example, a 1024-wide screen and a 500-wide page give left = 512 − 250 = 262.
      left = screenW / 2 - w / 2, top = screenH / 2 - h / 2;
      break;
    case 2:
      left = 0, top = 0;
      break;
    case 3:
      left = screenW - w, top = 0;
      break;
    case 4:
      left = 0, top = screenH - h - kTaskBarRoom;
      break;
    case 5:
      left = screenW - w, top = screenH - h - kTaskBarRoom;
      break;
    default:
      return;  // neither moved nor resized
  }
  platform_.widgets.Move(hwnd_, platform::Rect{left, top, left + w, top + h});
  platform_.widgets.Invalidate(hwnd_);
}

int CImageWindow::FindControl(const std::string& name) const {
  // The result is a window id, not a record index, and -1 when no name matches. With duplicate
  // names, the first in layout order wins.
  for (int i = 0; i < recordCount_; ++i)
    if (records_[static_cast<size_t>(i)].name == name)
      return records_[static_cast<size_t>(i)].windowId;
  return -1;
}

int CImageWindow::RecordById(int windowId) const {
  for (int i = 0; i < recordCount_; ++i)
    if (records_[static_cast<size_t>(i)].windowId == windowId) return i;
  return -1;
}

int CImageWindow::PoolIndexById(int windowId) const {
  int i = RecordById(windowId);
  return i < 0 ? -1 : records_[static_cast<size_t>(i)].poolIndex;
}

CControlWindow* CImageWindow::ControlOf(int recordIndex) {
  if (recordIndex < 0 || recordIndex >= recordCount_) return nullptr;
  const ControlRecord& r = records_[static_cast<size_t>(recordIndex)];
  return pools_.Object(InfoOf(r.kind).pool, r.poolIndex);
}

platform::WindowHandle CImageWindow::WindowOf(int recordIndex) {
  CControlWindow* c = ControlOf(recordIndex);
  return c ? c->hwnd() : platform::kNoWindow;
}

platform::WindowHandle CImageWindow::WindowByName(const std::string& name) {
  int id = FindControl(name);
  // Goes from name to id, then to record index, pool object and window. Any miss along the way
  // gives kNoWindow.
  return id < 0 ? platform::kNoWindow : WindowOf(RecordById(id));
}

void CImageWindow::ShowPage() {
  ended_ = false;
  platform_.widgets.Show(hwnd_, platform::kSwShowDefault);
}

void CImageWindow::EndDialog(int result) {
  // The window is only hidden; the destructor alone destroys it.
  ended_ = true;
  endResult_ = result;
  platform_.widgets.Show(hwnd_, platform::kSwHide);
}

}  // namespace pages
