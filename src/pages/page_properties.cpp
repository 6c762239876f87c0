// Applying layout properties: the page's own MAINWINDOW values and every
// control's property slots.
#include <fstream>

#include "pages/colour_text.h"
#include "pages/image_window.h"
#include "pages/layout_text.h"

namespace pages {

namespace {

// A combo box item file larger than this is not a list of choices.
constexpr std::streamsize kMaxItemFileBytes = 1 << 20;

// Any value other than exactly "No", including an empty one, counts as set and yields 255.
int BoldOrItalic(const std::string& value) {
  return value == "No" ? 0 : 255;
}

struct NamedIcon {
  const char* name;
  int index;
};
// The lookup for icon values that start with "IDI". A name missing from this table leaves the icon
// unchanged.
constexpr NamedIcon kIcons[] = {
    {"IDI_EXCLAMATION", platform::kIconExclamation},
    {"IDI_INFO", platform::kIconInformation},
    {"IDI_ERROR", platform::kIconError},
    {"IDI_TYPICAL", platform::kIconTypical},
    {"IDI_MINIMAL", platform::kIconMinimal},
    {"IDI_CUSTOM", platform::kIconCustom},
    {"IDI_SETUP", platform::kIconSetup},
    {"IDI_FOLDER", platform::kIconFolder},
};

}  // namespace

// The entry point for every property value. The slot is range-checked against the table. When the
// current kind is the page window, the value goes to SetPageProperty. Otherwise it is stored in
// the current record's slot and then applied. This relies on current_ and currentKind_ being set
// first, as ApplyRecord does; with no valid current record the value is dropped silently.
void CImageWindow::SetProperty(const std::string& name, const std::string& value,
                               const std::string& /*second*/, int slot) {
  if (slot < 0 || slot >= kMaxProperties) {
    Refuse("property slot " + std::to_string(slot) + " is outside the table");
    return;
  }
  if (currentKind_ == ControlKind::kWindow) {
    SetPageProperty(slot, value);
    return;
  }
  if (current_ < 0 || current_ >= recordCount_) return;
  ControlRecord& r = records_[static_cast<size_t>(current_)];
  r.properties[static_cast<size_t>(slot)].value = value;
  SetControlProperty(r, name, value);
}

// Bits are removed first and then added, so a bit named in both ends up set. The widgets service
// receives the new style together with the unchanged extended style.
void CImageWindow::SetPageStyle(uint32_t remove, uint32_t add) {
  style_ = (style_ & ~remove) | add;
  platform_.widgets.SetStyle(hwnd_, style_, exStyle_);
}

// Slots follow the page property order: 0 name, 1 caption, 2 background colour, 3 border, 4 image,
// 5 sound, 6 startup, and 7 to 9 the minimize, maximize and close boxes. Every slot keeps its raw
// text in properties_, but only some of them change the window at once.
void CImageWindow::SetPageProperty(int slot, const std::string& value) {
  PageProperties& p = properties_;
  switch (slot) {
    case 0:
      p.idcname = value;
      break;
    case 1:
      p.caption = value;
      platform_.widgets.SetText(hwnd_, driver_.ExpandMacros(value));
      break;
    case 2: {
      p.bkcolor = value;
      background_ = ParseColour(value, platform_.widgets.ButtonFaceColour());
      platform_.widgets.SetBackColour(hwnd_, background_, true);
      platform_.widgets.Invalidate(hwnd_);
      break;
    }
    case 3:
      p.border = value;
      // Only the first character counts: a leading '0' removes the border, a leading '1' adds it,
      // and anything else leaves the style alone.
      if (!value.empty() && value[0] == '0') SetPageStyle(platform::kWsBorder, 0);
      if (!value.empty() && value[0] == '1') SetPageStyle(0, platform::kWsBorder);
      break;
    case 4:
      p.bkimage = value;
      LoadBackground(value);
      break;
    case 5:
      p.soundfile = value;
      break;
    case 6:
      p.startup = value;
      break;
    case 7:
    case 8:
    case 9: {
      // The table is indexed by slot - 7, so slot 8 picks the maximize box.
      static const uint32_t kBits[] = {platform::kWsMinimizeBox, platform::kWsMaximizeBox,
                                       platform::kWsSysMenu};
      (slot == 7 ? p.minwindow : slot == 8 ? p.maxwindow : p.closewindow) = value;
      uint32_t bit = kBits[slot - 7];
      // Exactly "Yes" turns the bit on; any other value, including an empty one, turns it off.
      SetPageStyle(value == "Yes" ? 0 : bit, value == "Yes" ? bit : 0);
      break;
    }
    default:
      break;
  }
  // Every page has its own task bar button.
  exStyle_ |= platform::kWsExAppWindow;
  platform_.widgets.SetStyle(hwnd_, style_, exStyle_);
}

// The picture state is reset first, so a failed or empty path leaves no stale size behind.
// pictureShown_ becomes 255 only when the file exists and the widgets accept it.
void CImageWindow::LoadBackground(const std::string& path) {
  pictureShown_ = 0;
  pictureSize_ = {};
  platform::PictureSize size;
  if (!path.empty() && platform_.files.Exists(path) &&
      platform_.widgets.SetPicture(hwnd_, path, &size)) {
    pictureShown_ = 255;
    pictureSize_ = size;
  } else {
    platform_.widgets.ClearPicture(hwnd_);
  }
  platform_.widgets.Invalidate(hwnd_);
}

// Applies the records in table order through ApplyRecord, which moves current_ and currentKind_
// along. Afterwards both point at the last record.
void CImageWindow::ApplyProperties() {
  for (int i = 0; i < recordCount_; ++i) ApplyRecord(i);
}

// Sets current_ and currentKind_ before calling SetProperty, which routes by them. Each kind feeds
// only the slots listed here; each slot's stored text is passed back through SetProperty, which
// rewrites it into the same slot and applies it. Kinds that are not listed keep their stored
// values untouched.
void CImageWindow::ApplyRecord(int index) {
  current_ = index;
  ControlRecord& r = records_[static_cast<size_t>(index)];
  currentKind_ = r.kind;
  // For kinds whose info says so, slot 0 holds the control's name. It is copied before the name
  // checks below, such as IDC_SETTINGS and IDC_DOWNLOADPROGRESS.
  if (InfoOf(r.kind).nameFromSlot0) r.name = r.Slot(0);
  auto apply = [&](int slot, const char* name) { SetProperty(name, r.Slot(slot), "", slot); };
  switch (r.kind) {
    case ControlKind::kButton:
      ApplyButton(r);
      break;
    case ControlKind::kText:
      ApplyText(r);
      break;
    case ControlKind::kRect:
      apply(1, "BackColor");
      break;
    case ControlKind::kGroupBox:
      apply(1, "Caption");
      apply(2, "BackColor");
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
      apply(1, "Text");
      apply(2, "BackColor");
      apply(3, "Text Color");
      break;
    case ControlKind::kListView:
      apply(2, "Style");
      break;
    case ControlKind::kTextBox:
      apply(1, "Text");
      apply(2, "Password");
      apply(4, "Read Only");
      if (r.name == "IDC_SETTINGS")
        if (CControlWindow* c = ControlOf(index))
          c->ModifyStyleEx(0, platform::kWsExRight | platform::kWsExNoParentNotify);
      break;
    case ControlKind::kIcon:
      apply(1, "Icon File:");
      apply(2, "BackColor:");
      break;
    case ControlKind::kBitmap:
      apply(2, "BackColor");
      break;
    case ControlKind::kComboBox:
      // An empty slot 2 means there is no item file; a file name is taken relative to the run
      // folder.
      if (!r.Slot(2).empty()) LoadComboItems(r, r.Slot(2));
      break;
    case ControlKind::kProgress:
      if (r.name == "IDC_DOWNLOADPROGRESS")
        if (CControlWindow* c = ControlOf(index)) c->Show(platform::kSwHide);
      break;
    default:
      break;
  }
}

// Caption and alignment go through SetProperty first. Font, action and the button rules need the
// button object and are skipped when the pool has none. Slots 3 to 6 hold face, size, bold and
// italic; slots 7 and 8 become the action and parameter that RunAction reads on a click.
void CImageWindow::ApplyButton(ControlRecord& r) {
  SetProperty("Caption", r.Slot(1), "", 1);
  SetProperty("Text Align", r.Slot(2), "", 2);
  auto* button = pools_.As<CMyButton>(PoolId::kButton, r.poolIndex);
  if (!button) return;
  button->SetFont(r.Slot(3), LenientInt(r.Slot(4)), BoldOrItalic(r.Slot(5)),
                  BoldOrItalic(r.Slot(6)));
  r.action = r.Slot(7);
  r.actionParameter = r.Slot(8);
  if (r.name == "IDC_NEXT") button->ModifyStyle(0, platform::kBsDefPushButton);
  // Back is disabled on the first page. On the last page (pageIndex_ >= pageCount_ - 1), Back and
  // Cancel are both disabled. With a pageCount_ of 1, the single page is both first and last.
  if (pageIndex_ == 0 && r.name == "IDC_BACK") button->Enable(false);
  if (pageIndex_ >= pageCount_ - 1 && (r.name == "IDC_BACK" || r.name == "IDCANCEL"))
    button->Enable(false);
}

// The slot order differs from ApplyButton. The font comes from slots 5 to 8, then the caption from
// 1, the alignment from 2, the back colour from 4, the text colour from 3 and the link from 9.
void CImageWindow::ApplyText(ControlRecord& r) {
  if (auto* label = pools_.As<CNewLabel>(PoolId::kText, r.poolIndex))
    label->SetFont(r.Slot(5), LenientInt(r.Slot(6)), BoldOrItalic(r.Slot(7)),
                   BoldOrItalic(r.Slot(8)));
  SetProperty("Caption", r.Slot(1), "", 1);
  SetProperty("Text Align", r.Slot(2), "", 2);
  SetProperty("BackColor", r.Slot(4), "", 4);
  SetProperty("Text Color", r.Slot(3), "", 3);
  SetProperty("URL Link", r.Slot(9), "", 9);
}

// Applies one named property to the live control. A record whose pool has no object keeps the
// stored value but shows nothing. Names are matched exactly per kind, so a name that a kind does
// not list is ignored.
void CImageWindow::SetControlProperty(ControlRecord& r, const std::string& name,
                                      const std::string& value) {
  const PoolId pool = InfoOf(r.kind).pool;
  CControlWindow* control = pools_.Object(pool, r.poolIndex);
  if (!control) return;
  const platform::Colour face = platform_.widgets.ButtonFaceColour();
  auto rewrite = [&](int slot, const std::string& text) {
    r.properties[static_cast<size_t>(slot)].value = text;
  };
  switch (r.kind) {
    case ControlKind::kButton:
      if (name == "Caption") control->SetText(driver_.ExpandMacros(value));
      break;
    case ControlKind::kText: {
      auto* label = static_cast<CNewLabel*>(control);
      if (name == "Caption") {
        label->SetText(driver_.ExpandMacros(value));
        platform_.widgets.Invalidate(hwnd_);
      } else if (name == "Text Align" && !value.empty()) {
        // A leading digit picks the alignment: '0' centre, '1' left, '2' right. Any other text is
        // ignored.
        static const char* const kAlign[] = {"Center", "Left", "Right"};
        if (value[0] >= '0' && value[0] <= '2') label->SetAlignment(kAlign[value[0] - '0']);
      } else if (name == "Text Color") {
        SetColour(r, value, 0);
      } else if (name == "BackColor") {
        // An empty back colour is recorded in slot 4 as the button face name, so the stored record
        // names the colour that is actually used.
        if (value.empty()) rewrite(4, kButtonFaceName);
        SetColour(r, value, 1);
      } else if (name == "URL Link") {
        // A link also sets slot 3 to "0,0,255". Turning the link off leaves slot 3 as it was.
        if (value == "Yes") {
          label->SetHyperlink(255);
          rewrite(3, "0,0,255");
        } else {
          label->SetHyperlink(0);
        }
      }
      break;
    }
    case ControlKind::kRect:
      if (name == "BackColor") SetColour(r, value, 1);
      break;
    case ControlKind::kGroupBox:
      if (name == "Caption") control->SetText(value);
      if (name == "BackColor") SetColour(r, value, 1);
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
      if (name == "Text")
        control->SetText(r.kind == ControlKind::kRadio ? driver_.ExpandMacros(value) : value);
      if (name == "BackColor") {
        SetColour(r, value, 1);
        // A radio's text colour is forced to "255,255,255" whenever its back colour is set.
        // ApplyRecord applies Text Color afterwards, which replaces it.
        if (r.kind == ControlKind::kRadio) SetColour(r, "255,255,255", 0);
      }
      if (name == "Text Color") SetColour(r, value, 0);
      break;
    case ControlKind::kListView:
      if (name == "Style" && !value.empty()) {
        if (value[0] == '0') control->ModifyStyle(platform::kWsBorder, 0);
        if (value[0] == '1') control->ModifyStyle(0, platform::kWsBorder);
        platform_.widgets.Invalidate(hwnd_);
      }
      break;
    case ControlKind::kIcon:
      if (name == "Icon File:") LoadIcon(r, value);
      if (name == "BackColor:")
        static_cast<CMyStatic*>(control)->SetBackColour(value.empty() ? kButtonFaceName : value,
                                                        face);
      break;
    case ControlKind::kBitmap:
      if (name == "BackColor") {
        // A bitmap treats empty text, or any text containing "0 -", as no colour and uses the
        // button face instead.
        bool empty = value.empty() || value.find("0 -") != std::string::npos;
        static_cast<CMyStatic*>(control)->SetBackColour(empty ? kButtonFaceName : value, face);
      }
      break;
    default:
      break;  // stored only
  }
}

// A target of 0 sets the text colour; any other value sets the back colour. An empty value falls
// back to "0,0,0" for radio and check box text, and to the button face name otherwise. The text is
// then resolved against the current face colour before it is handed to the control.
void CImageWindow::SetColour(ControlRecord& r, const std::string& value, int target) {
  CControlWindow* control = pools_.Object(InfoOf(r.kind).pool, r.poolIndex);
  if (!control) return;
  const platform::Colour face = platform_.widgets.ButtonFaceColour();
  const bool isButtonLike = r.kind == ControlKind::kRadio || r.kind == ControlKind::kCheckBox;
  std::string text = value;
  if (text.empty()) text = target == 0 && isButtonLike ? "0,0,0" : kButtonFaceName;
  text = ResolveColourText(text, face);
  if (target == 0) {
    if (r.kind == ControlKind::kText) static_cast<CNewLabel*>(control)->SetTextColour(text, face);
    if (isButtonLike) static_cast<CMyRadioButton*>(control)->SetTextColour(text, face);
  } else {
    switch (r.kind) {
      case ControlKind::kText:
      case ControlKind::kRect:
        static_cast<CNewLabel*>(control)->SetBackColour(text, face);
        break;
      case ControlKind::kGroupBox:
        static_cast<CMyButton*>(control)->SetBackColour(text, face);
        break;
      case ControlKind::kRadio:
      case ControlKind::kCheckBox:
        static_cast<CMyRadioButton*>(control)->SetBackColour(text, face);
        break;
      // A rich text control takes no colour here; it is only redrawn.
      case ControlKind::kRichText:
        control->Invalidate();
        break;
      default:
        break;
    }
  }
  // The page is repainted after every colour change, even for kinds that ignore it.
  platform_.widgets.Invalidate(hwnd_);
}

// Reads at most one byte past the limit, so an oversized file is detected without reading all of
// it. A file of exactly 1048576 bytes loads; one byte more is refused.
void CImageWindow::LoadComboItems(ControlRecord& r, const std::string& file) {
  CControlWindow* control = pools_.Object(PoolId::kComboBox, r.poolIndex);
  std::string path = driver_.RunFolder() + file;
  uint32_t attributes = platform_.files.GetAttributes(path);
  // A missing path, a folder, or a record without a combo control loads nothing and reports
  // nothing.
  if (!control || attributes == platform::kInvalidAttributes ||
      (attributes & platform::kAttrDirectory))
    return;
  std::ifstream in(platform_.files.NativePath(path), std::ios::binary);
  std::string text(static_cast<size_t>(kMaxItemFileBytes) + 1, '\0');
  in.read(text.data(), kMaxItemFileBytes + 1);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > static_cast<size_t>(kMaxItemFileBytes)) {
    Refuse("item file " + path + " is larger than 1 MB; not loaded");
    return;
  }
  // Only lines ended by CR LF are items.
  size_t start = 0;
  // Text after the last CR LF is not added; for example, "a\r\nb\r\nc" adds a and b. An empty line
  // between two CR LF pairs adds an empty item.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    platform_.widgets.AddItem(control->hwnd(), text.substr(start, end - start));
}

// Values that start with "IDI" are looked up by name and never opened as files. Any other text is
// a file path, and a missing file is reported in a message box.
void CImageWindow::LoadIcon(ControlRecord& r, const std::string& value) {
  auto* icon = pools_.As<CMyStatic>(PoolId::kIcon, r.poolIndex);
  if (!icon || value.empty()) return;  // no file named: nothing to load or report
  if (value.compare(0, 3, "IDI") == 0) {
    for (const NamedIcon& named : kIcons)
      if (value == named.name) icon->SetIcon(named.index);
    return;
  }
  if (!platform_.files.Exists(value)) {
    platform_.ui.ShowMessageBox("File not found: (" + value + ")", "", platform::kMbOk);
    return;
  }
  icon->LoadPicture(value);
}

}  // namespace pages
