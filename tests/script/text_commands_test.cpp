// The text and window commands run through the interpreter of a game
// object without a device (the message window keeps its text and flags
// without drawing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/input_devices.h"
#include "interpreter_fixture.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "sample_textbox.h"

namespace {

using Lines = std::vector<std::string>;

class TextCommandTest : public InterpreterTest {
 protected:
  // The stream index of the first token equal to text.
  int TokenIndex(const std::string& text) {
    const std::vector<std::string>& tokens = adv().Story().Interpreter().Tokens().Tokens();
    return static_cast<int>(std::find(tokens.begin(), tokens.end(), text) - tokens.begin());
  }
  static std::vector<uint8_t> Bytes(const SaveRecord& r) {
    std::vector<uint8_t> out(kSaveRecordSize);
    r.Serialize(out.data());
    return out;
  }
  std::vector<std::string> PageLines() {
    const CTEXTBOX& box = adv().MessageWindow().Box();
    return {box.GetLine(0), box.GetLine(1), box.GetLine(2)};
  }
  std::vector<std::string> BacklogLines(int entry) {
    const BacklogEntry& e = adv().Story().History().Backlog(entry);
    return {e.lines[0], e.lines[1], e.lines[2]};
  }
};

// Everything one text command does, in the order that shows: the record
// is taken before the page changes, the speaker comes from the name
// table, the backlog and the history share the entry, and the text counts
// as read up to its closing line.
TEST_F(TextCommandTest, TheTextCommandRecordsShowsAndCountsItsText) {
  Load(SJIS(
      "@def_text\n"          // 1
      "{\n"                  // 2
      "1 案内役 0x0F00 off\n"  // 3
      "2 少女 FFF on\n"        // 4
      "}\n"                  // 5
      "@charname_window show\n"
      "@text,1,v001,v002\n"  // 7
      "{\n"
      "一行目\n"
      "二行目\n"
      "}\n"                  // 11
      "@text,2\n"            // 12
      "{\n"
      "三行目\n"
      "},nowait\n"));        // 15
  CADV& a = adv();
  a.Settings().Record().text_speed = 3;
  a.Story().History().Live().fav[0] = 5;
  a.Story().History().Live().local_vars[100] = 6;
  EXPECT_EQ(Messages(Run()), Lines{});  // @def_text goes on to @charname_window, which returns
  ASSERT_EQ(a.MessageWindow().Box().IsNameWindowShown(), 1);

  EXPECT_EQ(Messages(Run()), Lines{});
  // The record as it was when the command came: the name plate still shown.
  EXPECT_STREQ(a.Story().History().Live().script_name, kScriptName);
  EXPECT_EQ(a.Story().History().Live().token_position, TokenIndex("@text,1,v001,v002"));
  EXPECT_EQ(a.Story().History().Live().name_plate_shown, 1);
  EXPECT_STREQ(a.Story().History().Live().char_names[1].name, SJIS("案内役"));
  EXPECT_EQ(a.Story().History().Live().char_names[2].color, 0x0FFF);
  EXPECT_EQ(a.Story().History().Live().rollback_enabled, 1);
  EXPECT_EQ(a.Story().History().Live().fav[0], 5) << "the variables are not the snapshot's";
  EXPECT_EQ(a.Story().History().Live().local_vars[100], 6);
  EXPECT_EQ(Bytes(a.Story().History().Entry(0)), Bytes(a.Story().History().Live()));
  // The page with its speaker; the backlog entry with the plate as shown
  // with the speaker.
  EXPECT_EQ(a.MessageWindow().Box().GetName(), SJIS("案内役"));
  EXPECT_EQ(a.MessageWindow().Box().GetTextColor(), 0x0F00);
  EXPECT_EQ(a.MessageWindow().Box().IsNameWindowShown(), 0);
  EXPECT_EQ(PageLines(), (Lines{SJIS("一行目"), SJIS("二行目"), ""}));
  EXPECT_STREQ(a.Story().History().Backlog(0).name, SJIS("案内役"));
  EXPECT_EQ(a.Story().History().Backlog(0).name_plate, 0);
  EXPECT_EQ(BacklogLines(0), (Lines{SJIS("一行目"), SJIS("二行目"), ""}));
  EXPECT_EQ(a.Story().Sound().Voices().Name(0), "v001");
  EXPECT_EQ(a.Story().Sound().Voices().Name(1), "v002");
  EXPECT_TRUE(a.Story().Sound().Voices().IsPending());
  EXPECT_EQ(a.Story().Sound().Voices().Cursor(), 0);
  EXPECT_EQ(a.Story().History().Count(), 1);
  EXPECT_EQ(a.Story().State().Script(), 1);
  EXPECT_EQ(a.StoryFrame().Look().char_countdown, 66);
  EXPECT_EQ(a.Story().History().TextNowait(), 0);
  EXPECT_EQ(a.ReadText().ReadTextLine(kScriptName), 11);

  // The next text: the queue is emptied, the plate follows the speaker.
  a.Story().State().SetScript(0);
  EXPECT_EQ(Messages(Run()), Lines{});
  EXPECT_EQ(a.Story().History().Live().token_position, TokenIndex("@text,2"));
  EXPECT_EQ(a.Story().History().Live().name_plate_shown, 0);
  EXPECT_EQ(a.Story().History().Entry(1).token_position, TokenIndex("@text,2"));
  EXPECT_EQ(a.Story().History().Entry(0).token_position, TokenIndex("@text,1,v001,v002"));
  EXPECT_EQ(a.Story().Sound().Voices().Name(0), "");
  EXPECT_EQ(a.MessageWindow().Box().IsNameWindowShown(), 1);
  EXPECT_EQ(a.MessageWindow().Box().GetTextColor(), 0x0FFF);
  EXPECT_STREQ(a.Story().History().Backlog(1).name, SJIS("少女"));
  EXPECT_EQ(a.Story().History().Backlog(1).name_plate, 1);
  EXPECT_EQ(BacklogLines(1), (Lines{SJIS("三行目"), "", ""}));
  EXPECT_EQ(a.Story().History().Count(), 2);
  EXPECT_EQ(a.Story().History().TextNowait(), 1);
  EXPECT_EQ(a.ReadText().ReadTextLine(kScriptName), 15);
}

// A restore sets the stream to the recorded position and runs the text
// command again: the same page comes back.
TEST_F(TextCommandTest, TheRecordedPositionRunsTheSameTextAgain) {
  Load(SJIS("@def_text\n{\n4 四 0 on\n}\n@text,4\n{\n同じ行\n}\n@text,0\n{\n次の行\n}\n"));
  CADV& a = adv();
  Run();
  const SaveRecord recorded = a.Story().History().Live();
  a.Story().State().SetScript(0);
  Run();
  ASSERT_EQ(a.MessageWindow().Box().GetLine(0), SJIS("次の行"));
  a.Story().Interpreter().Tokens().SetIndex(recorded.token_position);
  a.Story().State().SetScript(0);
  Run();
  EXPECT_EQ(a.MessageWindow().Box().GetName(), SJIS("四"));
  EXPECT_EQ(a.MessageWindow().Box().GetLine(0), SJIS("同じ行"));
  EXPECT_EQ(a.Story().History().Live().token_position, recorded.token_position);
}

TEST_F(TextCommandTest, TextBlocks) {
  const std::string kTooMany = SJIS("テキストが3行以上設定されています。");
  struct Case {
    const char* what;
    std::string block;  // after "@text,0\n"
    Lines page;
    Lines backlog;
    Lines messages;
    int32_t state;  // afterwards
    int32_t count;
    int32_t nowait;
  } cases[] = {
      {"two lines", "{\na\nb\n}\n", {"a", "b", ""}, {"a", "b", ""}, {}, 1, 1, 0},
      {"no line", "{\n}\n", {"", "", ""}, {"", "", ""}, {}, 1, 1, 0},
      {"nowait", "{\na\n},nowait\n", {"a", "", ""}, {"a", "", ""}, {}, 1, 1, 1},
      {"a blank after the brace", "{ \na\n}\n", {"a", "", ""}, {"a", "", ""}, {}, 1, 1, 0},
      {"text on the brace's line is dropped", "{\ta\nb\n}\n", {"b", "", ""}, {"b", "", ""}, {}, 1, 1, 0},
      {"text after a blank on the brace's line too", "{ a\nb\n}\n", {"b", "", ""}, {"b", "", ""}, {}, 1, 1, 0},
      {"four lines: the fourth is shown nowhere", "{\na\nb\nc\nd\n}\n", {"a", "b", "c"}, {"a", "b", "c"},
       {kTooMany}, 1, 1, 0},
      {"five lines", "{\na\nb\nc\nd\ne\n}\n", {"a", "b", "c"}, {"a", "b", "c"}, {kTooMany, kTooMany}, 1, 1, 0},
      {"no opening brace", "a\n", {"", "", ""}, {"", "", ""}, {"not found { in @text"}, 0, 0, 0},
      {"no closing brace: what was read stays", "{\na\n", {"a", "", ""}, {"a", "", ""}, {"nor found } in @text"}, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CADV& a = adv();
    a.Seams().ClearBacklog();
    a.Story().State().SetScript(0);
    a.Story().History().SetTextNowait(0);
    Load("@text,0\n" + c.block);
    EXPECT_EQ(Messages(Run()), c.messages);
    EXPECT_EQ(PageLines(), c.page);
    EXPECT_EQ(BacklogLines(0), c.backlog);
    EXPECT_EQ(a.Story().State().Script(), c.state);
    EXPECT_EQ(a.Story().History().Count(), c.count);
    EXPECT_EQ(a.Story().History().TextNowait(), c.nowait);
  }
}

TEST_F(TextCommandTest, SpeakerNumbersOutsideTheTableUseEntryZero) {
  const std::string kRange = SJIS("キャラ名番号が(0-127)の範囲にありません");
  struct Case {
    std::string token;
    std::string name;
    Lines messages;
  } cases[] = {
      {"@text,5", SJIS("五"), {}},
      {"@text,127", SJIS("最後"), {}},
      {"@text,128", SJIS("零"), {SJIS("@text: errror SCP\\t.scp(7行): ") + kRange}},
      {"@text,200,v001", SJIS("零"), {SJIS("@text: errror SCP\\t.scp(7行): ") + kRange}},
      {"@text,-1", SJIS("零"), {SJIS("@text: errror SCP\\t.scp(7行): ") + kRange}},
      {"@text,", SJIS("零"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    Load(SJIS("@def_text\n{\n0 零 0 on\n5 五 0 on\n127 最後 0 on\n}\n") + c.token + "\n{\nx\n}\n");
    adv().Story().State().SetScript(0);
    EXPECT_EQ(Messages(Run()), c.messages);
    EXPECT_EQ(adv().MessageWindow().Box().GetName(), c.name);
  }
}

TEST_F(TextCommandTest, DefTextFillsTheNameTable) {
  Load(SJIS(
      "@def_text\n"
      "{\n"
      "1 案内役 0xFFFF on \n"  // a blank at the end of the row
      "2 二 FFF off\n"
      "3 三 0x12345 ON\n"
      "3 再 1 On\n"         // replaces entry 3
      "130 範囲外 0x0F0F on\n"  // line 7: replaces entry 0
      "4 あいうえおかきくけこ 0 x\n"
      "}\n"
      "MARK\n"));
  adv().Story().History().CharNames()[9].color = 0x1234;  // every entry starts empty
  EXPECT_EQ(Messages(Run()), (Lines{SJIS("@def_text: errror SCP\\t.scp(7行): キャラ名番号が(0-127)の範囲にありません"),
                                    NoCommand("MARK")}))
      << "the block goes on to the next statement";
  struct Row {
    int index;
    const char* name;
    uint16_t color;
    uint8_t plate;
  } rows[] = {
      {0, SJIS("範囲外"), 0x0F0F, 1}, {1, SJIS("案内役"), 0xFFFF, 1}, {2, SJIS("二"), 0x0FFF, 0}, {3, SJIS("再"), 0x0001, 1},
      {4, SJIS("あいうえおかきく"), 0x0000, 0},  // cut after the last whole character of 17 bytes
      {5, "", 0xFFFF, 0},       {9, "", 0xFFFF, 0},       {127, "", 0xFFFF, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const CharNameEntry& e = adv().Story().History().CharNames()[r.index];
    EXPECT_STREQ(e.name, r.name);
    EXPECT_EQ(e.color, r.color);
    EXPECT_EQ(e.name_plate, r.plate);
    const CharNameEntry& recorded = adv().Story().History().Live().char_names[r.index];
    EXPECT_STREQ(recorded.name, r.name);
    EXPECT_EQ(recorded.color, r.color);
    EXPECT_EQ(recorded.name_plate, r.plate);
  }
}

TEST_F(TextCommandTest, DefTextWithoutItsBraces) {
  // No "{": the table is emptied, the record keeps what it had, the
  // interpreter returns.
  SetDisplayText(adv().Story().History().Live().char_names[1].name, SJIS("前"));
  Load("@def_text\n");
  EXPECT_EQ(Messages(Run()), Lines{"not found { in @def_text"});
  EXPECT_STREQ(adv().Story().History().CharNames()[1].name, "");
  EXPECT_EQ(adv().Story().History().CharNames()[1].color, 0xFFFF);
  EXPECT_STREQ(adv().Story().History().Live().char_names[1].name, SJIS("前"));

  // No "}": the rows read so far make the table, recorded as well.
  Load(SJIS("@def_text\n{\n1 後 0 on\n"));
  EXPECT_EQ(Messages(Run()), Lines{"not found } in @def_text"});
  EXPECT_STREQ(adv().Story().History().CharNames()[1].name, SJIS("後"));
  EXPECT_STREQ(adv().Story().History().Live().char_names[1].name, SJIS("後"));
}

TEST_F(TextCommandTest, VoicesAfterTheSecondComma) {
  struct Case {
    std::string token;
    Lines names;  // entries 0, 1, 2
  } cases[] = {
      {"@text,1,aa,,cc", {"aa", "", "cc"}},
      {"@text,1,,bb", {"bb", "", ""}},
      {"@text,1,aa,", {"aa", "", ""}},
      {"@text,1", {"", "", ""}},
      {"@text,1,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q", {"q", "b", "c"}},  // the seventeenth replaces the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    Load("@text,1,old\n{\n}\n" + c.token + "\n{\n}\n");
    adv().Story().State().SetScript(0);
    Run();
    adv().Story().State().SetScript(0);
    Run();
    EXPECT_EQ((Lines{adv().Story().Sound().Voices().Name(0), adv().Story().Sound().Voices().Name(1), adv().Story().Sound().Voices().Name(2)}), c.names);
  }
}

TEST_F(TextCommandTest, WindowCommands) {
  struct Case {
    std::string command;
    int32_t state;       // ScriptState afterwards (from 0)
    uint8_t by_script;   // hidden flags afterwards (both were 1)
    uint8_t by_player;
    int alpha;           // the window's alpha afterwards (was 100)
    int effect;          // the cell effect started, or -1
    uint8_t plate;       // the name plate afterwards (was on)
    bool page_cleared;   // the page's lines are empty
  } cases[] = {
      {"@textwindow_fast show", 0, 0, 0, 255, -1, 1, false},
      {"@textwindow_fast hide", 0, 1, 0, 0, -1, 0, true},
      {"@textwindow_fast other", 0, 1, 1, 100, -1, 1, false},
      {"@textwindow_fx1 show", 13, 0, 0, 255, 1, 1, false},
      {"@textwindow_fx1 hide", 12, 1, 0, 255, 0, 1, false},
      {"@textwindow_fx1 Show", 0, 1, 1, 100, -1, 1, false},
      {"@textwindow_fx2 show", 13, 0, 0, 255, 3, 1, false},
      {"@textwindow_fx2 hide", 12, 1, 1, 255, 2, 1, false},
      {"@textwindow show", 15, 0, 0, 100, -1, 1, false},
      {"@textwindow hide", 14, 1, 1, 100, -1, 1, false},
      {"@textwindow fade", 0, 1, 1, 100, -1, 1, false},
      {"@charname_window hide", 0, 1, 1, 100, -1, 0, false},
      {"@charname_window show", 0, 1, 1, 100, -1, 1, false},
      {"@charname_window off", 0, 1, 1, 100, -1, 1, false},
      {"@text_cls", 0, 1, 1, 100, -1, 0, true},
      {"@text_clear", 0, 1, 1, 100, -1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CADV& a = adv();
    a.Story().State().SetScript(0);
    a.MessageWindow().HideByScript();
    a.MessageWindow().HideByPlayer();
    a.MessageWindow().Box().SetAlpha(100);
    a.MessageWindow().Box().ShowNameWindow(1);
    a.MessageWindow().Box().PutText(-1);
    a.MessageWindow().Box().SetLine(0, SJIS("前の行"));
    if (c.command == "@charname_window show") a.MessageWindow().Box().ShowNameWindow(0);
    // Each of them returns to the frame.
    Load(c.command + "\nMARK\n");
    EXPECT_EQ(Messages(Run()), Lines{});
    EXPECT_EQ(a.Story().State().Script(), c.state);
    EXPECT_EQ(a.MessageWindow().HiddenByScript(), c.by_script);
    EXPECT_EQ(a.MessageWindow().HiddenByPlayer(), c.by_player);
    EXPECT_EQ(a.MessageWindow().Box().GetAlpha(), c.alpha);
    EXPECT_EQ(a.MessageWindow().Box().IsWindowEffectRunning(), c.effect >= 0 ? 1 : 0);
    if (c.effect >= 0) {
      EXPECT_EQ(a.MessageWindow().Box().GetWindowEffectKind(), c.effect);
    }
    EXPECT_EQ(a.MessageWindow().Box().IsNameWindowShown(), c.plate);
    EXPECT_EQ(a.MessageWindow().Box().GetLine(0).empty(), c.page_cleared);
    EXPECT_EQ(Messages(Run()), Lines{NoCommand("MARK")});
    // Let the next case start a new effect.
    for (int i = 0; i < 200 && a.MessageWindow().Box().IsWindowEffectRunning(); ++i) a.MessageWindow().Box().Draw(16);
  }
  // @text_clear types its empty page to the end.
  EXPECT_EQ(adv().MessageWindow().Box().GetCurrentLine(), -1);
}

// The window commands that show the window at once or by a cell effect
// forget a wheel turn of the input handed to the run (so that it does not
// open the rollback over the new window); the others leave it.
TEST_F(TextCommandTest, ShowingTheWindowForgetsTheWheelOfTheFramesInput) {
  struct Case {
    const char* command;
    int wheel;  // what the input reports afterwards (the wheel was turned forward)
  } cases[] = {
      {"@textwindow_fast show", 0}, {"@textwindow_fx1 show", 0},
      {"@textwindow_fx2 show", 0},  {"@textwindow_fast hide", 1},
      {"@textwindow_fx1 hide", 1},  {"@textwindow_fx2 hide", 1},
      {"@textwindow show", 1},      {"@text_cls", 1},
  };
  const ScriptCommandAreas game = ScriptAreasNow(adv());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    adv().Story().State().SetScript(0);
    // A wheel of its own, turned forward: the game's input is not the one
    // the commands are handed.
    CVirtualInputSource source;
    CInputDevices input;
    ASSERT_TRUE(input.Initialize(&source));
    source.AddWheel(120);
    input.UpdateMouse();
    Load(std::string(c.command) + "\n");
    adv().Story().Interpreter().RunScript({game.story, game.text, game.effects, input, game.now_ms});
    EXPECT_EQ(input.GetWheel(), c.wheel);
    for (int i = 0; i < 200 && adv().MessageWindow().Box().IsWindowEffectRunning(); ++i)
      adv().MessageWindow().Box().Draw(16);
  }
}

TEST_F(TextCommandTest, WaitsAndFlags) {
  CADV& a = adv();
  a.Story().History().SetTextNowait(1);
  // A timed wait of 5 ms that has run out: its count stands at 5.
  a.Story().State().StartTimedWait(5);
  a.Story().State().CountTimedWait(5);
  Load("@keywait\n@wait 1000\n@wait abc\n@rollback_off\n@rollback_on\n@rollback_off\n@ending_start\n@exit\n");

  EXPECT_EQ(Messages(Run()), Lines{});
  EXPECT_EQ(a.Story().History().TextNowait(), 0);
  EXPECT_EQ(a.StoryFrame().Look().last_typing_result, 1);
  EXPECT_EQ(a.Story().State().Script(), 3);
  EXPECT_EQ(a.MessageWindow().Box().IsWaitIconShown(), 1);

  EXPECT_EQ(Messages(Run()), Lines{});
  EXPECT_TRUE(a.Story().State().TimedWaitActive());
  EXPECT_EQ(a.Story().State().TimedWaitElapsed(), 0);
  EXPECT_EQ(a.Story().State().TimedWaitLength(), 1000);
  EXPECT_EQ(Messages(Run()), Lines{});
  EXPECT_EQ(a.Story().State().TimedWaitLength(), 0) << "a length that is no number";

  // The rollback switches go on to the next statement; @ending_start
  // returns after them.
  EXPECT_EQ(Messages(Run()), Lines{});
  EXPECT_EQ(a.Story().History().RollbackEnabled(), 0);
  EXPECT_EQ(a.Story().History().Live().rollback_enabled, 0);
  EXPECT_TRUE(a.Story().State().Ending());

  EXPECT_EQ(Messages(Run()), Lines{"Starting QUIZ MODE"});
}

TEST_F(TextCommandTest, FontLoadReadsTheGlyphTableOfTheSystemArchive) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  ASSERT_TRUE(BuildSampleTextboxMembers(&members));
  PackMembers pack;
  for (const auto& [name, bytes] : members) pack.emplace_back(name, std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(OpenPack(dir() / "system.pkd", pack, &archives().system));
  const std::string file = std::string(kSampleGlyphTable).substr(std::string("textbox\\").size());

  Load("@font_load " + file + "\n@font_load missing.bmp\n");
  EXPECT_EQ(Messages(Run()), Lines{"@font_load. : " + file});
  const uint8_t* table = adv().MessageWindow().Box().GetGlyphTable();
  EXPECT_NE(table, nullptr);
  EXPECT_EQ(Messages(Run()), Lines{"@font_load. failed. : missing.bmp"});
  EXPECT_EQ(adv().MessageWindow().Box().GetGlyphTable(), table) << "the table stays";
  archives().system.Open("");
}

}  // namespace
