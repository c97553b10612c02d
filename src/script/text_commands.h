// The text and window commands of the command table (text_commands.cpp):
// the text command with its speaker, voices and lines, the character-name
// table, the glyph table, showing and hiding the window and the name
// plate, clearing the page, the waits and the small flags.
#pragma once

#include <string>

#include "script/script_command.h"

class CInputDevices;
class CMessageWindow;
class CReadText;
class CSettingsStore;
class CStory;
class CStoryFrame;

// What the text command asks before it shows a new page: the live scene
// copied into the live record.
class ISceneSnapshot {
 public:
  virtual void SnapshotScene() = 0;

 protected:
  ~ISceneSnapshot() = default;
};

class CTextCommands {
 public:
  CTextCommands(CStory& story, CMessageWindow& window, CStoryFrame& story_frame, const CSettingsStore& settings,
                CReadText& read_text, ISceneSnapshot& snapshot);
  CTextCommands(const CTextCommands&) = delete;
  CTextCommands& operator=(const CTextCommands&) = delete;

  // The commands that show the window clear the wheel of the frame's input.
  ScriptNext ScriptEndingStartCommand(std::string& token);                           // @ending_start
  ScriptNext ScriptExitCommand(std::string& token);                                  // @exit
  ScriptNext ScriptTextWindowFastCommand(std::string& token, CInputDevices& input);  // @textwindow_fast
  ScriptNext ScriptTextWindowFx1Command(std::string& token, CInputDevices& input);   // @textwindow_fx1
  ScriptNext ScriptTextWindowFx2Command(std::string& token, CInputDevices& input);   // @textwindow_fx2
  ScriptNext ScriptTextWindowCommand(std::string& token);                            // @textwindow
  ScriptNext ScriptTextClsCommand(std::string& token);                               // @text_cls
  ScriptNext ScriptDefTextCommand(std::string& token);                               // @def_text
  ScriptNext ScriptFontLoadCommand(std::string& token);                              // @font_load
  ScriptNext ScriptTextCommand(std::string& token);                                  // a token containing "@text,"
  ScriptNext ScriptCharNameWindowCommand(std::string& token);                        // @charname_window
  ScriptNext ScriptTextClearCommand(std::string& token);                             // @text_clear
  ScriptNext ScriptKeyWaitCommand(std::string& token);                               // @keywait
  ScriptNext ScriptWaitCommand(std::string& token);                                  // @wait

 private:
  // The show and hide of both cell-effect commands.
  ScriptNext ScriptWindowEffectCommand(int show_kind, int hide_kind, bool hide_clears_player, CInputDevices& input);

  CStory& story_;
  CMessageWindow& window_;
  CStoryFrame& story_frame_;
  const CSettingsStore& settings_;
  CReadText& read_text_;
  ISceneSnapshot& snapshot_;
};
