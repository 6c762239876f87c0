// Reading layout files without a page: the same answers as the machine's
// profile service, and every table limit applied with its note.
#include "pages/layout_reader.h"

#include "page_fixture.h"
#include "platform/sim/document_profile.h"

namespace pages::test {
namespace {

// Builds the layout from a DocumentProfile parsed straight from the text, keyed to folder +
// "page.lcd", so the result can be compared with the same file read through the machine.
Layout ReadText(const std::string& text, const std::string& folder) {
  platform::sim::DocumentProfile profile(text);
  return ReadLayout(ProfileLayoutKeys(profile, folder + "page.lcd"), folder);
}

// Binary mode keeps every byte, such as the byte-order mark and the line ends, so both readers see
// identical input.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PageTest, LayoutTextReadsAsTheMachinesProfileReadsIt) {
  std::vector<std::pair<std::string, std::string>> layouts;
  for (const fs::path& dir :
       {fs::path(QN_TEST_DATA), fs::path(QN_SOURCE_DIR) / "examples" / "demo" / "theme"})
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".lcd")
        layouts.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  // Fails early if the data folders were not found, instead of letting the loop below pass with
  // almost nothing in it.
  ASSERT_GT(layouts.size(), 15u);
  // Cuts at the read buffers (254 bytes, 99 for TOTAL), a byte-order mark,
  // names without case, quotes, the first of two keys.
  const std::string hostile = "\xEF\xBB\xBF[mainwindow]\n Caption = \"" + std::string(300, 'c') +
                              "\"\nWIDTH=12\nwidth=99\n[info]\ntotal=" + std::string(99, '0') +
                              "3\n0=0,1,1,9,9,TEXT,,0,1\n";
  layouts.emplace_back("hostile.lcd", hostile);

  for (const auto& [name, text] : layouts) {
    SCOPED_TRACE(name);
    // Writes the same text into the machine's theme folder so the machine's profile reads exactly
    // what ReadText reads.
    WriteFile(root / "media" / "theme" / name, text);
    Layout fromMachine =
        ReadLayout(ProfileLayoutKeys(machine->platform().profile, theme + name), theme);
    Layout fromText = ReadText(text, theme);
    EXPECT_EQ(fromText, fromMachine);
    if (name == "hostile.lcd") {
      // The 300-character caption is cut to 254 characters by the read buffer.
      EXPECT_EQ(fromText.window.caption, std::string(254, 'c'));
      // The first WIDTH wins over the later width=99 because key names compare without case.
      EXPECT_EQ(fromText.window.width, 12);
      EXPECT_TRUE(fromText.controls.empty()) << "TOTAL read as 0 from its first 99 bytes";
    }
    if (name == "allkinds.lcd") {
      EXPECT_EQ(fromText.controls.size(), 18u);
    }
  }
}

TEST(LayoutReader, KeepsWhatFitsTheTablesAndSaysWhatWasCut) {
  std::string info = "[INFO]\nTOTAL=75\n";
  for (int k = 0; k < 75; ++k) {
    // Entries 0 and 2 to 16 are sixteen BUTTONs, and 17 to 32 are sixteen HOVERs, so each of these
    // pools overflows by one. TEXT gets 15 entries and RECT gets 15.
    std::string kind = k == 1   ? "SLIDER"
                       : k < 17 ? "BUTTON"
                       : k < 33 ? "HOVER"
                       : k < 48 ? "TEXT"
                       : k < 63 ? "RECT"
                                : "FRAME";
    // Each entry is id, x=5, y=6, w=20, h=7, kind, picture and 0, followed by the DADOS section: 7
    // for entry 0 and 8 for every other entry.
    info += std::to_string(k) + "=" + std::to_string(k) + ",5,6,20,7," + kind + ",{p" +
            std::to_string(k) + ".bmp},0," + std::to_string(k == 0 ? 7 : 8);
    // Entry 3 gets nine fields plus sixteen more, 25 in all, which is past the 20-field limit.
    if (k == 3)
      for (int f = 9; f < 25; ++f) info += ",x";
    info += "\n";
  }
  std::string dados = "[DADOS]\n7,t=25\n";
  for (int j = 0; j < 25; ++j)
    dados += "7," + std::to_string(j) + "=" +
             (j == 1 ? "Caption|{left}.bmp|1|2|" : "P" + std::to_string(j) + "|v") + "\n";
  // Section 8 is shared by every entry except 0 and holds one property.
  dados += "8,t=1\n8,0=Name|x\n";

  Layout layout = ReadText("[MAINWINDOW]\nbkimage={back.bmp}\n" + info + dados, "D:\\theme\\");
  EXPECT_EQ(layout.window.bkimage, "back.bmp");
  EXPECT_EQ(layout.notes, (std::vector<std::string>{
                              "INFO lists 75 controls; only the first 69 are kept",
                              "INFO 1: unknown control kind 'SLIDER'; no control created",
                              "INFO 3 has more than 20 fields; the rest is ignored",
                              "INFO 16: more than 15 BUTTON controls; this one is not created",
                              "INFO 32: more than 15 HOVER controls; this one is not created",
                          }));
  // Fifteen of a pool in layout order; entries 69 to 74 are never read.
  ASSERT_EQ(layout.controls.size(), 66u);
  // Entries 0 to 68 are read, and 1, 16 and 32 are dropped, leaving 66. Entries 0 and 2 to 15 fill
  // indices 0 to 14, so index 15 skips the dropped entry 16 and lands on 17.
  EXPECT_EQ(layout.controls[14].entry, 15);
  EXPECT_EQ(layout.controls[15].entry, 17);
  EXPECT_EQ(layout.controls.back().entry, 68);

  const LayoutControl& first = layout.controls[0];
  EXPECT_EQ(first.kind, ControlKind::kButton);
  // The rect's right and bottom are x+w and y+h: 5+20 and 6+7.
  EXPECT_EQ(first.rect, (platform::Rect{5, 6, 25, 13}));
  EXPECT_EQ(first.picture, "") << "only pictures name a file";
  ASSERT_EQ(first.properties.size(), 20u);
  // The braces in {left}.bmp are replaced by the layout folder.
  EXPECT_EQ(first.properties[1], (Property{"Caption", "D:\\theme\\left.bmp", 12}));
  EXPECT_EQ(first.properties[19], (Property{"P19", "v", 0}));
  EXPECT_EQ(first.notes,
            (std::vector<std::string>{"DADOS 7 lists 25 properties; only the first 20 are kept"}));

  // Entry 17 is the first HOVER. Its {p17.bmp} picture resolves against the folder, and its
  // properties come from section 8.
  const LayoutControl& hover = layout.controls[15];
  EXPECT_EQ(hover.kind, ControlKind::kHover);
  EXPECT_EQ(hover.picture, "D:\\theme\\p17.bmp");
  EXPECT_EQ(hover.properties, (std::vector<Property>{{"Name", "x", 0}}));
  EXPECT_TRUE(hover.notes.empty());
}

}  // namespace
}  // namespace pages::test
