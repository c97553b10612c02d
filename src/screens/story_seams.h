// The seams between stories: how a story begins, how a loaded slot goes on
// as a story of its own, what leaving a story clears, and the restore of a
// scene from its record (a save slot read from its file, or an entry of the
// rollback history). Every path into and out of a story comes through here.
//
// A story that begins and a restored scene get a story made anew
// (CStory::Begin, CStory::Restore): what passes from one story to the next
// is what StoryCarry names. A story left for the title or a gallery (the
// confirm dialog, @QUIT_TO_OP, the end of the ending, the end of a
// replayed script) goes through Leave.
//
// A restore turns a scene record back into the running story through one
// procedure (RestoreScene): the story is made anew with what the story
// that ran hands on, the record becomes the live record, the layers load
// its pictures anew (the picture caches are emptied first) and a
// background channel or a character buffer it names no picture for shows
// nothing, the character buffers take the record's alphas, its looping
// effects and its music start again (an effect channel it names no file
// for is emptied), the page starts without the click-wait sign, the script
// goes back to the "@text," token that made the record, and ScriptState 0
// lets that text command run again on the next story frame (it shows the
// text, the speaker and the voice, and starts the new backlog and
// history). No effect, fade or wait of the scene before is left running.
// The callers switch auto and skip off and set GameMode 2 themselves.
//
// Every field of a record may come from a file another installation wrote
// (or a damaged one): the indices it holds are checked before they choose
// a channel or a buffer, and its file names reach only the game directory
// (the archives and the game-path resolver).
#pragma once

#include <string>

#include "screens/gallery_kit.h"
#include "screens/scene_restore.h"
#include "script/layer_host.h"
#include "script/scene_record.h"
#include "script/script_sound_state.h"
#include "script/text_commands.h"

class CInterfaceKit;
class CMessageWindow;
class CSprite;
class CStory;
class CSystemMenu;
class INavigator;
class IScriptSoundPlayers;

enum class StoryStart { kNewGame, kCgReplay, kMemoriesReplay };

// What the seams ask of the game around them (app/game_links.h): the
// layers' pictures, the reset before a story starts from a menu and the
// players the script's sound drives.
class IStorySeamHost : public ILayerPictureCalls {
 public:
  // The reset before a story starts from a menu.
  virtual void ResetLayersForNewStory(bool characters) = 0;
  // The background and character picture-name caches emptied.
  virtual void EmptyPictureCaches() = 0;
  // The alpha of a character buffer's first cell.
  virtual int CharacterAlpha(int grid) const = 0;
  // The players the script's sound drives (a test may put its own).
  virtual IScriptSoundPlayers& ScriptSoundPlayers() = 0;

 protected:
  ~IStorySeamHost() = default;
};

// The seams are the save/load and rollback screens' restore, the
// galleries' replays and the text command's snapshot.
class CStorySeams final : public ISceneRestore, public IGalleryReplay, public ISceneSnapshot {
 public:
  // The voice players a restore fades and stops.
  static constexpr int kRestoredVoices = CScriptSoundState::kRestoredVoices;

  // rollback_icons: the rollback screen's two icons, cut by ClearBacklog.
  CStorySeams(CStory& story, INavigator& navigator, CInterfaceKit& kit, CMessageWindow& window, CSystemMenu& menu,
              IStorySeamHost& host, CSprite (&rollback_icons)[2]);

  // Begins the story at a script of system.pkd. The story is made anew
  // (CStory::Begin) with what the story before hands on (StoryCarry: a CG
  // replay also keeps the character slots), so that nothing else of its
  // scene, record, backlog, history or effects stays, and the rollback is
  // on; GameMode 2 and ScriptState 0; the script goes into the token
  // stream; the layers are reset (the host's reset: a CG replay keeps the
  // character pictures and only hides the slots); the effect channels
  // forget their files. A new game returns to no gallery and offers the
  // four menu icons; a replay returns to its gallery and offers only
  // options and the title. A missing script is the interpreter's to report
  // (the stream answers "EOF"); the story starts regardless. False when
  // the script could not be loaded.
  bool Begin(const std::string& script_member, StoryStart start);
  // The galleries' replays: Begin with their start.
  bool BeginCgReplay(const std::string& script_member) override { return Begin(script_member, StoryStart::kCgReplay); }
  bool BeginMemoriesReplay(const std::string& script_member) override {
    return Begin(script_member, StoryStart::kMemoriesReplay);
  }
  // The story is left: the ending flag of @ending_start and its fade
  // counter are cleared, so that no right click of a later story takes it
  // for the ending skip, and the wave flags of the live record, so that no
  // wave of it goes on over the title or the next scene.
  void Leave();
  // After the save/load screen has restored a slot: the system menu
  // closed, auto and skip off, the message window's page cleared, GameMode
  // 2. The loaded story is a normal one whatever ran before (a gallery
  // replay too): its end returns to the title and its menu offers the four
  // icons.
  void EnterLoaded() override;

  // Reads slot's file (SAVE\<slot>.dat) and restores it: false, with
  // nothing changed, when the file is missing, or (with the log line
  // "Savedata version info is Different this version.") when it is short
  // or its version is not 1000. Before the restore the music, the playing
  // effects 0..7 and the playing voices 0..7 start fading out at speed 0.
  bool ReadSlot(int slot) override;
  // Restores rollback history entry index (0..49; anything else does
  // nothing).
  void RestoreRollback(int index) override;
  // The common procedure: the record becomes the live record and the scene
  // is made from it. The load variant also shows the message window and
  // takes the rollback switch from the record; the rollback variant reads
  // an effect file again only when its channel holds another one.
  void RestoreScene(const SaveRecord& record, RestoreVariant variant);

  // Copies the live scene into the live record: layers, script name and
  // the position of the "@text," token just read, the character-name
  // table, the name plate as shown now, the clickable-region state, music
  // and effect channels with their playing and looping flags, the rollback
  // flag.
  void SnapshotScene() override;
  // Count 0, every backlog entry emptied, the rollback screen's icons set
  // up (the set-up).
  void ClearBacklog();

 private:
  CStory& story_;
  INavigator& navigator_;
  CInterfaceKit& kit_;
  CMessageWindow& window_;
  CSystemMenu& menu_;
  IStorySeamHost& host_;
  CSprite (&rollback_icons_)[2];
};
