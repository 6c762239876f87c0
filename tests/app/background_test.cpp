// The full-screen background: colours by their exact text, the gradient a
// row at a time, the titles and the picture from the run folder.
#include "app/background.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/host_files.h"
#include "support/scratch_machine.h"

namespace fs = std::filesystem;
using app::BackgroundColour;
using app::CBackground;
using app::GradientRowColour;
using platform::Colour;

namespace {

// Each test gets a fresh scratch machine whose script sits at C:\Work\setup.inf and whose run
// folder lies under C:\Work, the folder Expand puts in place of the temp folder.
class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeScratchFolder();
    machine = testsupport::OpenMachineIn(root);
    ASSERT_TRUE(machine);
    state.scriptFile = "C:\\Work\\setup.inf";
    state.runFolderName = "qn010203";
    // The script's folder must exist on the host before Script writes into it.
    fs::create_directories(machine->files().HostPath("C:\\Work"));
    background = std::make_unique<CBackground>(machine->platform());
  }
  void TearDown() override { fs::remove_all(root); }

  void Script(const std::string& text) {
    testsupport::WriteFile(machine->files().HostPath("C:\\Work\\setup.inf"), text);
  }
  // The run folder sits in the temp folder; the test's expansion knows it.
  static std::string Expand(const std::string& text) {
    std::string out = text;
    size_t at = out.find("<TempFolder>");
    // 12 is the length of "<TempFolder>"; only its first occurrence is replaced.
    if (at != std::string::npos) out.replace(at, 12, "C:\\Work");
    return out;
  }
  // Each test writes the script first, then calls this, which builds the backdrop from that script
  // with Expand as the path expander.
  void Prepare() { background->PrepareBackground(state, Expand); }

  fs::path root;
  std::unique_ptr<platform::sim::SimMachine> machine;
  app::SetupState state;
  std::unique_ptr<CBackground> background;
};

// A 3 x 2 bitmap header; the sim reads no further.
std::string SmallBitmap() {
  // 54 bytes are the 14-byte file header plus the 40-byte info header: offset 14 holds the info
  // header's size, 18 the width and 22 the height, little-endian, so one low byte is enough for
  // these small values.
  std::string b(54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  b[14] = 40;
  b[18] = 3;
  b[22] = 2;
  return b;
}

}  // namespace

// Parts are split at commas and each is matched as a whole text; a part that is not one of the
// known texts gives 0 for its component, and a missing part gives 0 as well.
TEST(BackgroundColourText, ThreeComponentsEachByItsExactText) {
  EXPECT_EQ(BackgroundColour("0xFF,0x80,0xC0"), (Colour{255, 128, 192}));
  EXPECT_EQ(BackgroundColour("0xff,0x40,0x00"), (Colour{0, 0, 0}));  // lower case and 0x40 are 0
  EXPECT_EQ(BackgroundColour("0xFF"), (Colour{255, 0, 0}));          // missing parts are 0
  EXPECT_EQ(BackgroundColour("0xFF, 0xFF,0xFF"), (Colour{255, 0, 255}));  // " 0xFF" is unknown
  EXPECT_EQ(BackgroundColour(""), (Colour{0, 0, 0}));
}

TEST(BackgroundGradient, IntegerStepsFromTopTowardsBottom) {
  Colour top{0, 0, 255}, bottom{255, 128, 0};
  EXPECT_EQ(GradientRowColour(top, bottom, 0, 100), top);
  // Each component is top + (bottom - top) * row / height in integer arithmetic: at row 50 of 100,
  // red 255 * 50 / 100 = 127, green 128 * 50 / 100 = 64, blue 255 + (-255 * 50) / 100 = 255 - 127
  // = 128. Row 99 gives 252, 126 and 255 - 252 = 3.
  EXPECT_EQ(GradientRowColour(top, bottom, 50, 100), (Colour{127, 64, 128}));
  // The last row stops one step short of the bottom colour.
  EXPECT_EQ(GradientRowColour(top, bottom, 99, 100), (Colour{252, 126, 3}));
  // Falling components truncate towards zero like rising ones.
  EXPECT_EQ(GradientRowColour(top, bottom, 1, 3), (Colour{85, 42, 170}));
  EXPECT_EQ(GradientRowColour(top, bottom, 0, 0), top);  // an empty window is not divided by
}

TEST_F(BackgroundTest, PaintsTheGradientAndBothTitles) {
  Script(
      "[BACKGROUND]\r\n0=1\r\n1=Tallyo Notes\r\n2=Version 2\r\n3=0x00,0x00,0xFF\r\n"
      "4=0xFF,0x80,0x00\r\n");
  Prepare();
  const auto& shown = machine->backdrop();
  ASSERT_TRUE(shown.IsShown());
  EXPECT_TRUE(background->enabled());
  EXPECT_EQ(shown.caption(), "Brasswick Quillon");
  int height = shown.clientHeight(), width = shown.clientWidth();
  ASSERT_GT(height, 100);
  // One colour per client row; comparing every row with GradientRowColour ties the painting to the
  // pure function.
  ASSERT_EQ(shown.rows().size(), static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    ASSERT_TRUE(shown.rows()[row]) << "row " << row << " was not painted";
    ASSERT_EQ(*shown.rows()[row], GradientRowColour({0, 0, 255}, {255, 128, 0}, row, height));
  }
  EXPECT_EQ(*shown.rows()[0], (Colour{0, 0, 255}));
  ASSERT_EQ(shown.texts().size(), 2u);
  const auto& title = shown.texts()[0];
  EXPECT_EQ(title.text, "Tallyo Notes");
  EXPECT_EQ(title.face, "Times New Roman");
  EXPECT_EQ(title.height, 40);
  EXPECT_EQ(title.colour, (Colour{255, 255, 255}));
  // The title is anchored by its top-left at 24,14, the subtitle by its bottom-right 100 and 50 in
  // from the lower-right corner, so both follow the client size.
  EXPECT_EQ(std::make_pair(title.x, title.y), std::make_pair(24, 14));
  EXPECT_EQ(title.anchor, platform::TextAnchor::kLeftTop);
  const auto& subtitle = shown.texts()[1];
  EXPECT_EQ(subtitle.text, "Version 2");
  EXPECT_EQ(subtitle.height, 20);
  EXPECT_EQ(std::make_pair(subtitle.x, subtitle.y), std::make_pair(width - 100, height - 50));
  EXPECT_EQ(subtitle.anchor, platform::TextAnchor::kRightBottom);
  EXPECT_FALSE(shown.picturePlace());  // no picture named
}

TEST_F(BackgroundTest, PictureComesFromTheRunFolderByItsFileNameOnly) {
  Script("[BACKGROUND]\r\n0=1\r\n5=D:\\art\\back.bmp\r\n");
  fs::create_directories(machine->files().HostPath("C:\\Work\\qn010203"));
  std::ofstream(machine->files().HostPath("C:\\Work\\qn010203\\back.bmp"), std::ios::binary)
      << SmallBitmap();
  Prepare();
  const auto& shown = machine->backdrop();
  // Only the file name of key 5 is used: the D:\art folder is dropped and the picture is looked
  // for in the run folder under the expanded temp folder.
  EXPECT_EQ(shown.picture(), "C:\\Work\\qn010203\\back.bmp");
  ASSERT_TRUE(shown.picturePlace());
  // The picture goes at 10,10 once its header reads as a bitmap.
  EXPECT_EQ(*shown.picturePlace(), std::make_pair(10, 10));
}

TEST_F(BackgroundTest, MissingOrUnreadablePictureDrawsNone) {
  Script("[BACKGROUND]\r\n0=1\r\n5=nothere.bmp\r\n");
  Prepare();
  EXPECT_TRUE(machine->backdrop().IsShown());
  EXPECT_FALSE(machine->backdrop().picturePlace());

  fs::create_directories(machine->files().HostPath("C:\\Work\\qn010203"));
  std::ofstream(machine->files().HostPath("C:\\Work\\qn010203\\bad.bmp")) << "not a picture";
  Script("[BACKGROUND]\r\n0=1\r\n5=bad.bmp\r\n");
  // A new CBackground, so the second case carries nothing over from the first object.
  CBackground again{machine->platform()};
  again.PrepareBackground(state, Expand);
  EXPECT_FALSE(machine->backdrop().picturePlace());
}

TEST_F(BackgroundTest, OnlyKeyZeroOfOneShowsIt) {
  // The empty value, "0", a word and "01" with a leading zero each leave the backdrop hidden and
  // the object disabled.
  for (const char* value : {"", "0", "Yes", "01"}) {
    Script(std::string("[BACKGROUND]\r\n0=") + value + "\r\n1=Title\r\n");
    Prepare();
    EXPECT_FALSE(machine->backdrop().IsShown()) << "0=" << value;
    EXPECT_FALSE(background->enabled());
  }
}

TEST_F(BackgroundTest, AHiddenRunShowsNoBackground) {
  Script("[BACKGROUND]\r\n0=1\r\n1=Title\r\n");
  // Even with key 0 set to 1, a hidden run leaves the backdrop hidden.
  state.hiddenRun = app::kSet;
  Prepare();
  EXPECT_FALSE(machine->backdrop().IsShown());
}
