// The carry-over census: what a story hands on to the one after it, found
// from outside as a player finds it. A story sets everything a story can
// set (its variables, speakers, comment, pictures, music, a looping effect,
// a movie, a frame-animation table, the rollback switch off, a wave), then
// the player goes on into another story in each way the game has: a new
// game after the confirm dialog's return to the title or after the
// script's @QUIT_TO_OP, a CG or memories replay, a slot loaded from the
// title or from inside the story, a restore from the rollback screen.
// There the player saves, and the census reads the saved record (the
// 6,640-byte slot file, by byte offset) and looks at the screen.
//
// The tables below hold what the game does today: the value of each record
// field after each way, and how the story after's animation shows (it has
// pictures but no frame table of its own). The tests drive the game by
// keys, clicks and frames on the in-process host only and read only the
// stored files and the back buffer, so they hold whatever the game object
// becomes inside: a change that makes a story afresh shows here as every
// field it drops or keeps that today's game does not. A value marked "kept
// as found" is a carry-over a player would call a fault; it is recorded as
// it is, not endorsed.
//
// The screens of every journey are left in build/carry-census/ for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "screens/gallery_fixture.h"
#include "script/textbox_members.h"

namespace {

// ---- The game ----------------------------------------------------------------

// The new game's script: every other new game plays the story before, the
// others the story after ($SYS[2] lives as long as the program).
constexpr const char* kStartup =
    "if( $SYS[2] == 1 ){\n"
    "@load before\n"
    "}\n"
    "@load after\n";

// The story after, also the body of the CG and memories replays: it sets
// nothing the story before sets, so what its record holds it holds from
// before. It opens with an "}else{" of no if of its own: with a branch
// taken before still on the interpreter's stack it is passed over, else
// $[50] becomes 1. Its animation has pictures but no frame table; its text
// names speaker 5, whom only the story before defines; its cross-fade
// holds it for 300 ms.
constexpr const char* kAfterBody =
    "}else{\n"
    "$[50] = 1\n"
    "}\n"
    "@OMOIDE_FLAG_SET 1\n"
    "@bg_load a1.png\n"
    "@bg_change 300\n"
    "@anime_load 0,cb.png\n"
    "@anime_start\n"
    "@chr_fade_in B,100\n"
    "@textwindow show\n"
    "@text,5\n{\na1\n}\n";
// The new game's story after: the next new game plays the story before.
constexpr const char* kAfterNewGame = "$SYS[2] = 1\n";

// The story before: its first page with the rollback on; its second after
// the rollback off and new values, speakers and comment; then a wave of
// three seconds over everything, and the return to the title.
constexpr const char* kBefore =
    "$SYS[2] = 0\n"
    "$FAV[0] = 11\n"
    "$FAV[1] = 12\n"
    "$FAV[5] = 16\n"
    "$[0] = 21\n"
    "$[50] = 7\n"
    "$[100] = 23\n"
    "@def_text\n{\n5 before 0x0FF0 off\n}\n"
    "@SET_COMMENT before\\story\n"
    "@bg_load b1.png\n"
    "@bg_change 0\n"
    "@chr_load A,ca.png\n"
    "@chr_swap_screen A\n"
    "@chr_setpos A,1\n"
    "@chr_show A\n"
    "@bgm_play one.ogg\n"
    "@se_load 1,rain.wav\n"
    "@se_loop 1\n"
    "@movie_load none.mpg\n"
    "@anime_init\n"
    "@anime_set 0,0,100\n"
    "@anime_set 1,1,100\n"
    "@anime_set 2,-1,0\n"
    "@textwindow show\n"
    "@text,5\n{\ns1\n}\n"
    "@rollback_off\n"
    "$FAV[0] = 31\n"
    "@def_text\n{\n5 later 0x0F0F on\n}\n"
    "@SET_COMMENT later\n"
    "@text,5\n{\ns2\n}\n"
    "@all_raster 10,12,3000,0\n"
    "@QUIT_TO_OP\n";

// Colours of the character pictures (512x600): A's in the story before,
// the animation's in the story after.
constexpr uint32_t kPictureA = 0xC03030;
constexpr uint32_t kPictureB = 0xC0C030;

// ---- Where things are --------------------------------------------------------

constexpr int kTitleX = 160;
int TitleY(int item) { return 240 + 36 * item; }
enum TitleItem { kNewGame = 0, kLoad = 1, kCg = 2, kMemories = 3 };
// Save/load cells: two columns, three rows.
int CellX(int slot) { return slot % 2 == 0 ? 223 : 577; }
int CellY(int slot) { return 204 + 135 * (slot / 2); }
constexpr int kThumbnailX = 133;  // the first thumbnail of a gallery
constexpr int kThumbnailY = 204;
constexpr int kTitleIconX = 688;  // the system menu's return to the title
constexpr int kMenuY = 428;
constexpr int kYesX = 320;  // the yes button of a question
constexpr int kYesY = 348;
constexpr int kRestoreX = 640;  // the rollback screen's restore button
constexpr int kRestoreY = 580;

// Frames, at 16 ms: a new game's fade (500 ms), the story after up to its
// page typed whole at the slowest text speed, a page of two characters
// typed whole, the system menu's slide, a gallery's entry, the wave and the
// return to the title.
constexpr int kNewGameToPage = 120;
constexpr int kReplayToPage = 90;
constexpr int kPageTyped = 60;
constexpr int kMenuSlide = 30;
constexpr int kGalleryEntry = 40;
constexpr int kWaveOut = 200;

// ---- The record --------------------------------------------------------------

// How a field is shown: text (NUL-terminated; several as "k:text" for the
// non-empty ones, "-" when none), little-endian integers joined by ",", the
// places of the non-zero bytes ("-" when none), or a speaker entry as
// name/colour/plate.
enum class Show { kText, kNumbers, kPlaces, kSpeaker };

struct Field {
  const char* name;
  size_t offset;
  int count;
  size_t size;  // of one
  Show show;
};

constexpr size_t kSpeaker5 = 0x0CA8 + 5 * 22;
constexpr size_t kLocals = 0x185C;

constexpr Field kFields[] = {
    {"script", 0x0004, 1, 64, Show::kText},
    {"text position", 0x0044, 1, 4, Show::kNumbers},
    {"character pictures", 0x0048, 6, 64, Show::kText},
    {"shown buffers", 0x01C8, 3, 4, Show::kNumbers},
    {"character alphas", 0x01D4, 6, 4, Show::kNumbers},
    {"character places", 0x01EC, 3, 4, Show::kNumbers},
    {"characters visible", 0x01F8, 3, 1, Show::kNumbers},
    {"animation running", 0x01FB, 1, 1, Show::kNumbers},
    {"character wave", 0x01FC, 1, 1, Show::kNumbers},
    {"backgrounds", 0x01FD, 2, 64, Show::kText},
    {"background channel", 0x02C0, 1, 4, Show::kNumbers},
    {"background wave", 0x02C5, 1, 1, Show::kNumbers},
    {"effect files", 0x0A2D, 8, 64, Show::kText},
    {"effects playing", 0x0C2D, 8, 1, Show::kPlaces},
    {"effects looping", 0x0C35, 8, 1, Show::kPlaces},
    {"music", 0x0C60, 1, 64, Show::kText},
    {"music playing, looping", 0x0CA0, 2, 1, Show::kNumbers},
    {"speaker 5", kSpeaker5, 1, 22, Show::kSpeaker},
    {"name plate shown", 0x17A8, 1, 1, Show::kNumbers},
    {"movie", 0x17AA, 1, 78, Show::kText},
    {"rollback switch", 0x17F8, 1, 1, Show::kNumbers},
    {"comment", 0x17F9, 1, 63, Show::kText},
    {"$FAV", 0x1838, 6, 4, Show::kNumbers},
    {"$[0]", kLocals, 1, 4, Show::kNumbers},
    {"$[50]", kLocals + 4 * 50, 1, 4, Show::kNumbers},
    {"$[100]", kLocals + 4 * 100, 1, 4, Show::kNumbers},
};

// A little-endian integer of 1, 2 or 4 bytes (4: signed).
int32_t NumberAt(const std::string& bytes, size_t at, size_t size) {
  uint32_t v = 0;
  for (size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// A NUL-terminated text field; a line break shows as "\n".
std::string TextAt(const std::string& bytes, size_t at, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && bytes[at + i] != '\0'; ++i)
    text += bytes[at + i] == '\n' ? "\\n" : bytes.substr(at + i, 1);
  return text;
}

std::string FieldValue(const std::string& record, const Field& f) {
  std::string out;
  auto join = [&out](const std::string& part) { out += (out.empty() ? "" : ",") + part; };
  for (int k = 0; k < f.count; ++k) {
    const size_t at = f.offset + f.size * static_cast<size_t>(k);
    switch (f.show) {
      case Show::kText: {
        const std::string text = TextAt(record, at, f.size);
        if (f.count == 1) {
          out = text;
        } else if (!text.empty()) {
          join(std::to_string(k) + ":" + text);
        }
        break;
      }
      case Show::kNumbers:
        join(std::to_string(NumberAt(record, at, f.size)));
        break;
      case Show::kPlaces:
        if (NumberAt(record, at, f.size) != 0) join(std::to_string(k));
        break;
      case Show::kSpeaker: {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%04x", static_cast<unsigned>(NumberAt(record, at + 18, 2)));
        out = TextAt(record, at, 18) + "/" + colour + "/" + std::to_string(NumberAt(record, at + 20, 1));
        break;
      }
    }
  }
  if (out.empty() && f.count > 1 && f.show != Show::kNumbers) out = "-";
  return out;
}

// ---- The journeys -------------------------------------------------------------

// The ways on from the story before; each ends at the first page of the
// story it leads to.
enum class Way {
  kNewGameAfterDialog,  // during the wave: the system menu's title icon, yes; a new game
  kNewGameAfterQuit,    // the wave ends, @QUIT_TO_OP; a new game
  kCgReplay,            // @QUIT_TO_OP; the CG gallery's first thumbnail
  kMemoriesReplay,      // @QUIT_TO_OP; the first memory
  kLoadFromTitle,       // @QUIT_TO_OP; the title's load item, the fresh page's slot
  kLoadInStory,         // 2 at the second page; the fresh page's slot
  kRollback,            // Page Up at the second page; the first restored
};
constexpr int kWays = 7;

// The slots the journeys save into.
enum Slot { kFreshSlot = 0, kPage1Slot = 1, kPage2Slot = 2, kWaveSlot = 3, kAfterSlot = 4 };

// The animation of the story after, at its picture's place over 16
// frames: shown in every frame (the fresh frame table), in some (the story
// before's table, 100 ms on and 100 ms off) or in none.
enum class Animation { kSteady, kBlinking, kNone };
const char* AnimationName(Animation a) {
  return a == Animation::kSteady ? "steady" : a == Animation::kBlinking ? "blinking" : "not shown";
}
constexpr int kAnimationX = 200;  // inside the animation's picture
constexpr int kAnimationY = 200;
constexpr int kAnimationFrames = 16;

class CarryCensusTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    const std::vector<uint8_t> rain = BuildWavFile(WavLayout{}, PcmBytes16(std::vector<int16_t>(22050, 500)));
    ASSERT_TRUE(game_.Write("SOUND/SE/rain.wav", rain));
    ASSERT_TRUE(OpenPack(game_.Dir() + "/chr.pkd",
                         {{"CHR\\ca.png", Png(512, 600, kPictureA)}, {"CHR\\cb.png", Png(512, 600, kPictureB)}},
                         &gChrPack));
    GalleryGameSetup setup;
    setup.memories = "1,6\n";
    setup.startup = Crlf(kStartup);
    setup.scripts = {{"SCP\\after.scp", Crlf(std::string(kAfterNewGame) + kAfterBody)},
                     {"SCP\\before.scp", Crlf(kBefore)},
                     {"SCP\\CG\\01.scp", Crlf(kAfterBody)},
                     {"SCP\\OMOIDE\\01.scp", Crlf(kAfterBody)}};
    for (const auto& member : SampleTextboxMembers()) setup.scripts.push_back(member);
    WriteGame(setup);
    host_ = std::make_unique<AdvTestHost>(TitleTestHostOptions());
    ASSERT_TRUE(host_->Start());
    input().SetPointer(400, 10);  // over nothing
    Frames(3);
  }
  void TearDown() override {
    GalleryTest::TearDown();
    gChrPack.Open("");
  }

  void ChooseTitleItem(int item) {
    Frames(5);
    ClickAt(kTitleX, TitleY(item));
  }
  // The new game up to the story after's first page.
  void NewGame() {
    ChooseTitleItem(kNewGame);
    Frames(kNewGameToPage);
  }
  // Passes a page once it is typed whole.
  void PassPage() {
    Frames(kPageTyped);
    Tap(kDikReturn);
  }
  // 1 in the story, a click on the slot's cell, Esc back; the slot's file
  // must be there.
  void SaveInto(int slot) {
    Tap(kDik1);
    ClickAt(CellX(slot), CellY(slot));
    Frames(2);
    Tap(kDikEscape);
    ASSERT_TRUE(std::filesystem::exists(SlotFile(slot))) << "slot " << slot << " was not saved";
  }
  // On the load screen: the slot, then its page.
  void LoadFrom(int slot) {
    Frames(5);
    ClickAt(CellX(slot), CellY(slot));
    Frames(kPageTyped);
  }
  // The system menu's title icon, then yes.
  void ReturnByDialog() {
    Tap(kDikBack);
    Frames(kMenuSlide);
    ClickAt(kTitleIconX, kMenuY);
    ClickAt(kYesX, kYesY);
    Frames(5);
  }

  std::string SlotFile(int slot) const { return game_.Dir() + "/SAVE/" + std::to_string(slot) + ".dat"; }
  // The slot's file, or nothing when it is not a record.
  std::string Record(int slot) const {
    std::ifstream in(SlotFile(slot), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() == kSaveRecordSize ? bytes : std::string();
  }

  // The layers: the rows above the name plate.
  std::vector<uint32_t> Layers() {
    std::vector<uint32_t> shot = Shot();
    shot.resize(static_cast<size_t>(396) * kScreenWidth);
    for (uint32_t& pixel : shot) pixel &= 0xFFFFFFu;
    return shot;
  }
  static int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
  }
  // The screen as build/carry-census/TEST-NAME.png.
  void Keep(const std::string& name) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) c = c == '/' ? '-' : c;
    std::filesystem::create_directories(std::string(ADV_BINARY_DIR) + "/carry-census");
    SaveShot("carry-census/" + test + "-" + name + ".png");
  }
  // The animation over the next frames.
  Animation WatchAnimation() {
    int shown = 0;
    for (int i = 0; i < kAnimationFrames; ++i) {
      Frame();
      shown += At(Shot(), kAnimationX, kAnimationY) == kPictureB ? 1 : 0;
    }
    return shown == kAnimationFrames ? Animation::kSteady : shown > 0 ? Animation::kBlinking : Animation::kNone;
  }

  // A fresh new game to its page (saved), the return by the dialog, the
  // story before to its second page (both pages saved).
  void PlayTheStoryBefore() {
    NewGame();
    Keep("fresh-page");
    fresh_animation_ = WatchAnimation();
    SaveInto(kFreshSlot);
    ReturnByDialog();
    fresh_title_ = Shot();
    NewGame();
    Keep("before-page-1");
    page1_layers_ = Layers();
    SaveInto(kPage1Slot);
    PassPage();
    Frames(kPageTyped);
    Keep("before-page-2");
    SaveInto(kPage2Slot);
  }

  // Past the second page into the wave, which is saved.
  void IntoTheWave() {
    PassPage();
    Frames(10);
    Keep("before-wave");
    SaveInto(kWaveSlot);
  }

  // From the second page of the story before on to the page the way leads
  // to; on the ways through the wave, the wave saved first.
  void GoOn(Way way) {
    switch (way) {
      case Way::kRollback:
        Tap(kDikPrior);
        Frames(kMenuSlide);
        ClickAt(kRestoreX, kRestoreY);
        Frames(kPageTyped);
        return;
      case Way::kLoadInStory:
        Tap(kDik2);
        LoadFrom(kFreshSlot);
        return;
      default:
        break;
    }
    IntoTheWave();
    if (way == Way::kNewGameAfterDialog) {
      ReturnByDialog();
      title_after_ = Shot();
      Keep("title-after-dialog-in-wave");
      NewGame();
      return;
    }
    Frames(kWaveOut);
    switch (way) {
      case Way::kNewGameAfterQuit:
        NewGame();
        break;
      case Way::kCgReplay:
      case Way::kMemoriesReplay:
        ChooseTitleItem(way == Way::kCgReplay ? kCg : kMemories);
        Frames(kGalleryEntry);
        ClickAt(kThumbnailX, kThumbnailY);
        Frames(kReplayToPage);
        break;
      case Way::kLoadFromTitle:
        ChooseTitleItem(kLoad);
        LoadFrom(kFreshSlot);
        break;
      default:
        break;
    }
  }

  Animation fresh_animation_ = Animation::kNone;
  std::vector<uint32_t> fresh_title_, page1_layers_, title_after_;
};

// ---- The census ----------------------------------------------------------------

// Each field of the record: at the fresh new game's page, at the story
// before's two pages and in its wave, and at the page each way leads to.
struct CensusRow {
  const char* field;
  const char* before[4];     // fresh page, page 1, page 2, in the wave
  const char* after[kWays];  // by Way: new game after the dialog, new game after @QUIT_TO_OP, CG replay,
                             // memories replay, load from the title, load in the story, rollback restore
};

const CensusRow kCensus[] = {
    {"script", {"SCP\\after.scp", "SCP\\before.scp", "SCP\\before.scp", "SCP\\before.scp"},
     {"SCP\\after.scp", "SCP\\after.scp", "SCP\\CG\\01.scp", "SCP\\OMOIDE\\01.scp", "SCP\\after.scp",
      "SCP\\after.scp", "SCP\\before.scp"}},
    {"text position", {"76", "194", "266", "266"}, {"76", "76", "68", "68", "76", "76", "194"}},
    {"character pictures", {"2:cb.png", "1:ca.png", "1:ca.png", "1:ca.png"},
     {"2:cb.png", "2:cb.png", "2:cb.png", "2:cb.png", "2:cb.png", "2:cb.png", "1:ca.png"}},
    // The CG replay only hides the characters: slot A keeps its shown
    // buffer from before.
    {"shown buffers", {"0,1,0", "1,0,0", "1,0,0", "1,0,0"},
     {"0,1,0", "0,1,0", "1,1,0", "0,1,0", "0,1,0", "0,1,0", "1,0,0"}},
    // A restore brings back the alphas its record holds, not the buffers
    // the story before made clear (its @anime_init): the loaded animation
    // is drawn (below).
    {"character alphas",
     {"255,255,255,255,255,255", "255,255,0,0,0,0", "255,255,0,0,0,0", "255,255,0,0,0,0"},
     {"255,255,255,255,255,255", "255,255,255,255,255,255", "255,255,255,255,255,255", "255,255,255,255,255,255",
      "255,255,255,255,255,255", "255,255,255,255,255,255", "255,255,0,0,0,0"}},
    {"character places", {"0,0,0", "1,0,0", "1,0,0", "1,0,0"},
     {"0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0", "1,0,0"}},
    {"characters visible", {"0,1,1", "1,0,0", "1,0,0", "1,0,0"},
     {"0,1,1", "0,1,1", "0,1,1", "0,1,1", "0,1,1", "0,1,1", "1,0,0"}},
    {"animation running", {"1", "0", "0", "0"}, {"1", "1", "1", "1", "1", "1", "0"}},
    {"character wave", {"0", "0", "0", "1"}, {"0", "0", "0", "0", "0", "0", "0"}},
    {"backgrounds", {"1:a1.png", "1:b1.png", "1:b1.png", "1:b1.png"},
     {"1:a1.png", "1:a1.png", "1:a1.png", "1:a1.png", "1:a1.png", "1:a1.png", "1:b1.png"}},
    {"background channel", {"1", "1", "1", "1"}, {"1", "1", "1", "1", "1", "1", "1"}},
    {"background wave", {"0", "0", "0", "1"}, {"0", "0", "0", "0", "0", "0", "0"}},
    // A load empties the effect channels the record names no file for: the
    // loaded story's records do not name the rain of the story before.
    {"effect files", {"-", "1:SOUND\\SE\\rain.wav", "1:SOUND\\SE\\rain.wav", "1:SOUND\\SE\\rain.wav"},
     {"-", "-", "-", "-", "-", "-", "1:SOUND\\SE\\rain.wav"}},
    {"effects playing", {"-", "1", "1", "1"}, {"-", "-", "-", "-", "-", "-", "1"}},
    {"effects looping", {"-", "1", "1", "1"}, {"-", "-", "-", "-", "-", "-", "1"}},
    {"music", {"", "one.ogg", "one.ogg", "one.ogg"}, {"", "", "", "", "", "", "one.ogg"}},
    {"music playing, looping", {"0,0", "1,1", "1,1", "1,1"}, {"0,0", "0,0", "0,0", "0,0", "0,0", "0,0", "1,1"}},
    // The speakers go on into every new story; a restore brings its
    // record's.
    {"speaker 5", {"/0000/0", "before/0ff0/0", "later/0f0f/1", "later/0f0f/1"},
     {"later/0f0f/1", "later/0f0f/1", "later/0f0f/1", "later/0f0f/1", "/0000/0", "/0000/0", "before/0ff0/0"}},
    // The name plate as the page before the text left it: after a load,
    // the story before's.
    {"name plate shown", {"0", "0", "0", "0"}, {"0", "0", "0", "0", "1", "1", "0"}},
    {"movie", {"", "none.mpg", "none.mpg", "none.mpg"},
     {"none.mpg", "none.mpg", "none.mpg", "none.mpg", "", "", "none.mpg"}},
    // Every new game and replay begins with the rollback on, whatever the
    // story before left. A rollback restore keeps the story's switch, not
    // its entry's.
    {"rollback switch", {"1", "1", "0", "0"}, {"1", "1", "1", "1", "1", "1", "0"}},
    // Every new game and replay begins with no comment, also after
    // @QUIT_TO_OP (the dialog's return clears it as well).
    {"comment", {"", "before\\nstory", "later", "later"},
     {"", "", "", "", "", "", "before\\nstory"}},
    {"$FAV", {"0,0,0,0,0,0", "11,12,0,0,0,16", "31,12,0,0,0,16", "31,12,0,0,0,16"},
     {"31,12,0,0,0,16", "31,12,0,0,0,16", "31,12,0,0,0,16", "31,12,0,0,0,16", "0,0,0,0,0,0", "0,0,0,0,0,0",
      "11,12,0,0,0,16"}},
    {"$[0]", {"0", "21", "21", "21"}, {"21", "21", "21", "21", "0", "0", "21"}},
    // 7 where the story after's "}else{" found the branch the new game's
    // script took for the story before still on the stack, and the local
    // variables went on.
    {"$[50]", {"1", "7", "7", "7"}, {"7", "7", "7", "7", "1", "1", "7"}},
    {"$[100]", {"0", "23", "23", "23"}, {"23", "23", "23", "23", "0", "0", "23"}},
};

const Field& FieldNamed(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return f;
  ADD_FAILURE() << "no field " << name;
  return kFields[0];
}

// What the screen shows after each way: the story after's animation (a
// fresh new game's is steady), and for the rollback the first page's
// layers again.
struct WayCase {
  Way way;
  const char* name;
  Animation animation;
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

const WayCase kWayCases[] = {
    {Way::kNewGameAfterDialog, "NewGameAfterTheDialog", Animation::kBlinking},
    {Way::kNewGameAfterQuit, "NewGameAfterQuitToTitle", Animation::kBlinking},
    {Way::kCgReplay, "CgReplay", Animation::kBlinking},
    {Way::kMemoriesReplay, "MemoriesReplay", Animation::kBlinking},
    // The loaded buffers as their record holds them (see the alphas), run
    // by the frame table of the story before.
    {Way::kLoadFromTitle, "LoadFromTheTitle", Animation::kBlinking},
    {Way::kLoadInStory, "LoadInTheStory", Animation::kBlinking},
    {Way::kRollback, "RollbackRestore", Animation::kNone},
};

// The story before is saved as it was played, and the fresh new game's
// animation is steady: the columns the ways are read against.
TEST_F(CarryCensusTest, TheStoryBeforeIsSavedAsItWasPlayed) {
  PlayTheStoryBefore();
  IntoTheWave();
  EXPECT_EQ(fresh_animation_, Animation::kSteady) << AnimationName(fresh_animation_);
  const int slots[4] = {kFreshSlot, kPage1Slot, kPage2Slot, kWaveSlot};
  const char* columns[4] = {"the fresh page", "page 1", "page 2", "the wave"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(columns[k]);
    const std::string record = Record(slots[k]);
    ASSERT_FALSE(record.empty());
    for (const CensusRow& row : kCensus) {
      EXPECT_EQ(FieldValue(record, FieldNamed(row.field)), row.before[k]) << row.field;
    }
  }
}

class CarryCensusWayTest : public CarryCensusTest, public ::testing::WithParamInterface<WayCase> {};

// After each way on, the page it leads to holds in its record and shows on
// the screen what the census found.
TEST_P(CarryCensusWayTest, TheNextStoryHoldsWhatTheCensusFound) {
  const WayCase& c = GetParam();
  PlayTheStoryBefore();
  GoOn(c.way);
  Keep("after");
  if (c.way == Way::kRollback) {
    EXPECT_EQ(DifferingPixels(Layers(), page1_layers_), 0) << "the first page's layers";
  }
  const Animation animation = WatchAnimation();
  EXPECT_EQ(animation, c.animation) << AnimationName(animation);
  SaveInto(kAfterSlot);
  const std::string record = Record(kAfterSlot);
  ASSERT_FALSE(record.empty());
  for (const CensusRow& row : kCensus) {
    EXPECT_EQ(FieldValue(record, FieldNamed(row.field)), row.after[static_cast<int>(c.way)]) << row.field;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, CarryCensusWayTest, ::testing::ValuesIn(kWayCases),
                         [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

// The confirm dialog's return to the title during a wave ends the wave:
// the title draws its picture straight.
TEST_F(CarryCensusTest, TheReturnToTheTitleDuringAWaveEndsTheWave) {
  PlayTheStoryBefore();
  GoOn(Way::kNewGameAfterDialog);
  ASSERT_EQ(title_after_.size(), fresh_title_.size());
  ASSERT_FALSE(fresh_title_.empty());
  // No row of the picture is shifted sideways against the title after the
  // fresh page's return.
  int shifted = 0;
  for (int y = 0; y < 200; ++y) shifted += At(title_after_, 0, y) != At(fresh_title_, 0, y) ? 1 : 0;
  EXPECT_EQ(shifted, 0) << "rows of the title picture drawn through the wave";
}

}  // namespace
