#include "sound/voice_queue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Records every call the queue makes, one line each.
class CRecordingChannels : public IVoiceChannels {
 public:
  void FadeOut(int channel, int speed) override { Add("fade " + N(channel) + " " + N(speed)); }
  void Stop(int channel) override { Add("stop " + N(channel)); }
  int Open(int channel, const std::string& path) override {
    Add("open " + N(channel) + " " + path);
    // The negative answer is what sends the queue into its failure path; listed paths must match
    // the queue's full path exactly, backslashes included.
    return missing.count(path) != 0 ? -1 : 0;
  }
  void SetVolume(int channel, int percentage) override {
    Add("volume " + N(channel) + " " + N(percentage));
  }
  bool Play(int channel, bool loop) override {
    Add("play " + N(channel) + (loop ? " loop" : " once"));
    return true;
  }
  void Log(int level, const std::string& message) override { Add("log " + N(level) + " " + message); }

  // Hands over the calls made since the last Take and leaves the record empty, so each step is
  // compared with its own calls only.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
  }
  std::set<std::string> missing;

 private:
  static std::string N(int v) { return std::to_string(v); }
  void Add(const std::string& line) { calls_.push_back(line); }
  std::vector<std::string> calls_;
};

using Lines = std::vector<std::string>;

// The calls a voice makes when it starts on channel with the previous
// channel cut off.
Lines Started(int channel, const std::string& name, int percent = 98) {
  const std::string path = "/game\\SOUND\\VOICE\\" + name + ".ogg";
  const std::string c = std::to_string(channel);
  // Channels rotate through 0 to 7, and adding 7 modulo 8 finds the previous one without going
  // negative: channel 0 fades channel 7, channel 1 fades channel 0.
  return {"fade " + std::to_string((channel + 7) % 8) + " 3",
          "stop " + c,
          "open " + c + " " + path,
          "log 0 voice play : " + path,
          "volume " + c + " " + std::to_string(percent),
          "play " + c + " once"};
}

const Lines kResetCalls = {"fade 0 3", "fade 1 3", "fade 2 3", "fade 3 3",
                           "fade 4 3", "fade 5 3", "fade 6 3", "fade 7 3"};

// One step of a story as the game object drives the queue.
struct Step {
  // A pause is a frame that first marks a voice as due; a plain frame plays only if one is already
  // due.
  enum Kind { kText, kFrame, kPause } kind;
  std::string voices;  // kText: the voice list ("-" for a text without one)
  Lines expected;      // calls made by the step (kText: after the reset's)
  bool pending_after;
};

struct Story {
  const char* what;
  VoicePlaySettings settings;
  std::vector<Step> steps;
};

VoicePlaySettings Settings(int on, int level, int skip) {
  VoicePlaySettings s;
  s.voice_on = on;
  s.voice_level = level;
  s.skip_key = skip;
  s.work_dir = "/game";
  return s;
}

TEST(VoiceQueueTest, PlaysOneQueuedVoicePerPartOfTheText) {
  // Levels 8 and 5 give the 98 and 70 percent of the effect table. In ",x,,y," the leading empty
  // field costs no frame, but the one between x and y uses up a call and leaves the channel alone,
  // so y starts on channel 1. After "a,b" entries 2 to 15 are empty: the pause takes entry 2,
  // twelve frames take 3 to 14, and the next frame takes 15 and ends the wait.
  const std::vector<Story> stories = {
      {"one voice per text, rotating channels",
       Settings(1, 8, 0),
       {{Step::kText, "a01", {}, true},
        {Step::kFrame, "", Started(0, "a01"), false},
        {Step::kFrame, "", {}, false},
        {Step::kText, "a02", {}, true},
        {Step::kFrame, "", Started(1, "a02"), false}}},
      {"three voices, two pauses",
       Settings(1, 5, 0),
       {{Step::kText, "v1,v2,v3", {}, true},
        {Step::kFrame, "", Started(0, "v1", 70), false},
        {Step::kPause, "", Started(1, "v2", 70), false},
        {Step::kPause, "", Started(2, "v3", 70), false}}},
      {"empty fields keep their place",
       Settings(1, 8, 0),
       {{Step::kText, ",x,,y,", {}, true},
        {Step::kFrame, "", Started(0, "x"), false},
        {Step::kPause, "", {}, true},  // the empty second field
        {Step::kFrame, "", Started(1, "y"), false}}},
      {"more parts than voices: the walk stops at the end, nothing plays twice",
       Settings(1, 8, 0),
       {{Step::kText, "a,b", {}, true},
        {Step::kFrame, "", Started(0, "a"), false},
        {Step::kPause, "", Started(1, "b"), false},
        {Step::kPause, "", {}, true},
        {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true},
        {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true},
        {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true},
        {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true}, {Step::kFrame, "", {}, true},
        {Step::kFrame, "", {}, false},  // past entry 15: done
        {Step::kPause, "", {}, false}}},
      {"skip key held: voices are cut, none starts, the channel moves on",
       Settings(1, 8, 1),
       {{Step::kText, "a,b", {}, true},
        {Step::kFrame, "", {"fade 7 3"}, false},
        {Step::kPause, "", {"fade 0 3"}, false}}},
      {"voices off: nothing plays",
       Settings(0, 8, 0),
       {{Step::kText, "a", {}, true},
        {Step::kFrame, "", {}, true},
        {Step::kFrame, "", {}, true}}},
      {"a text without voices keeps the queue idle",
       Settings(1, 8, 0),
       {{Step::kText, "-", {}, false}}},
      {"a missing file is logged and the channel still moves on",
       Settings(1, 8, 0),
       {{Step::kText, "gone,a", {}, true},
        {Step::kFrame, "",
         {"fade 7 3", "stop 0", "open 0 /game\\SOUND\\VOICE\\gone.ogg",
          "log 2 voice play failed. (HDD): /game\\SOUND\\VOICE\\gone.ogg"},
         false},
        {Step::kPause, "", Started(1, "a"), false}}},
  };
  for (const Story& story : stories) {
    // A new queue for each story makes the channel rotation start at 0 again, which the expected
    // lines count on.
    CRecordingChannels channels;
    channels.missing.insert("/game\\SOUND\\VOICE\\gone.ogg");
    CVoiceQueue queue;
    int n = 0;
    for (const Step& step : story.steps) {
      Lines expected = step.expected;
      switch (step.kind) {
        case Step::kText:
          queue.Reset(channels);
          if (step.voices != "-") queue.FillVoices(step.voices);
          // Reset runs before the step's own calls, so its eight fades go in front.
          expected.insert(expected.begin(), kResetCalls.begin(), kResetCalls.end());
          break;
        case Step::kPause:
          queue.SetPending();
          [[fallthrough]];
        case Step::kFrame:
          // The story frame calls the queue only while a voice is due.
          if (queue.IsPending()) queue.PlayQueuedVoice(channels, story.settings);
          break;
      }
      // Take also empties the record, so it must run once in every step, even in one that expects
      // no calls.
      EXPECT_EQ(channels.Take(), expected) << story.what << ", step " << n;
      EXPECT_EQ(queue.IsPending(), step.pending_after) << story.what << ", step " << n;
      ++n;
    }
  }
}

TEST(VoiceQueueTest, FillingWrapsAtSixteenAndDropsOverlongNames) {
  CRecordingChannels channels;
  CVoiceQueue queue;
  std::string list;
  // Builds "v1,v2,...,v17". The seventeenth name wraps round to entry 0 and replaces v1, while the
  // cursor stays at 0, so v17 is the first to play.
  for (int i = 1; i <= 17; ++i) list += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
  queue.FillVoices(list);
  EXPECT_EQ(queue.Name(0), "v17");
  EXPECT_EQ(queue.Name(1), "v2");
  EXPECT_EQ(queue.Name(15), "v16");
  EXPECT_EQ(queue.Cursor(), 0);
  queue.PlayQueuedVoice(channels, Settings(1, 8, 0));
  EXPECT_EQ(channels.Take(), Started(0, "v17"));

  // 63 characters is the longest name an entry keeps. The 64-character one leaves its entry empty
  // but still takes its place, so "ok" lands in entry 2.
  const std::string longest(63, 'n');
  queue.FillVoices(longest + "," + std::string(64, 'x') + ",ok");
  EXPECT_EQ(queue.Name(0), longest);
  EXPECT_EQ(queue.Name(1), "") << "a name too long for its entry names nothing";
  EXPECT_EQ(queue.Name(2), "ok");
  EXPECT_EQ(queue.Name(3), "") << "filling empties the earlier names";
  queue.Reset(channels);
  EXPECT_EQ(queue.Name(0), "");
}

}  // namespace
