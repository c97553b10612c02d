// The script's sound and movie commands run through the interpreter
// against recording players: what they ask of the players, the flags they
// keep, what the scene record and data.dat hold afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/adv.h"
#include "interpreter_fixture.h"
#include "movie/movie_opener.h"
#include "movie/movie_player.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "sound/script_sound.h"
#include "temp_dir.h"

namespace {

// Effect channels and the music as a list of calls. Paths in `files`
// load and open; loading takes disk_ms on the clock.
class RecordingSound : public IScriptSoundPlayers {
 public:
  // The clock is borrowed, not owned, and has to outlive the recorder. The tests assign a fresh
  // RecordingSound over the old one to reset it, so all state belongs in members that assignment
  // replaces.
  explicit RecordingSound(CFixedStepClock* clock) : clock_(clock) {}

  bool EffectIsPlaying(int channel) override { return playing_[channel]; }
  void EffectStop(int channel) override {
    Call("se", channel, "stop");
    playing_[channel] = false;
  }
  bool EffectLoad(int channel, const std::string& path) override {
    Call("se", channel, "load " + path);
    clock_->Advance(disk_ms);
    if (files.count(path) == 0) return false;
    loaded_[channel] = path;
    return true;
  }
  bool EffectPlay(int channel, bool loop) override {
    Call("se", channel, loop ? "play looped" : "play once");
    if (loaded_[channel].empty()) return false;
    playing_[channel] = true;
    return true;
  }
  void EffectSetLevel(int channel, int level) override { Call("se", channel, "level " + std::to_string(level)); }
  void EffectFadeOut(int channel, int speed) override { Call("se", channel, "fade " + std::to_string(speed)); }
  std::string EffectFileName(int channel) override { return loaded_[channel]; }
  void EffectUnload(int channel) override {
    playing_[channel] = false;
    loaded_[channel].clear();
  }

  void MusicStop() override { Call("bgm", -1, "stop"); }
  // Success is 0 here and failure is -1, unlike the bool of the effect calls.
  int MusicOpen(const std::string& path) override {
    Call("bgm", -1, "open " + path);
    clock_->Advance(disk_ms);
    return files.count(path) != 0 ? 0 : -1;
  }
  // Succeeds even after a MusicOpen that failed, so nothing in this player hides a play request
  // that follows a bad open.
  bool MusicPlay(bool loop) override {
    Call("bgm", -1, loop ? "play looped" : "play once");
    return true;
  }
  void MusicFadeOut(int speed) override { Call("bgm", -1, "fade " + std::to_string(speed)); }

  // An effect already loaded (and playing) before the script runs.
  void Preload(int channel, const std::string& path, bool playing) {
    // Written past Call on purpose: the preparation must not show up in the list the test
    // compares.
    loaded_[channel] = path;
    playing_[channel] = playing;
  }

  std::vector<std::string> calls;
  std::set<std::string> files;
  uint32_t disk_ms = 0;

 private:
  // A negative channel leaves the number out: channel 2 gives "se2 stop", the music's -1 gives
  // "bgm stop".
  void Call(const char* player, int channel, const std::string& what) {
    calls.push_back(std::string(player) + (channel >= 0 ? std::to_string(channel) : "") + " " + what);
  }

  CFixedStepClock* clock_;
  std::map<int, std::string> loaded_;
  std::map<int, bool> playing_;
};

// Movies open when their path is in `files`; every call is kept.
class RecordingMovieOpener : public IMovieOpener {
 public:
  // The percentage is cut to a whole number for the text. The device is ignored, so no real movie
  // or graphics are needed.
  MovieResult Open(CMoviePlayer* player, CGfxDevice*, const std::string& path, float percent) override {
    opened.push_back(path + " at " + std::to_string(static_cast<int>(percent)));
    players.push_back(player);
    return files.count(path) != 0 ? MovieResult::kOk : MovieResult::kFailed;
  }
  std::vector<std::string> opened;
  // Not owned, and an entry may outlive its player once a later load replaces it. Compare these
  // pointers, never follow them.
  std::vector<CMoviePlayer*> players;
  std::set<std::string> files;
};

using Lines = std::vector<std::string>;

// The interpreter's game object with its sound and movies on the recording
// players and a clock that moves only when the players take time.
class SoundCommandsTest : public InterpreterTest {
 protected:
  SoundCommandsTest() : clock_(16, 5000), sound_(&clock_) {
    NewGame(&clock_);
    adv().script_sound = &sound_;
    adv().MovieFrame().SetOpener(&movies_);
  }

  // One call of the interpreter: the messages it logged.
  Lines Step() { return Messages(Run()); }

  static std::string ArgumentError(int line, const std::string& command, const std::string& argument) {
    return "(SCP\\t.scp.SCP)" + std::to_string(line) + SJIS("行目 : error : '") + command + " " + argument +
           SJIS("' :　コマンド引数に問題があります。");
  }

  CFixedStepClock clock_;
  RecordingSound sound_;
  RecordingMovieOpener movies_;
};

TEST_F(SoundCommandsTest, EffectCommandsDriveTheirChannelAndKeepItsFlags) {
  struct Case {
    const char* name;
    const char* command;  // the first line; "X" follows on the next line
    int preload;          // 0 nothing, 1 loaded, 2 loaded and playing (channel 2)
    uint8_t skip_mode;
    uint8_t skip_key;
    Lines calls;
    Lines log;  // without the line of "X" when it runs in the same call
    bool continues;
    uint8_t playing;  // the flags of channel 2 afterwards (both 1 before)
    uint8_t looping;
  };
  const Case cases[] = {
      {"load", "@se_load 2,chime.wav", 0, 0, 0, {"se2 load SOUND\\SE\\chime.wav"},
       {"SE loaded.. [chime.wav](DISK 12ms)"}, false, 1, 1},
      {"load stops the channel first", "@se_load 2,chime.wav", 2, 0, 0,
       {"se2 stop", "se2 load SOUND\\SE\\chime.wav"}, {"SE loaded.. [chime.wav](DISK 12ms)"}, false, 1, 1},
      {"load of a missing file", "@se_load 2,gone.wav", 0, 0, 0, {"se2 load SOUND\\SE\\gone.wav"},
       {"@se_load failed. gone.wav"}, false, 1, 1},
      {"load without a comma takes the token as both", "@se_load 2", 0, 0, 0, {"se2 load SOUND\\SE\\2"},
       {"@se_load failed. 2"}, false, 1, 1},
      {"play", "@se_play 2", 1, 0, 0, {"se2 play once"}, {"@se_play 2"}, true, 1, 0},
      {"play restarts a playing channel", "@se_play 2", 2, 0, 0, {"se2 stop", "se2 play once"}, {"@se_play 2"},
       true, 1, 0},
      {"loop", "@se_loop 2", 1, 0, 0, {"se2 play looped"}, {"@se_loop 2"}, true, 1, 1},
      {"loop with nothing loaded still counts as playing", "@se_loop 2", 0, 0, 0, {"se2 play looped"},
       {"@se_loop failed. 2"}, true, 1, 1},
      {"play with nothing loaded", "@se_play 2", 0, 0, 0, {"se2 play once"}, {"@se_play failed. 2"}, true, 1, 0},
      {"stop", "@se_stop 2", 2, 0, 0, {"se2 stop"}, {"@se_stop 2"}, true, 0, 0},
      {"volume", "@se_volume 2,40", 2, 0, 0, {"se2 level 40"}, {}, true, 1, 1},
      {"fade", "@se_fade_out 2,1", 2, 0, 0, {"se2 fade 1"}, {}, true, 0, 0},
      {"fade with the skip key held", "@se_fade_out 2,1", 2, 0, 1, {"se2 stop"}, {}, true, 0, 0},
      {"fade in skip mode", "@se_fade_out 2,2", 2, 1, 0, {"se2 stop"}, {}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Channel 2's flags as a loop leaves them.
    Load("@se_loop 2\n");
    Step();
    sound_ = RecordingSound(&clock_);
    sound_.files = {"SOUND\\SE\\chime.wav"};
    sound_.disk_ms = 12;
    if (c.preload > 0) sound_.Preload(2, "SOUND\\SE\\chime.wav", c.preload == 2);
    adv().Story().State().SetSkipMode(c.skip_mode);
    adv().Story().State().SetSkipKey(c.skip_key);
    Load(std::string(c.command) + "\nX\n");

    Lines log = c.log;
    if (c.continues) log.push_back(NoCommand("X"));
    EXPECT_EQ(Step(), log);
    EXPECT_EQ(sound_.calls, c.calls);
    EXPECT_EQ(adv().Story().Sound().EffectPlaying(2), c.playing);
    EXPECT_EQ(adv().Story().Sound().EffectLooping(2), c.looping);
    for (int other : {0, 1, 3, 7})
      EXPECT_EQ(adv().Story().Sound().EffectPlaying(other) + adv().Story().Sound().EffectLooping(other), 0) << other;
  }
}

TEST_F(SoundCommandsTest, BadChannelsAndNamesTooLongForTheRecordChangeNothing) {
  struct Case {
    std::string command;
    std::string argument;
    bool returns;
  };
  // "SOUND\SE\" and 54 bytes fill the record's 63; the music and movie
  // names have 63 and 77.
  const std::string effect_fits(54, 'e');
  const Case cases[] = {
      {"@se_load", "8,chime.wav", true},
      {"@se_load", "-1,chime.wav", true},
      {"@se_play", "8", false},
      {"@se_loop", "15", false},
      {"@se_stop", "16", false},
      {"@se_volume", "99,50", false},
      {"@se_fade_out", "8,0", false},
      {"@se_load", "2," + effect_fits + "e", true},
      {"@bgm_play", std::string(64, 'b'), true},
      {"@movie_load", std::string(78, 'm'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.argument);
    sound_ = RecordingSound(&clock_);
    adv().GalleryRecord().Clear();
    std::remove("data.dat");
    // After a good command on line 1 (line stamps come with line ends).
    Load("@se_volume 0,100\n" + c.command + " " + c.argument + "\nX\n");
    Lines log = {ArgumentError(2, c.command, c.argument)};
    if (!c.returns) log.push_back(NoCommand("X"));
    EXPECT_EQ(Step(), log);
    EXPECT_EQ(sound_.calls, Lines{"se0 level 100"}) << "no other player is touched";
    EXPECT_EQ(movies_.opened, Lines{});
    EXPECT_EQ(adv().Story().Sound().MusicPlaying() + adv().Story().Sound().MusicName().size(), 0u);
    EXPECT_EQ(RecordText(adv().Story().History().Live().movie_name), "");
    EXPECT_EQ(ReadFileBytes(dir() / "data.dat"), "") << "data.dat is not written";
  }

  // The last channel and the longest names still count.
  sound_ = RecordingSound(&clock_);
  Load("@se_loop 7\n@se_load 2," + effect_fits + "\n@bgm_play " + std::string(63, 'b') + "\n@movie_load " +
       std::string(77, 'm') + "\n");
  for (int call = 0; call < 4; ++call) Step();
  EXPECT_EQ(sound_.calls, (Lines{"se7 play looped", "se2 load SOUND\\SE\\" + effect_fits, "bgm stop",
                                 "bgm open SOUND\\BGM\\" + std::string(63, 'b'), "bgm play looped"}));
  EXPECT_EQ(adv().Story().Sound().EffectLooping(7), 1);
  EXPECT_EQ(RecordText(adv().Story().History().Live().movie_name), std::string(77, 'm'));
}

TEST_F(SoundCommandsTest, MusicPlaysLoopedAndStopsAtTheSpeedOrAtOnceWhenSkipping) {
  sound_.files = {"SOUND\\BGM\\sub\\night.ogg"};
  sound_.disk_ms = 7;
  Load("@bgm_play sub\\night.ogg\nX\n");
  EXPECT_EQ(Step(), Lines{"BGM loaded.. [sub\\night.ogg](DISK 7ms)"}) << "the interpreter returns";
  EXPECT_EQ(sound_.calls, (Lines{"bgm stop", "bgm open SOUND\\BGM\\sub\\night.ogg", "bgm play looped"}));
  EXPECT_EQ(adv().Story().Sound().MusicPlaying(), 1);
  EXPECT_EQ(adv().Story().Sound().MusicLooping(), 1);
  EXPECT_EQ(adv().Story().Sound().MusicName(), "sub\\night.ogg");

  // A file that does not open: nothing plays, the flags are set all the
  // same.
  Load("@bgm_stop 0\n");
  Step();
  sound_.calls.clear();
  Load("@bgm_play gone.ogg\n");
  EXPECT_EQ(Step(), Lines{"BGM loaded.. [gone.ogg](DISK 7ms)"});
  EXPECT_EQ(sound_.calls, (Lines{"bgm stop", "bgm open SOUND\\BGM\\gone.ogg", "bgm play looped"}));
  EXPECT_EQ(adv().Story().Sound().MusicPlaying(), 1);

  struct Stop {
    const char* argument;
    uint8_t skip_mode;
    uint8_t skip_key;
    Lines calls;
  };
  const Stop stops[] = {
      {"0", 0, 0, {"bgm stop"}},   {"1", 0, 0, {"bgm fade 0"}}, {"2", 0, 0, {"bgm fade 1"}},
      {"3", 0, 0, {"bgm fade 2"}}, {"4", 0, 0, {}},             {"-1", 0, 0, {}},
      {"2", 0, 1, {"bgm stop"}},   {"3", 1, 0, {"bgm stop"}},   {"4", 1, 0, {"bgm stop"}},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(std::string(s.argument) + (s.skip_mode ? " in skip mode" : "") + (s.skip_key ? " with Ctrl" : ""));
    // The flags as @bgm_play leaves them.
    adv().Story().State().SetSkipMode(false);
    adv().Story().State().SetSkipKey(false);
    Load("@bgm_play gone.ogg\n");
    Step();
    sound_.calls.clear();
    adv().Story().State().SetSkipMode(s.skip_mode);
    adv().Story().State().SetSkipKey(s.skip_key);
    Load(std::string("@bgm_stop ") + s.argument + "\nX\n");
    EXPECT_EQ(Step(), Lines{NoCommand("X")}) << "the interpreter continues";
    EXPECT_EQ(sound_.calls, s.calls);
    EXPECT_EQ(adv().Story().Sound().MusicPlaying(), 0) << "the flags clear whatever was stopped";
    EXPECT_EQ(adv().Story().Sound().MusicLooping(), 0);
  }
}

TEST_F(SoundCommandsTest, TheRecordTakesTheSoundStateAtItsOffsets) {
  sound_.files = {"SOUND\\SE\\chime.wav", "SOUND\\SE\\rain.wav", "SOUND\\BGM\\sub\\night.ogg"};
  Load(
      "@se_load 3,rain.wav\n"
      "@se_loop 3\n"
      "@se_load 5,chime.wav\n"
      "@se_load 0,chime.wav\n"
      "@se_play 0\n"
      "@bgm_play sub\\night.ogg\n");
  for (int call = 0; call < 6; ++call) Step();
  adv().Seams().SnapshotScene();
  uint8_t bytes[kSaveRecordSize];
  adv().Story().History().Live().Serialize(bytes);
  auto text = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(bytes + offset)); };

  EXPECT_EQ(text(0x0A2D + 3 * 64), "SOUND\\SE\\rain.wav");
  EXPECT_EQ(text(0x0A2D + 5 * 64), "SOUND\\SE\\chime.wav") << "loaded, never played";
  EXPECT_EQ(text(0x0A2D + 0 * 64), "SOUND\\SE\\chime.wav");
  EXPECT_EQ(text(0x0A2D + 1 * 64), "");
  const uint8_t playing[8] = {1, 0, 0, 1, 0, 0, 0, 0};
  const uint8_t looping[8] = {0, 0, 0, 1, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(bytes[0x0C2D + i], playing[i]) << "playing " << i;
    EXPECT_EQ(bytes[0x0C35 + i], looping[i]) << "looping " << i;
  }
  // The music as the script named it: the player would report only
  // "night.ogg", which a restore would look for in SOUND\BGM\ itself.
  EXPECT_EQ(text(0x0C60), "sub\\night.ogg");
  EXPECT_EQ(bytes[0x0CA0], 1);
  EXPECT_EQ(bytes[0x0CA1], 1);

  // Stopped by the script, the sounds no longer count; the names stay.
  Load("@se_fade_out 3,0\n@bgm_stop 4\n");
  Step();
  adv().Seams().SnapshotScene();
  adv().Story().History().Live().Serialize(bytes);
  EXPECT_EQ(bytes[0x0C2D + 3], 0);
  EXPECT_EQ(bytes[0x0C35 + 3], 0);
  EXPECT_EQ(bytes[0x0CA0], 0);
  EXPECT_EQ(bytes[0x0CA1], 0);
  EXPECT_EQ(text(0x0C60), "sub\\night.ogg");
}

TEST_F(SoundCommandsTest, MovieLoadUnlocksTheGalleryMoviesAndWritesDataDat) {
  struct Case {
    const char* file;
    int flag;  // -1: none
  };
  const Case cases[] = {
      {"f1add.mpg", 0}, {"f3add.mpg", 2}, {"f9add.mpg", 8},
      {"F3ADD.mpg", -1},  // the names are compared exactly
      {"f3add", -1},      {"f10add.mpg", -1}, {"intro.mpg", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    adv().GalleryRecord().Clear();
    std::remove("data.dat");
    // None of them is in MOVIE\: nothing is opened, the flags and data.dat
    // are written all the same.
    Load(std::string("@movie_load ") + c.file + "\nX\n");
    const Lines log = Step();
    if (c.flag >= 0) {
      EXPECT_EQ(log, Lines{std::string(c.file) + "[" + std::to_string(c.flag) + SJIS("] のムービーをオープンしました。")});
    } else {
      EXPECT_EQ(log, Lines{}) << "the interpreter returns";
    }
    const std::string data = ReadFileBytes(dir() / "data.dat");
    ASSERT_EQ(data.size(), kGalleryUnlockSize);
    for (int i = 0; i < kMovieFlagCount; ++i) {
      EXPECT_EQ(static_cast<int>(data[286 + i]), i == c.flag ? 1 : 0) << "movie flag " << i;
      EXPECT_EQ(adv().GalleryRecord().Flags().movies[i], i == c.flag ? 1 : 0) << "movie flag " << i;
    }
    EXPECT_EQ(movies_.opened, Lines{});
    EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
    EXPECT_EQ(RecordText(adv().Story().History().Live().movie_name), c.file) << "the record names it, found or not";
  }
}

TEST_F(SoundCommandsTest, MovieLoadPlayAndStopKeepOnePlayer) {
  dir().Write("MOVIE/a.mpg", "a");
  dir().Write("MOVIE/b.mpg", "b");
  dir().Write("MOVIE/bad.mpg", "bad");
  movies_.files = {"MOVIE\\a.mpg", "MOVIE\\b.mpg"};
  adv().Settings().Record().movie_level = 3;

  Load(
      "@movie_play\n"      // nothing loaded: nothing happens
      "@movie_load a.mpg\n"
      "@movie_load b.mpg\n"  // the second one replaces the first
      "@movie_stop\n"        // loaded, not played: it stays
      "@movie_load gone.mpg\n"  // not there: the loaded one stays
      "@movie_play\n"
      "@movie_stop\n"
      "@movie_load b.mpg\n"
      "@movie_load bad.mpg\n"  // there but it does not open: none is left
      "@movie_play\n");

  Step();
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr);

  Step();
  Step();
  EXPECT_EQ(movies_.opened, (Lines{"MOVIE\\a.mpg at 50", "MOVIE\\b.mpg at 50"})) << "at the movie level's percentage";
  ASSERT_NE(adv().MovieFrame().Player(), nullptr);
  EXPECT_EQ(adv().MovieFrame().Player(), movies_.players.back()) << "one player, the second one";
  EXPECT_EQ(RecordText(adv().Story().History().Live().movie_name), "b.mpg");

  const CMoviePlayer* loaded = adv().MovieFrame().Player();
  Step();
  EXPECT_EQ(adv().MovieFrame().Player(), loaded);
  EXPECT_FALSE(adv().MovieFrame().Playing());

  Step();
  EXPECT_EQ(movies_.opened.size(), 2u) << "a missing file is not opened";
  EXPECT_EQ(adv().MovieFrame().Player(), loaded);
  EXPECT_EQ(RecordText(adv().Story().History().Live().movie_name), "gone.mpg");

  // A movie before has finished: here the opening, which is missing and
  // counts as finished at once; the loaded player stays.
  adv().MovieFrame().OpenOpening();
  ASSERT_TRUE(adv().MovieFrame().Finished());
  ASSERT_EQ(adv().MovieFrame().Player(), loaded);
  Step();
  EXPECT_TRUE(adv().MovieFrame().Playing());
  EXPECT_FALSE(adv().MovieFrame().Finished());
  EXPECT_EQ(adv().MovieFrame().Player(), loaded);

  Step();
  EXPECT_FALSE(adv().MovieFrame().Playing());
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr) << "a playing movie is stopped";

  Step();
  Step();
  EXPECT_EQ(movies_.opened.back(), "MOVIE\\bad.mpg at 50");
  EXPECT_EQ(adv().MovieFrame().Player(), nullptr);
  Step();
  EXPECT_FALSE(adv().MovieFrame().Playing()) << "without a player nothing plays";
}

}  // namespace
