// The CG gallery on the in-process host: entering from the title, what a
// page shows (thumbnails, placeholders, shadows, tabs, the back button),
// the unlocked counts, the pages, the pointer and keys, replaying a
// thumbnail's script and coming back, and the ways out. A page is left in
// build/gallery-cg.png for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sjis_literal.h"
#include "screens/gallery_fixture.h"

namespace {

constexpr int kCellX[4] = {53, 230, 407, 584};
constexpr int kCellY[3] = {144, 279, 414};
int CellX(int k) { return kCellX[k % 4]; }
int CellY(int k) { return kCellY[k / 4]; }
constexpr uint32_t kShadow = 0x944FEF;
constexpr uint32_t kFrameColour = 0xFFB060;

// A CG list of n thumbnails of one picture each.
std::string CgList(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "p" + std::to_string(i) + "\n";
  return text;
}

class CgGalleryTest : public GalleryTest {
 protected:
  // Pixels of the crawling selection frame around cell k.
  static int FramePixels(const std::vector<uint32_t>& p, int k) {
    int n = 0;
    for (int x = CellX(k) - 3; x <= CellX(k) + 163; ++x)
      for (int y = CellY(k) - 3; y <= CellY(k) + 1; ++y) n += ColourDistance(At(p, x, y), kFrameColour) < 24 ? 1 : 0;
    return n;
  }
  void Leave() {
    Tap(kDikEscape);
    Frames(2);
  }
};

TEST_F(CgGalleryTest, TheTitleMenuLeadsToTheCgMemoriesAndSoundGalleries) {
  Start();
  struct Case {
    int item;
    int32_t mode;
  } cases[] = {{2, kModeCgGallery}, {3, kModeMemories}, {4, kModeSoundGallery}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    adv().Story().Interpreter().SetGalleryReturnMode(kModeStory);
    ClickAt(100, 224 + 36 * c.item + 10);
    EXPECT_EQ(adv().Mode(), c.mode);
    EXPECT_EQ(adv().Title().State(), 20) << "coming back starts at the title music";
    EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle);
    Tap(kDikEscape);
    EXPECT_EQ(adv().Mode(), kModeTitle);
    Frames(2);
    EXPECT_EQ(adv().Title().State(), 21);
  }
}

// Each cell shows its thumbnail once its first picture is unlocked, the
// placeholder until then, always over its shadow and with the count of its
// unlocked pictures; cells past the list show the background.
TEST_F(CgGalleryTest, CellsShowThumbnailsOrThePlaceholderOverTheirShadowsWithCounts) {
  Start();
  const SampleGalleryPicture background = DrawSampleGalleryPicture("CONFIG\\CGMODE.png");
  const SampleGalleryPicture placeholder = DrawSampleGalleryPicture("CONFIG\\no_release.png");
  std::vector<SampleGalleryPicture> thumbs;
  for (int n = 1; n <= 3; ++n) thumbs.push_back(DrawSampleGalleryPicture("THUMB\\CGMODE\\0" + std::to_string(n) + ".png"));

  // The list: a1,a2,a3 / b1 / c1, flags 0..4.
  struct Case {
    std::set<int> flags;
    bool unlocked[3];
    int counts[3];
  } cases[] = {
      {{}, {false, false, false}, {0, 0, 0}},
      {{0}, {true, false, false}, {1, 0, 0}},
      // The first picture decides: two of three unlocked still show the
      // placeholder.
      {{1, 2, 4}, {false, false, true}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags.size());
    adv().GalleryRecord().Clear();
    for (int f : c.flags) adv().GalleryRecord().SetCgFlag(f);
    Enter(kModeCgGallery);
    ASSERT_EQ(adv().Mode(), kModeCgGallery);
    Frame();
    const std::vector<uint32_t> p = Shot();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(adv().GalleryRecord().ThumbnailCounts(k).unlocked, c.counts[k]) << "thumbnail " << k;
      const SampleGalleryPicture& shown = c.unlocked[k] ? thumbs[static_cast<size_t>(k)] : placeholder;
      for (auto [x, y] : {std::pair{20, 20}, std::pair{150, 100}, std::pair{80, 116}, std::pair{3, 60}})
        ExpectNear(p, CellX(k) + x, CellY(k) + y, Texel(shown, x, y), 0, "cell " + std::to_string(k));
      ExpectNear(p, CellX(k) + 163, CellY(k) + 60, kShadow, 0, "shadow right of cell " + std::to_string(k));
      ExpectNear(p, CellX(k) + 60, CellY(k) + 123, kShadow, 0, "shadow below cell " + std::to_string(k));
    }
    EXPECT_EQ(adv().GalleryRecord().ThumbnailCounts(0).names, 3);
    // Cell 3 is past the list, and so is the place of a second tab.
    for (auto [x, y] : {std::pair{CellX(3) + 20, CellY(3) + 20}, std::pair{CellX(3) + 163, CellY(3) + 60},
                        std::pair{640 + 16, 512 + 16}, std::pair{10, 10}})
      ExpectNear(p, x, y, Texel(background, x, y), 0, "background");
    // One tab, coloured as hovered on entry; the back button at rest.
    const std::vector<uint8_t> systex2 = DrawSampleSystemPicture(1);
    ExpectNear(p, 608 + 20, 512 + 20, Tinted(Texel(systex2, 256, 192 + 20, 20), 0xFF6060), 2, "tab 0");
    const std::vector<uint8_t> interface = DrawSampleSystemPicture(3);
    ExpectNear(p, 728 + 32, 528 + 40, Texel(interface, 256, 192 + 32, 64 + 40), 2, "back button");
    if (c.flags.size() == 3) SaveShot("gallery-cg.png");
    Leave();
  }
}

TEST_F(CgGalleryTest, PagesOfTenFollowTheThumbnailCountAndTheTabs) {
  const SampleGalleryPicture background = DrawSampleGalleryPicture("CONFIG\\CGMODE.png");
  const std::vector<uint8_t> systex2 = DrawSampleSystemPicture(1);
  struct Case {
    int thumbnails;
    int pages;
    int last_page_cells;
  } cases[] = {{0, 1, 0}, {25, 3, 5}, {30, 3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thumbnails);
    GalleryGameSetup setup;
    setup.cg_list = CgList(c.thumbnails);
    Start(setup);
    Enter(kModeCgGallery);
    Frame();
    std::vector<uint32_t> p = Shot();
    // Probed above the back button, which covers the lower part of the
    // fifth tab's place.
    for (int tab = 0; tab < 5; ++tab) {
      const int x = 608 + 32 * tab + 20, y = 512 + 8;
      if (tab < c.pages) {
        const uint32_t tint = tab == 0 ? 0xFF6060 : 0xFFFFFF;
        ExpectNear(p, x, y, Tinted(Texel(systex2, 256, 192 + 20, 32 * tab + 8), tint), 2, "tab " + std::to_string(tab));
      } else {
        ExpectNear(p, x, y, Texel(background, x, y), 0, "no tab " + std::to_string(tab));
      }
    }
    if (c.pages < 3) continue;

    // The last tab opens the last page; moving on to tab 1 colours it as
    // hovered and the page's tab as current.
    ClickAt(608 + 64 + 10, 512 + 10);
    EXPECT_EQ(adv().CgGallery().Page(), 2);
    PointAt(608 + 32 + 10, 512 + 10);
    p = Shot();
    ExpectNear(p, 608 + 20, 532, Tinted(Texel(systex2, 256, 212, 20), 0xFFFFFF), 2, "tab 0");
    ExpectNear(p, 640 + 20, 532, Tinted(Texel(systex2, 256, 212, 52), 0xFF6060), 2, "tab 1, hovered");
    ExpectNear(p, 672 + 20, 532, Tinted(Texel(systex2, 256, 212, 84), 0xCCFF99), 2, "tab 2, the page");
    for (int k = 0; k < 10; ++k) {
      const bool shown = k < c.last_page_cells;
      const int x = CellX(k) + 163, y = CellY(k) + 60;
      if (shown) {
        ExpectNear(p, x, y, kShadow, 0, "shadow of cell " + std::to_string(k));
      } else {
        ExpectNear(p, x, y, Texel(background, x, y), 0, "empty cell " + std::to_string(k));
      }
    }
  }
}

// Locked thumbnails do not react; an unlocked one is chosen by the pointer
// and stays chosen (its frame drawn) until the pointer rests on something
// else, and a decide key then replays it.
TEST_F(CgGalleryTest, ThePointerChoosesUnlockedThumbnailsAndTheKeysActOnTheLastChosen) {
  Start();
  Enter(kModeCgGallery);
  PointAt(CellX(1) + 50, CellY(1) + 50);
  ClickAt(CellX(1) + 50, CellY(1) + 50);
  EXPECT_EQ(adv().CgGallery().Selection(), 0) << "locked";
  EXPECT_EQ(adv().Mode(), kModeCgGallery);
  Tap(kDikReturn);
  EXPECT_EQ(adv().Mode(), kModeCgGallery) << "a decide key before anything was chosen does nothing";

  adv().GalleryRecord().SetCgFlag(3);  // b1: thumbnail 1
  PointAt(CellX(1) + 50, CellY(1) + 50);
  EXPECT_EQ(adv().CgGallery().Selection(), 2);
  EXPECT_EQ(adv().CgGallery().HoverKind(), CGalleryKit::kGalleryHoverItem);
  PointAt(400, 40);
  EXPECT_GT(FramePixels(Shot(), 1), 100) << "the frame stays with the pointer away";
  PointAt(740, 540);
  EXPECT_EQ(adv().CgGallery().HoverKind(), CGalleryKit::kGalleryHoverBack);
  EXPECT_EQ(adv().CgGallery().Selection(), 0);
  EXPECT_EQ(FramePixels(Shot(), 1), 0);

  PointAt(CellX(1) + 50, CellY(1) + 50);
  PointAt(400, 40);
  input().SetKey(kDikReturn, true);
  Frame();
  input().SetKey(kDikReturn, false);
  EXPECT_EQ(adv().Mode(), kModeStory);
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\CG\\02.scp");
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeCgGallery);
  EXPECT_TRUE(sound().SystemSe()[0].IsPlaying()) << "the decide sound";
}

// The replay starts from a blank background with the characters hidden but
// their pictures kept; the end of the script, or #cg_quit, comes back to
// the gallery's first page.
TEST_F(CgGalleryTest, AReplayedScriptComesBackToTheGallery) {
  const std::string eof = SJIS("スクリプトのEOFを検知しました。強制的に復帰します。");
  struct Case {
    int cell;
    int32_t return_mode_after;  // #cg_quit leaves the return mode as it is
    bool eof_line;
  } cases[] = {{0, kModeTitle, true}, {1, kModeCgGallery, false}};
  Start();
  OpenCharacterPictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    adv().GalleryRecord().SetCgFlag(0);
    adv().GalleryRecord().SetCgFlag(3);
    StoryDriver(adv()).Command("@chr_setpos C,3");
    Enter(kModeCgGallery);
    ASSERT_TRUE(adv().Links().LoadChrPicture(0, 0, "CHR\\kept.png"));
    StoryDriver(adv()).Command("@chr_show B");
    ASSERT_TRUE(adv().Links().LoadBgPicture("BG\\old.png", 1));
    adv().Story().State().SetSkipMode(true);
    adv().Story().State().SetAutoMode(true);
    // A black-out left over from a scene replayed before.
    adv().Story().Effects().SetFadeOn(true);
    adv().Story().Effects().SetFadeKind(CScreenEffects::kFadeBlackOut);
    adv().MessageWindow().Box().ShowNameWindow(1);
    input().SetPointer(CellX(c.cell) + 30, CellY(c.cell) + 30);
    input().SetButton(0, true);
    Frame();
    input().SetButton(0, false);
    ASSERT_EQ(adv().Mode(), kModeStory);
    EXPECT_EQ(adv().LayerPictures().ChrNameCache(0), "CHR\\kept.png");
    EXPECT_EQ(adv().Story().Chr().Visible(1), 0);
    EXPECT_EQ(adv().Story().Chr().Position(2), 0) << "set by the gallery's entry";
    EXPECT_TRUE(adv().LayerPictures().BgCache(0).empty() && adv().LayerPictures().BgCache(1).empty());
    EXPECT_FALSE(adv().Story().State().SkipMode());
    EXPECT_FALSE(adv().Story().State().AutoMode());
    EXPECT_FALSE(adv().Story().Effects().FadeOn());
    EXPECT_TRUE(adv().MessageWindow().HiddenByScript());
    EXPECT_EQ(adv().MessageWindow().Box().IsNameWindowShown(), 0);
    EXPECT_EQ(adv().Story().State().Script(), 0);
    EXPECT_EQ(adv().SystemMenu().Layout(), 0) << "options and the title only";

    gLog.Clear();
    for (int i = 0; i < 20 && adv().Mode() == kModeStory; ++i) Frame();
    EXPECT_EQ(adv().Mode(), kModeCgGallery);
    const std::string shown = std::string("BG\\") + (c.cell == 0 ? "a1" : "b1") + ".png";
    EXPECT_EQ(adv().LayerPictures().BgCache(adv().Story().Bg().Channel()), shown) << "the script ran";
    EXPECT_EQ(LogHas(eof), c.eof_line);
    EXPECT_FALSE(LogHas("NEVER")) << "#cg_quit returns at once";
    EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), c.return_mode_after);
    EXPECT_EQ(adv().Title().State(), 20);
    EXPECT_EQ(adv().CgGallery().Page(), 0);
    EXPECT_EQ(adv().CgGallery().Selection(), 0);
    Frame();
    ExpectNear(Shot(), CellX(0) + 163, CellY(0) + 60, kShadow, 0, "the gallery is drawn again");
    adv().Story().Interpreter().SetGalleryReturnMode(kModeTitle);
    Tap(kDikEscape);
    ASSERT_EQ(adv().Mode(), kModeTitle);
    Frames(2);
  }
}

// Every way out goes to the title's music step with the title's pictures;
// a right click leaves even over a thumbnail and a left click of the same
// frame is not acted on.
TEST_F(CgGalleryTest, TheBackButtonRightClickOrEscLeaveForTheTitle) {
  struct Case {
    const char* what;
    int x, y;
    bool left, right;
    uint8_t key;
  } cases[] = {
      {"right and left click over a thumbnail", 100, 200, true, true, 0},
      {"Esc", 400, 40, false, false, kDikEscape},
      {"back button", 740, 540, true, false, 0},
      {"Enter on the back button last under the pointer", 740, 540, false, false, kDikReturn},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    adv().GalleryRecord().SetCgFlag(0);
    Enter(kModeCgGallery);
    PointAt(c.x, c.y);
    if (c.key == kDikReturn) PointAt(400, 40);
    sound().Bgm().Stop();
    input().SetButton(0, c.left);
    input().SetButton(1, c.right);
    if (c.key != 0) input().SetKey(c.key, true);
    Frame();
    input().SetButton(0, false);
    input().SetButton(1, false);
    if (c.key != 0) input().SetKey(c.key, false);
    // The title draws in the same frame, from its music step on.
    EXPECT_EQ(adv().Mode(), kModeTitle);
    EXPECT_EQ(adv().Title().State(), 21);
    EXPECT_TRUE(sound().Bgm().IsPlaying()) << "the title music starts again";
    EXPECT_TRUE(sound().SystemSe()[1].IsPlaying()) << "the cancel sound";
    EXPECT_EQ(adv().LayerPictures().BgCache(0), "SYSTEM\\TITLE\\title.png");
    EXPECT_EQ(adv().Story().Bg().Channel(), 0);
    EXPECT_EQ(adv().Kit().FadeQuad().GetAlpha(0), 255);
  }
}

// Pictures that cannot be read: a missing placeholder leaves locked cells
// empty over their shadows, a missing background leaves the screen black,
// and a missing thumbnail shows nothing in its unlocked cell.
TEST_F(CgGalleryTest, MissingPicturesLeaveTheirPlacesEmpty) {
  GalleryGameSetup setup;
  setup.placeholder = false;
  setup.backgrounds = false;
  setup.cg_list = "a1\nb1\nc1\nd1\n";  // thumbnail 4 has no picture
  Start(setup);
  adv().GalleryRecord().SetCgFlag(3);
  Enter(kModeCgGallery);
  Frame();
  const std::vector<uint32_t> p = Shot();
  const SampleGalleryPicture third = DrawSampleGalleryPicture("THUMB\\CGMODE\\03.png");
  ExpectNear(p, 10, 10, 0x000000, 0, "background");
  ExpectNear(p, CellX(0) + 30, CellY(0) + 30, kShadow, 0, "locked cell without placeholder");
  ExpectNear(p, CellX(3) + 30, CellY(3) + 30, kShadow, 0, "unlocked cell without thumbnail");
  EXPECT_EQ(adv().CgGallery().ThumbTile(4, 0, 0).GetTexture(), nullptr);
  // The pictures that were read keep their tiles in sequence.
  adv().GalleryRecord().SetCgFlag(2);
  Frame();
  ExpectNear(Shot(), CellX(2) + 30, CellY(2) + 30, Texel(third, 30, 30), 0, "thumbnail 3");
}

// The two galleries make their textures on the first entry and keep them
// for the run; the clean-up releases all of them.
TEST_F(CgGalleryTest, GalleryTexturesAreMadeOnceAndReleasedAtCleanUp) {
  Start();
  struct Held {
    const CDynamicTexture* textures;
    int count;
  };
  Enter(kModeCgGallery);
  Leave();
  Enter(kModeMemories);
  Leave();
  const Held held[] = {
      {adv().CgGallery().ThumbTextures(), CCgGallery::kThumbTextures},
      {adv().CgGallery().BgTextures(), kGalleryBgTextures},
      {adv().MemoriesGallery().ThumbTextures(), CMemoriesGallery::kThumbTextures},
      {adv().MemoriesGallery().BgTextures(), kGalleryBgTextures},
  };
  std::vector<std::shared_ptr<CGfxTexture>> before;
  for (const Held& h : held)
    for (int i = 0; i < h.count; ++i) {
      ASSERT_TRUE(h.textures[i].IsCreated());
      before.push_back(h.textures[i].GetTexture());
    }
  Enter(kModeCgGallery);
  Leave();
  Enter(kModeMemories);
  Leave();
  size_t n = 0;
  for (const Held& h : held)
    for (int i = 0; i < h.count; ++i) EXPECT_EQ(h.textures[i].GetTexture(), before[n++]) << "made anew";

  adv().ReleaseGalleryTextures();
  for (const Held& h : held)
    for (int i = 0; i < h.count; ++i) EXPECT_FALSE(h.textures[i].IsCreated());
}

}  // namespace
