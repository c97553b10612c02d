// The memories gallery on the in-process host: the page layout of the
// configuration, which memories show and react, replaying a memory as a
// new story and coming back, and the tab kept between visits. A page is
// left in build/gallery-memories.png for a person to look at.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screens/gallery_fixture.h"

namespace {

constexpr int kCellX[4] = {53, 230, 407, 584};
constexpr int kCellY[3] = {144, 279, 414};
int CellX(int k) { return kCellX[k % 4]; }
int CellY(int k) { return kCellY[k / 4]; }
constexpr uint32_t kShadow = 0xEF4141;

class MemoriesGalleryTest : public GalleryTest {};

// Cells exist for the memories of the page; an unlocked memory shows its
// thumbnail (blank when it has none), a locked one the placeholder; tabs
// show only with more than one page.
TEST_F(MemoriesGalleryTest, ThePagesFollowTheLayoutAndOnlyUnlockedMemoriesShow) {
  const SampleGalleryPicture background = DrawSampleGalleryPicture("CONFIG\\OMOIDEMODE.png");
  const SampleGalleryPicture placeholder = DrawSampleGalleryPicture("CONFIG\\no_release.png");
  const SampleGalleryPicture second = DrawSampleGalleryPicture("THUMB\\OMOIDEMODE\\02.png");
  enum Look { kNone, kLocked, kBlank, kSecond };
  struct Case {
    const char* layout;
    std::set<int> memories;  // unlocked, by number
    int page;
    int tabs;
    std::vector<Look> cells;  // what cells 0..11 show
  } cases[] = {
      // Page 1 of 12 at six a page: memories 7..12 in cells 0..5; memory 8
      // has no picture.
      {"12,6", {2, 8, 20}, 1, 2, {kLocked, kBlank, kLocked, kLocked, kLocked, kLocked, kNone, kNone, kNone, kNone, kNone, kNone}},
      {"12,6", {2, 8, 20}, 0, 2, {kLocked, kSecond, kLocked, kLocked, kLocked, kLocked, kNone, kNone, kNone, kNone, kNone, kNone}},
      {"5,6", {2}, 0, 0, {kLocked, kSecond, kLocked, kLocked, kLocked, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
      // A flag beyond the total shows nowhere.
      {"3,2", {20}, 1, 2, {kLocked, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
  };
  const std::vector<uint8_t> systex2 = DrawSampleSystemPicture(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " page " + std::to_string(c.page));
    GalleryGameSetup setup;
    setup.memories = std::string(c.layout) + "\n";
    Start(setup);
    for (int n : c.memories) adv().GalleryRecord().SetMemory(n - 1);
    Enter(kModeMemories);
    ASSERT_EQ(adv().Mode(), kModeMemories);
    if (c.page > 0) ClickAt(608 + 32 * c.page + 10, 522);
    EXPECT_EQ(adv().MemoriesGallery().Page(), c.page);
    PointAt(400, 40);
    const std::vector<uint32_t> p = Shot();
    for (int k = 0; k < 12; ++k) {
      const std::string what = "cell " + std::to_string(k);
      const int x = CellX(k), y = CellY(k);
      if (c.cells[k] == kNone) {
        ExpectNear(p, x + 163, y + 60, Texel(background, x + 163, y + 60), 0, what + ", no shadow");
        ExpectNear(p, x + 30, y + 30, Texel(background, x + 30, y + 30), 0, what + ", no picture");
        continue;
      }
      ExpectNear(p, x + 163, y + 60, kShadow, 0, what + ", shadow");
      const uint32_t inside = c.cells[k] == kLocked ? Texel(placeholder, 30, 30)
                              : c.cells[k] == kSecond ? Texel(second, 30, 30)
                                                      : kShadow;
      ExpectNear(p, x + 30, y + 30, inside, 0, what);
    }
    // Probed above the back button, which covers the lower part of the
    // fifth tab's place.
    for (int tab = 0; tab < 5; ++tab) {
      const int x = 608 + 32 * tab + 20, y = 520;
      if (tab < c.tabs) {
        uint32_t tint = tab == c.page ? 0xCCFF99 : 0xFFFFFF;
        if (tab == adv().MemoriesGallery().HoveredTab()) tint = 0xFF6060;
        ExpectNear(p, x, y, Tinted(Texel(systex2, 256, 212, 32 * tab + 8), tint), 2, "tab " + std::to_string(tab));
      } else {
        ExpectNear(p, x, y, Texel(background, x, y), 0, "no tab " + std::to_string(tab));
      }
    }
    if (c.page == 1 && c.tabs == 2 && c.memories.size() == 3) SaveShot("gallery-memories.png");
  }
}

// A memory replays as a new story, also by a decide key right after entry
// (memory 1 is chosen then), but only once unlocked; its end brings the
// gallery back on its first page with the tab of the earlier visit still
// coloured as hovered.
TEST_F(MemoriesGalleryTest, AnUnlockedMemoryReplaysAsANewStoryAndComesBack) {
  GalleryGameSetup setup;
  setup.memories = "12,6\n";
  Start(setup);
  Enter(kModeMemories);
  PointAt(640 + 10, 522);
  EXPECT_EQ(adv().MemoriesGallery().HoveredTab(), 1);
  PointAt(400, 40);
  Tap(kDikReturn);
  EXPECT_EQ(adv().MemoriesGallery().Page(), 1) << "the key acts on the tab last under the pointer";
  Tap(kDikEscape);
  ASSERT_EQ(adv().Mode(), kModeTitle);
  Frames(2);

  Enter(kModeMemories);
  EXPECT_EQ(adv().MemoriesGallery().Page(), 0);
  EXPECT_EQ(adv().MemoriesGallery().Selection(), 1);
  EXPECT_EQ(adv().MemoriesGallery().HoveredTab(), 1) << "kept from the last visit";
  Tap(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeMemories) << "memory 1 is locked";

  adv().GalleryRecord().SetMemory(0);
  OpenCharacterPictures();
  ASSERT_TRUE(adv().Links().LoadChrPicture(1, 0, "CHR\\old.png"));
  StoryDriver(adv()).Command("@chr_show A");
  adv().Story().History().SetRollbackEnabled(false);
  input().SetKey(kDikReturn, true);
  Frame();
  input().SetKey(kDikReturn, false);
  ASSERT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\OMOIDE\\01.scp");
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeMemories);
  EXPECT_TRUE(adv().LayerPictures().ChrNameCache(2).empty()) << "the full reset of a new story";
  EXPECT_EQ(adv().Story().Chr().Visible(0), 0);
  EXPECT_EQ(adv().Story().History().RollbackEnabled(), 1) << "a replay begins with its pages restorable";
  EXPECT_TRUE(adv().MessageWindow().HiddenByScript());
  EXPECT_EQ(adv().SystemMenu().Layout(), 0) << "options and the title only";

  for (int i = 0; i < 20 && adv().Mode() == kModeStory; ++i) Frame();
  EXPECT_EQ(adv().Mode(), kModeMemories);
  EXPECT_EQ(adv().LayerPictures().BgCache(adv().Story().Bg().Channel()), "BG\\c1.png") << "the script ran";
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 20);
  EXPECT_EQ(adv().MemoriesGallery().Page(), 0);
  EXPECT_EQ(adv().MemoriesGallery().Selection(), 1);
  EXPECT_EQ(adv().MemoriesGallery().HoveredTab(), 1);

  // The pointer replays the memory under it; the scene of memory 2.
  adv().GalleryRecord().SetMemory(1);
  ClickAt(CellX(1) + 40, CellY(1) + 40);
  EXPECT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\OMOIDE\\02.scp");
}

TEST_F(MemoriesGalleryTest, WithoutAConfigurationOnlyTheBackgroundAndTheBackButtonShow) {
  GalleryGameSetup setup;
  setup.memories = "";
  Start(setup);
  Enter(kModeMemories);
  Frame();
  const SampleGalleryPicture background = DrawSampleGalleryPicture("CONFIG\\OMOIDEMODE.png");
  const std::vector<uint32_t> p = Shot();
  for (auto [x, y] : {std::pair{CellX(0) + 30, CellY(0) + 30}, std::pair{608 + 20, 532}})
    ExpectNear(p, x, y, Texel(background, x, y), 0, "background");
  const std::vector<uint8_t> interface = DrawSampleSystemPicture(3);
  ExpectNear(p, 728 + 32, 528 + 40, Texel(interface, 256, 192 + 32, 64 + 40), 2, "back button");
  Tap(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeMemories);
  ClickAt(740, 540);
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png");
}

}  // namespace
