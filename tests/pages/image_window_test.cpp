// Building pages from layout files: the window, the control table, every
// control kind and property slot, and the fixed limits.
#include "page_fixture.h"

namespace pages::test {
namespace {

using platform::Colour;

// For three entries, record i holds layout entry i with window id 3002 minus i and pool index 2
// minus i, so ids and pool slots count from the last entry.
TEST_F(PageTest, FrontInsertionHandsOutIdsFromTheLastEntry) {
  CImageWindow& p =
      Load("three.lcd",
           SimpleLayout({"10,10,80,23,BUTTON,", "10,40,80,23,BUTTON,", "10,70,80,23,BUTTON,"},
                        {"IDC_A", "IDC_B", "IDC_C"}));
  ASSERT_EQ(p.recordCount(), 3);
  EXPECT_EQ(p.record(0).name, "IDC_A");
  EXPECT_EQ(p.record(0).windowId, 3002);
  EXPECT_EQ(p.record(1).windowId, 3001);
  EXPECT_EQ(p.record(2).windowId, 3000);
  EXPECT_EQ(p.FindControl("IDC_C"), 3000);
  // FindControl is case-sensitive and returns -1 when the name is not found.
  EXPECT_EQ(p.FindControl("idc_c"), -1);
  // Layout x,y,w,h of 10,10,80,23 becomes the rectangle 10,10,90,33.
  EXPECT_EQ(widgets().Find(p.WindowByName("IDC_A"))->rect, (platform::Rect{10, 10, 90, 33}));
  // Pool entries follow creation order; default captions use them.
  EXPECT_EQ(p.record(2).poolIndex, 0);
  EXPECT_EQ(p.record(0).poolIndex, 2);
}

TEST_F(PageTest, AllKindsAndSlots) {
  CopyData("allkinds.lcd");
  CopyData("pic.bmp");
  CopyData("items.txt", "run");
  // allkinds.lcd is loaded as page 0 of 5, which matters for the back button and IDC_NEXT checks
  // below.
  CImageWindow& p = Load("allkinds.lcd", "", 0, 5);
  EXPECT_TRUE(driver.events.empty()) << driver.events.front();
  ASSERT_EQ(p.recordCount(), 18);
  const char* names[] = {"IDC_NEXT",
                         "IDB_BITMAP2",
                         "IDC_LINK",
                         "IDC_RECT1",
                         "IDC_HOVER1",
                         "IDC_SETTINGS",
                         "IDC_LANGUAGE",
                         "IDC_ANYONE",
                         "IDC_HOTSPOT1",
                         "IDC_ANIMATION1",
                         "IDC_DOWNLOADPROGRESS",
                         "IDC_LISTVIEW1",
                         "IDC_GROUPBOX1",
                         "IDC_ICON1",
                         "IDC_TREE",
                         "IDC_FRAME1",
                         "IDC_RICH",
                         "IDC_AGREE"};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(p.record(i).name, names[i]) << i;

  // The page: caption expanded, red background, styles, placed top right
  // with the caption compensation (19-pixel caption: 6 pixels less).
  const platform::sim::SimWidget* w = widgets().Find(p.hwnd());
  EXPECT_EQ(w->text, "All kinds for Tallyo");
  EXPECT_EQ(p.backgroundColour(), (Colour{255, 0, 0}));
  EXPECT_TRUE(w->style & platform::kWsBorder);
  EXPECT_TRUE(w->style & platform::kWsMinimizeBox);
  EXPECT_FALSE(w->style & platform::kWsMaximizeBox);
  EXPECT_TRUE(w->exStyle & platform::kWsExAppWindow);
  int screen = machine->system().ScreenWidth();
  EXPECT_EQ(w->rect, (platform::Rect{screen - 500, 0, screen, 394}));
  EXPECT_FALSE(p.pictureShown());  // missing background picture: no message
  EXPECT_EQ(p.properties().soundfile, "sound.wav");
  // "no" is not "No": bold. The driver's font is now the page's.
  EXPECT_EQ(driver.font, (platform::FontSpec{"Tahoma", 8, true, false, false}));

  // BUTTON: caption expanded, own font, default push, On Click kept, back
  // disabled on page 0 does not touch IDC_NEXT.
  const auto& next = Model("IDC_NEXT");
  EXPECT_EQ(next.text, "&Next for Tallyo");
  EXPECT_EQ(next.font, (platform::FontSpec{"Verdana", 10, true, false, false}));
  EXPECT_TRUE(next.style & platform::kBsDefPushButton);
  EXPECT_TRUE(next.enabled);
  EXPECT_EQ(p.record(0).action, "[Do Nothing]");

  // BITMAP: picture with its size, "0 -" background counts as empty.
  const auto& bitmap = *widgets().Find(p.WindowOf(1));
  // pic.bmp is 40 by 30, so the bitmap control takes the picture's own size.
  EXPECT_EQ(bitmap.pictureSize.width, 40);
  EXPECT_EQ(bitmap.pictureSize.height, 30);
  // A background of "0 -" is treated as empty and falls back to the button-face colour.
  EXPECT_EQ(bitmap.backColour, widgets().ButtonFaceColour());
  // HOVER: its picture file (pic.bmp wasn't named) does not exist: empty.
  EXPECT_TRUE(widgets().Find(p.WindowOf(4))->picture.empty());

  // TEXT with URL Link: blue and underlined though slot 3 says green; the
  // slot is rewritten; right-aligned word-wrapped; filled white.
  const auto& link = Model("IDC_LINK");
  EXPECT_EQ(link.text, "Visit Tallyo");
  EXPECT_EQ(link.textColour, (Colour{0, 0, 255}));
  EXPECT_EQ(link.font, (platform::FontSpec{"Arial", 9, false, true, true}));
  EXPECT_EQ(link.drawFlags, platform::kDtWordBreak | platform::kDtRight);
  EXPECT_TRUE(link.fill);
  // The stored slot itself is rewritten to the link blue, not only the drawn colour.
  EXPECT_EQ(p.record(2).Slot(3), "0,0,255");

  // RECT: always at (0,0,100,100), coloured from slot 1.
  const auto& rect = *widgets().Find(p.WindowOf(3));
  // RECT ignores its layout position and size.
  EXPECT_EQ(rect.rect, (platform::Rect{0, 0, 100, 100}));
  EXPECT_EQ(rect.backColour, (Colour{0, 0, 128}));

  // TEXTBOX: text stored only; IDC_SETTINGS gets right-aligned styles.
  const auto& settings = Model("IDC_SETTINGS");
  EXPECT_EQ(settings.text, "");
  EXPECT_EQ(settings.exStyle & 0x1004u, 0x1004u);
  EXPECT_TRUE(settings.exStyle & platform::kWsExClientEdge);

  // COMBOBOX: only lines ended by CR LF.
  const auto& combo = Model("IDC_LANGUAGE");
  // Only lines of items.txt ended by CR LF become items.
  EXPECT_EQ(combo.items, (std::vector<std::string>{"first", "second"}));

  // RADIO: plain radio style, expanded text, background makes text white,
  // then the empty text colour makes it black.
  const auto& radio = Model("IDC_ANYONE");
  EXPECT_EQ(radio.style & platform::kBsTypeMask, platform::kBsRadioButton);
  EXPECT_EQ(radio.text, "For Tallyo users");
  EXPECT_EQ(radio.backColour, (Colour{10, 20, 30}));
  EXPECT_EQ(radio.textColour, (Colour{0, 0, 0}));

  EXPECT_EQ(widgets().Find(p.WindowOf(9))->text, "Animation Box 1");
  EXPECT_FALSE(Model("IDC_DOWNLOADPROGRESS").visible);
  // The hidden IDC_DOWNLOADPROGRESS control is the page's progress bar.
  EXPECT_EQ(p.progressBar(), p.WindowByName("IDC_DOWNLOADPROGRESS"));
  const auto& list = *widgets().Find(p.WindowOf(11));
  EXPECT_TRUE(list.style & platform::kWsBorder);
  EXPECT_EQ(list.text, "ListView1");
  const auto& group = *widgets().Find(p.WindowOf(12));
  // Group box and check box captions keep the <ProductName> placeholder unexpanded, unlike the
  // button, link and radio captions.
  EXPECT_EQ(group.text, "Group <ProductName>");  // not expanded
  EXPECT_EQ(group.backColour, widgets().ButtonFaceColour());
  const auto& icon = *widgets().Find(p.WindowOf(13));
  EXPECT_EQ(icon.icon, platform::kIconSetup);
  EXPECT_EQ(icon.backColour, (Colour{1, 2, 3}));
  EXPECT_EQ(Model("IDC_TREE").text, "TreeView1");
  const auto& agree = Model("IDC_AGREE");
  EXPECT_EQ(agree.text, "I agree <ProductName>");  // check box text not expanded
  EXPECT_EQ(agree.textColour, (Colour{200, 0, 0}));
  EXPECT_TRUE(prompts.empty());
}

// A control grows to 90 by 25 only when both its width and height are small. A BUTTON of 20x5
// grows and one of 20x15 keeps its size; a TEXT of height 7 grows and one of height 9 does not.
TEST_F(PageTest, MinimumSizeNeedsBothConditions) {
  CImageWindow& p = Load("min.lcd", SimpleLayout({"5,6,20,5,BUTTON,", "5,40,20,15,BUTTON,",
                                                  "5,80,20,7,TEXT,", "5,90,20,9,TEXT,"},
                                                 {"IDC_SMALL", "IDC_TALL", "IDC_T1", "IDC_T2"}));
  EXPECT_EQ(Model("IDC_SMALL").rect, (platform::Rect{5, 6, 95, 31}));
  EXPECT_EQ(Model("IDC_TALL").rect, (platform::Rect{5, 40, 25, 55}));
  EXPECT_EQ(Model("IDC_T1").rect, (platform::Rect{5, 80, 95, 105}));
  EXPECT_EQ(Model("IDC_T2").rect, (platform::Rect{5, 90, 25, 99}));  // TEXT threshold is 8
  EXPECT_EQ(p.recordCount(), 4);
}

// HOVER and BITMAP default names draw from one counter, so the three controls get 1, 2 and 3
// across both kinds, with the hover in record 0 getting 3.
TEST_F(PageTest, BitmapAndHoverShareOneCounter) {
  CopyData("pic.bmp");
  CImageWindow& p =
      Load("pics.lcd", SimpleLayout({"0,0,10,10,HOVER,{pic.bmp}", "0,0,10,10,BITMAP,{pic.bmp}",
                                     "0,0,10,10,BITMAP,"}));
  EXPECT_EQ(p.record(2).name, "IDB_BITMAP1");
  EXPECT_EQ(p.record(1).name, "IDB_BITMAP2");
  EXPECT_EQ(p.record(0).name, "IDC_HOVER3");
  // A {name} value expands to that file in the theme folder.
  EXPECT_EQ(widgets().Find(p.WindowOf(0))->picture, theme + "pic.bmp");
  EXPECT_EQ(widgets().Find(p.WindowOf(1))->pictureSize.width, 40);
}

// startup=0 centres the window. Height 100 becomes 94 after the 6-pixel caption compensation, so
// the top is sh/2 - 47. An empty bkcolor and COLOR_BTNFACE both give the button face.
TEST_F(PageTest, BackgroundColoursBracesAndPlacement) {
  machine->widgets().SetButtonFaceColour(Colour{212, 208, 200});
  Load("a.lcd", "[MAINWINDOW]\nbkcolor=\nstartup=0\nwidth=200\nheight=100\n");
  Colour empty = page->backgroundColour();
  int sw = machine->system().ScreenWidth(), sh = machine->system().ScreenHeight();
  EXPECT_EQ(widgets().Find(page->hwnd())->rect,
            (platform::Rect{sw / 2 - 100, sh / 2 - 47, sw / 2 + 100, sh / 2 - 47 + 94}));
  // startup "1 - keep" leaves the window unplaced, so its rectangle stays empty.
  Load("b.lcd", "[MAINWINDOW]\nbkcolor=COLOR_BTNFACE\nstartup=1 - keep\nwidth=200\nheight=100\n");
  EXPECT_EQ(page->backgroundColour(), empty);
  EXPECT_EQ(empty, (Colour{212, 208, 200}));
  EXPECT_EQ(widgets().Find(page->hwnd())->rect, (platform::Rect{}));  // not moved
  // Cuts SimpleLayout's own MAINWINDOW header by its exact length, which only works while
  // SimpleLayout starts with that text. It then gives control 100 two property slots, the second
  // holding {left.bmp}.
  Load("c.lcd",
       "[MAINWINDOW]\nbkcolor=511,0,0\nstartup=5\nwidth=200\nheight=100\n" +
           SimpleLayout({"1,1,50,50,TEXT,"})
               .substr(std::string("[MAINWINDOW]\ncaption=Test\nwidth=400\nheight=300\n").size()) +
           "100,t=2\n100,0=Name|IDC_X|0\n100,1=Caption|{left.bmp}|0\n");
  // A red part of 511 comes out as 255.
  EXPECT_EQ(page->backgroundColour(), (Colour{255, 0, 0}));
  // startup=5 places the window at the right edge with its bottom 35 pixels above the screen's
  // bottom.
  EXPECT_EQ(widgets().Find(page->hwnd())->rect,
            (platform::Rect{sw - 200, sh - 94 - 35, sw, sh - 35}));
  EXPECT_EQ(page->record(0).Slot(1), theme + "left.bmp");
}

// bkimage is not brace-expanded; only a full path to a decodable picture is shown.
TEST_F(PageTest, BackgroundPictureIsShownWhenItDecodes) {
  CopyData("pic.bmp");
  WriteFile(root / "media" / "theme" / "bad.bmp", "not a picture");
  Load("p.lcd", "[MAINWINDOW]\nbkimage={pic.bmp}\nwidth=10\nheight=10\n");
  EXPECT_FALSE(page->pictureShown());  // the value is a path as it stands
  Load("p.lcd", "[MAINWINDOW]\nbkimage=" + theme + "{pic.bmp}\nwidth=10\nheight=10\n");
  EXPECT_TRUE(page->pictureShown());
  EXPECT_EQ(page->pictureSize().width, 40);
  Load("p.lcd", "[MAINWINDOW]\nbkimage=" + theme + "bad.bmp\nwidth=10\nheight=10\n");
  EXPECT_FALSE(page->pictureShown());
}

TEST_F(PageTest, IconNamesAreExactAndMissingFilesAreReported) {
  auto layout = [](const std::string& file) {
    return SimpleLayout({"1,1,32,32,ICON,"}) + "100,t=2\n100,0=Name|x|0\n100,1=Icon File:|" + file +
           "|0\n";
  };
  // Icon names are matched exactly, so IDI_setup gives icon -1 and raises no prompt.
  Load("i.lcd", layout("IDI_setup"));
  EXPECT_EQ(widgets().Find(page->WindowOf(0))->icon, -1);
  EXPECT_TRUE(prompts.empty());
  Load("i.lcd", layout("C:\\nothere.ico"));
  ASSERT_EQ(prompts.size(), 1u);
  // A missing icon file raises one prompt with an empty caption and the path in parentheses.
  EXPECT_EQ(prompts[0], "|File not found: (C:\\nothere.ico)");
}

// A missing layout gives an empty table, an empty caption and the button-face background.
TEST_F(PageTest, MissingLayoutGivesAnEmptyPage) {
  CImageWindow& p = Load("absent.lcd", "");
  EXPECT_EQ(p.recordCount(), 0);
  EXPECT_EQ(widgets().Find(p.hwnd())->text, "");
  EXPECT_EQ(p.backgroundColour(), widgets().ButtonFaceColour());
}

// The unknown kind creates no window and takes no id, so IDC_OK still gets 3000.
TEST_F(PageTest, UnknownKindCreatesNothingAndSpoilsNoOtherRecord) {
  std::string text = SimpleLayout({"1,1,80,23,BUTTON,", "1,1,80,23,SLIDER,"}, {"IDC_OK", "IDC_S"});
  CImageWindow& p = Load("u.lcd", text);
  ASSERT_EQ(p.recordCount(), 1);
  EXPECT_EQ(p.record(0).name, "IDC_OK");
  EXPECT_EQ(p.record(0).windowId, 3000);
  ASSERT_EQ(driver.events.size(), 1u);
  EXPECT_NE(driver.events[0].find("unknown control kind 'SLIDER'"), std::string::npos);
}

// Fifteen entries of each of five kinds keep BUTTON within its limit of 15, so the first event is
// the total of 75 against the limit of 69.
TEST_F(PageTest, TableLimitsAreRefusedAndLogged) {
  std::vector<std::string> many;
  for (int i = 0; i < 75; ++i)
    many.push_back("1,1,80,23," +
                   std::string(i < 15   ? "BUTTON"
                               : i < 30 ? "TEXT"
                               : i < 45 ? "RADIO"
                               : i < 60 ? "CHECKBOX"
                                        : "FRAME") +
                   ",");
  CImageWindow& p = Load("many.lcd", SimpleLayout(many));
  EXPECT_EQ(p.recordCount(), kMaxControls);
  ASSERT_FALSE(driver.events.empty());
  EXPECT_NE(driver.events[0].find("75 controls; only the first 69"), std::string::npos);

  driver.events.clear();
  std::vector<std::string> buttons(16, "1,1,80,23,BUTTON,");
  Load("sixteen.lcd", SimpleLayout(buttons));
  EXPECT_EQ(page->recordCount(), 15);
  ASSERT_EQ(driver.events.size(), 1u);
  EXPECT_NE(driver.events[0].find("INFO 15: more than 15 BUTTON"), std::string::npos);
  // With 15 records and ids counting from the last entry, record 0 gets 3014.
  EXPECT_EQ(page->record(0).windowId, 3014);  // the first 15 in layout order stay

  driver.events.clear();
  std::string props = SimpleLayout({"1,1,80,23,BUTTON,"}) + "100,t=25\n";
  for (int j = 0; j < 25; ++j)
    props += "100," + std::to_string(j) + "=P" + std::to_string(j) + "|v|0\n";
  Load("props.lcd", props);
  EXPECT_EQ(page->record(0).propertyCount, kMaxProperties);
  ASSERT_EQ(driver.events.size(), 1u);
  EXPECT_NE(driver.events[0].find("25 properties; only the first 20"), std::string::npos);

  driver.events.clear();
  // The six given fields plus 24 extra ",9" make 30 fields, more than the 20 allowed.
  std::string fields = "[INFO]\nTOTAL=1\n0=0,1,1,80,23,BUTTON";
  for (int f = 6; f < 30; ++f) fields += ",9";
  Load("fields.lcd", fields + "\n");
  EXPECT_EQ(page->recordCount(), 1);
  ASSERT_EQ(driver.events.size(), 1u);
  EXPECT_NE(driver.events[0].find("more than 20 fields"), std::string::npos);
}

// The oversized TOTAL and coordinates and the negative property count must not break loading. The
// record loads with no properties, and left and width each end at 32767, so right is 65534.
TEST_F(PageTest, HostileNumbersStayBounded) {
  Load("h.lcd",
       "[MAINWINDOW]\nwidth=99999999999\nheight=-99999999999\nstartup=0\n[INFO]\nTOTAL="
       "2147483647999\n0=0,2147483647,2147483647,2147483647,2147483647,BUTTON,,0,-5\n[DADOS]\n-5,t="
       "-3\n");
  EXPECT_EQ(page->recordCount(), 1);
  EXPECT_EQ(page->record(0).propertyCount, 0);
  const auto* w = widgets().Find(page->WindowOf(0));
  EXPECT_EQ(w->rect.left, 32767);
  EXPECT_EQ(w->rect.right, 65534);
}

// Back is disabled on page 0 of 5. On page 4 of 5 both Back and Cancel are disabled while Next
// stays enabled, and page -1 of 50 enables Back.
TEST_F(PageTest, BackButtonsOnFirstAndLastPage) {
  std::string text = SimpleLayout({"1,1,80,23,BUTTON,", "1,1,80,23,BUTTON,", "1,1,80,23,BUTTON,"},
                                  {"IDC_BACK", "IDC_NEXT", "IDCANCEL"});
  Load("x.lcd", text, 0, 5);
  EXPECT_FALSE(Model("IDC_BACK").enabled);
  EXPECT_TRUE(Model("IDCANCEL").enabled);
  Load("x.lcd", text, 4, 5);
  EXPECT_FALSE(Model("IDC_BACK").enabled);
  EXPECT_FALSE(Model("IDCANCEL").enabled);
  EXPECT_TRUE(Model("IDC_NEXT").enabled);
  Load("x.lcd", text, -1, 50);
  EXPECT_TRUE(Model("IDC_BACK").enabled);
}

// Loading again into the same page destroys the old windows and restarts window ids and pool
// indexes, so two records give ids 3001 and 3000 again.
TEST_F(PageTest, ReloadingStartsTheTableAndIdsOver) {
  std::string text = SimpleLayout({"1,1,80,23,BUTTON,", "1,1,80,23,TEXT,"}, {"IDC_A", "IDC_B"});
  Load("r.lcd", text);
  platform::WindowHandle old = page->WindowByName("IDC_A");
  page->LoadPage(theme, "r.lcd", 1, 5);
  EXPECT_EQ(page->recordCount(), 2);
  EXPECT_EQ(page->record(0).windowId, 3001);
  EXPECT_EQ(widgets().Find(old), nullptr);  // the old controls are gone
  EXPECT_EQ(page->record(1).poolIndex, 0);
}

// Loaded as page 2 of 5, IDC_FINISH gets its tooltip and exactly one Tab key is sent.
TEST_F(PageTest, FinishButtonAndCompletePageFocus) {
  std::string text =
      SimpleLayout({"1,1,80,23,BUTTON,", "1,1,80,23,BUTTON,"}, {"IDC_BACK", "IDC_FINISH"});
  Load("complete.lcd", text, 2, 5);
  EXPECT_TRUE(page->hasFinishButton());
  EXPECT_EQ(Model("IDC_FINISH").tooltip, "Click here to finish installation.");
  ASSERT_EQ(widgets().sentKeys(), (std::vector<int>{platform::kVkTab}));
  // Tab moved the focus on from the finish button (wrapping to the first).
  EXPECT_EQ(widgets().FocusedWindow(), page->WindowByName("IDC_BACK"));
}

}  // namespace

// Only a FRAME asks for the etched edge; labels, rectangles and group boxes
// draw what their own properties say.
TEST_F(PageTest, OnlyFramesAreEtched) {
  CopyData("allkinds.lcd");
  CopyData("pic.bmp");
  CopyData("items.txt", "run");
  CImageWindow& p = Load("allkinds.lcd", "", 0, 5);
  ASSERT_EQ(p.recordCount(), 18);
  for (int i = 0; i < p.recordCount(); ++i) {
    const platform::sim::SimWidget* w = widgets().Find(p.WindowOf(i));
    ASSERT_NE(w, nullptr) << i;
    // A control is etched exactly when its kind is kFrame.
    EXPECT_EQ(w->etched, p.record(i).kind == ControlKind::kFrame) << p.record(i).name;
  }
  // The widget description also marks the frame with the word etched.
  EXPECT_NE(widgets().Describe(p.WindowByName("IDC_FRAME1")).find(" etched"), std::string::npos);
}

}  // namespace pages::test
