// The game object: one CADV for the whole run, held by the program
// (program.h) beside the frame loop that runs it (frame_loop.h). Every
// piece of game state lives in its fixed-size members and all game logic
// runs as its methods, on the main thread only.
//
// How this header is organised
// ----------------------------
// The class is split into sections, one per area of the game, each opened
// by a banner comment "==== <area> ====" and closed by "---- end of <area>".
// An area keeps its methods and its members together in its own section,
// and its method bodies in its own files (src/app/adv*.cpp for the core,
// src/script/adv_script_*.cpp, src/screens/adv_option.cpp, ... for the
// rest). To add to an area, add lines inside its section, just above its
// "end of" line, so that work on different areas merges without conflicts.
// Members are public: the screens read and write each other's state
// directly, as the areas are designed to.
//
// Screens are dispatched by GameMode: each frame MainProc hands a
// FrameContext (base/frame_context.h) to the IScreen (base/screen.h) of the
// current mode, first its procedure (input and state), then the drawing
// step of the mode the procedure left; the confirm dialog runs after it
// while it is open. A mode without a screen runs nothing (the frame stays
// black). Until each screen is a class of its own, the game's screens are
// its methods behind CMethodScreen (app/method_screen.h), e.g.
//   CMethodScreen<&CADV::OPTION_Proc, &CADV::OPTION_Flip>
// The game object is the INavigator (base/navigator.h) the screens move
// through.
//
// Testing in-process
// ------------------
// tests/adv_test_host.h builds the whole frame without a process or a
// window: a CProgram on the heap (its CADV and CFrameLoop) on the offscreen
// drawing device, a CHeadlessWindow, the scripted input source behind the
// program's input devices and a fixed-step clock:
//   AdvTestHost host;                  // 16 ms a frame
//   ASSERT_TRUE(host.Start());         // device, then CADV::Init
//   host.adv().GameMode = 2;           // any state a test needs
//   host.input().SetKey(kDikReturn, true);
//   host.Frame();                      // one CFrameLoop::Frame, as the loop runs it
//   auto pixels = host.Shot();         // the back buffer
// Archives the set-up reads (gSystemPack, ...) are opened by the test
// beforehand (tests/pack_fixture.h). A CADV may also be built alone with
// new CADV: until SetProgram it has no window, its requests to the
// program do nothing, and its methods that need no device (the settings)
// work as they do in the game; it is given input devices and a clock
// of the test's own (tests/lone_game.h). A test may put screens of its
// own in place of the game's (SetScreen, SetDialog) to watch the dispatch.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_client.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/navigator.h"
#include "base/screen_rect.h"
#include "base/settings.h"
#include "base/settings_store.h"
#include "movie/movie_screen.h"
#include "platform/gfx_device.h"
#include "platform/sjis_literal.h"
#include "resources/dib.h"
#include "resources/dynamic_texture.h"
#include "resources/font_table.h"
#include "resources/glyph_text.h"
#include "resources/image.h"
#include "resources/interface_font.h"
#include "resources/interface_kit.h"
#include "resources/interface_line.h"
#include "resources/pack_file.h"
#include "resources/sprite.h"
#include "screens/cg_gallery.h"
#include "screens/confirm_dialog.h"
#include "screens/control_panel.h"
#include "screens/gallery_kit.h"
#include "screens/memories_gallery.h"
#include "screens/movie_gallery.h"
#include "screens/option_screen.h"
#include "screens/question_box.h"
#include "screens/rollback_screen.h"
#include "screens/saveload_screen.h"
#include "screens/scene_restore.h"
#include "screens/save_slot.h"
#include "screens/sound_gallery.h"
#include "screens/story_seams.h"
#include "screens/system_menu.h"
#include "screens/title_screen.h"
#include "script/effect_commands.h"
#include "script/gallery_record.h"
#include "script/layer_pictures.h"
#include "script/read_text.h"
#include "script/scene_record.h"
#include "script/script_command.h"
#include "script/script_tokens.h"
#include "script/story.h"
#include "script/message_window.h"
#include "script/story_frame.h"
#include "script/story_frame_host.h"
#include "script/story_panel.h"
#include "script/text_commands.h"
#include "sound/script_sound.h"
#include "sound/system_sound.h"

class CInputDevices;
class CMoviePlayer;
class CPicturePrefetch;
class IClock;
class IPlatformWindow;
class IScreen;

class CADV : public INavigator,
             public IStoryFrameHost,
             public IFrameClient,
             public IGalleryReplay,
             public IQuestionBox,
             public ISceneRestore,
             public IStorySoundSource,
             public IStorySeamHost,
             public ITitleHost,
             public IChoiceHost,
             public ILayerHost,
             public IEffectPictures,
             public ISceneSnapshot {
 public:
  // ==== Object, frame and input: the frame state every screen reads ====
  // (adv.cpp; the frame's input: base/frame_input.h)

  // The input devices and the clock are the program's (app/program.h);
  // both must outlive the game object.
  CADV(CInputDevices& input, IClock& clock);
  ~CADV() override;
  CADV(const CADV&) = delete;
  CADV& operator=(const CADV&) = delete;

  // The one-time set-up, run by CFrameLoop::Initialize with the device.
  void Init(CGfxDevice* device) override;
  // One frame, between BeginScene and EndScene, begun on the clock at
  // start_ms, elapsed_ms after the one before: 1 when the window mode is
  // to be switched at the end of the frame, -1 when the frame did no game
  // work (not ready), 0 otherwise.
  int MainProc(uint32_t elapsed_ms, uint32_t start_ms);
  // What the frame loop asks (app/frame_client.h): the frame is MainProc,
  // the device objects are the fonts.
  int Frame(uint32_t elapsed_ms, uint32_t start_ms) override { return MainProc(elapsed_ms, start_ms); }
  void CreateDeviceObjects() override;
  void ReleaseDeviceObjects() override;
  void SetReady(bool now_ready) override;
  void ReleaseBeforeShutdown() override;
  void SwitchWindowAtFrameEnd() override;

  // The screen of a mode (null: the mode runs nothing; a mode outside
  // 0..kGameModeCount - 1 has none) and the confirm dialog's, whose drawing
  // step runs after the screen's while the dialog is open (null: none).
  // The game's own are in place from construction; a test may put its own.
  void SetScreen(int32_t mode, IScreen* screen);
  IScreen* Screen(int32_t mode) const;
  void SetDialog(IScreen* dialog) { dialog_ = dialog; }
  IScreen* Dialog() const { return dialog_; }

  // What the game may ask of the program that runs it (none before
  // SetProgram, see above), and its window (may be null).
  void SetProgram(IProgramRequests* program) { program_ = program; }
  IProgramRequests& Program() const;
  IPlatformWindow* Window() const;

  // The pointer, the clicks, the active window, the open dialog and the
  // devices, as this frame's screens read them.
  CFrameInput frame_input;

  uint32_t frame_ms = 1;              // elapsed milliseconds of this frame; all animation scales by it
  uint8_t window_switch_request = 0;  // Alt+Enter or the option screen: switch at the end of the frame
  uint8_t ready = 0;                  // 0 before Init and during a device reset: no game work
  char text_buffer[256] = {};         // for formatting log and error lines (any area)
  CGfxDevice* device = nullptr;       // all drawing goes through it
  uint32_t frame_stamp = 0;           // clock time taken between procedure and drawing step

  // Which pointer picture is shown over the window.
  enum class Cursor { kSystem, kGame, kNone };
  Cursor current_cursor = Cursor::kSystem;

 private:
  IClock& clock_;  // the program's: the frame stamp, the layers' pictures and effects

 public:
  // ---- end of object, frame and input

  // ==== Settings: system.dat (base/settings_store.h) ====

  // The settings record and its file.
  CSettingsStore& Settings() { return settings_; }
  const CSettingsStore& Settings() const { return settings_; }
  // The default settings; also clears the gallery-unlock record.
  void SetDefaultSettings();

 private:
  CSettingsStore settings_;

 public:
  // ---- end of settings

  // ==== Confirm dialog ====
  // (screens/confirm_dialog.h)

  CConfirmDialog& ConfirmDialog() { return confirm_dialog_; }
  const CConfirmDialog& ConfirmDialog() const { return confirm_dialog_; }
  // Forwards for the screens that still ask the game object: the title's
  // quit item and its return, the save/load screen's overwrite question.
  void OpenConfirmDialog() { confirm_dialog_.Open(frame_input); }
  void CloseConfirmDialog() { confirm_dialog_.Close(frame_input); }
  bool HitQuestionButtons(int32_t* choice) override { return confirm_dialog_.QuestionBox().HitButtons(frame_input, choice); }
  void DrawQuestionBox(const char* question, uint32_t colour, int32_t choice) override {
    confirm_dialog_.QuestionBox().Draw(device, question, colour, choice);
  }

  static constexpr int32_t kDialogQuit = CConfirmDialog::kDialogQuit;
  static constexpr int32_t kDialogReturnToTitle = CConfirmDialog::kDialogReturnToTitle;

 private:
  CConfirmDialog confirm_dialog_{*this, kit_, read_text_};

 public:
  // ---- end of confirm dialog

  // ==== Pictures, system textures and shared sprites (adv.cpp) ====

  // The fonts, the system and interface textures, the shared sprites and
  // the routines that draw frame boxes and window frames with them
  // (resources/interface_kit.h). Set up by Init; its fonts made by
  // CreateFonts.
  CInterfaceKit& Kit() { return kit_; }
  const CInterfaceKit& Kit() const { return kit_; }

  // Starts decoding the pictures the set-up loads on worker threads, for
  // the set-up to take in its own order (resources/picture_prefetch.h).
  // The start-up calls it before it makes the device; Init, when nothing
  // has, at its start. A second call does nothing.
  void BeginSetupPictures();
  // Ends it: what the set-up did not take is dropped. Init calls it when
  // its loads are done; the start-up when it fails before Init.
  void EndSetupPictures();
  std::unique_ptr<CPicturePrefetch> setup_pictures;

  CImage32 work_picture;            // set-up steps and screens decode pictures into it
  char file_name[256] = {};         // for formatting member and file names (any area)

  static constexpr int kSystemTextureCount = CInterfaceKit::kSystemTextureCount;
  static constexpr int kTitleTextureCount = CInterfaceKit::kTitleTextureCount;

 private:
  CInterfaceKit kit_{gSystemPack, work_picture};

 public:
  // ---- end of pictures, system textures and shared sprites

  // ==== Fonts and lines (device objects, re-created after a reset) ====
  // (adv_device_objects.cpp)

  // The kit's fonts and line object (CInterfaceKit::CreateFonts on this
  // object's device) and their release, for the frame loop.
  void CreateFonts();
  void ReleaseDeviceFonts();

  // ---- end of fonts and lines

  // ==== The running story (script/story.h) ====
  //
  // What belongs to the running story: its wait state (ScriptState, the
  // effect wait, the timed wait, skip and auto mode, the ending) and its
  // screen effects. Made with the game object and kept for the whole run.

  CStory& Story() { return *story_; }
  const CStory& Story() const { return *story_; }

  // ---- end of the running story

  // ==== Message window ====
  // (script/message_window.h)

  // Made by Init (Create with settings.text_style; the layer set-up's start
  // state; hidden until a script shows it); typed and drawn by the story
  // frame, drawn by the control panel and the rollback screen.
  CMessageWindow& MessageWindow() { return message_window_; }
  const CMessageWindow& MessageWindow() const { return message_window_; }

  // ---- end of message window

  // ==== Layers: background and character ====
  // (script/layer_pictures.h, script/bg_layer.h, script/chr_layer.h)
  //
  // The story frame draws the layers every frame, in this order:
  //   the quake's displacement to 0, 0;
  //   in ScriptState 4 with a quake running: Story().Effects().UpdateQuake;
  //   UpdateBGLayer();  then the movie frame and the character layer
  //   ... the message window, the quake strips, the screen fade ...
  //   if (the scene record's bg_wave or chr_wave) UpdateWave();
  // The title, save/load and rollback screens call UpdateBGLayer alone as
  // their backdrop.

  // -- shared by both layers: set-up, effect pacing, effect grid, wave, quake

  // The layers' pictures: both background channels' and the six character
  // slot buffers' textures, cells and load caches, and the load stamps
  // (script/layer_pictures.h). Made by the layer set-up, kept for the
  // whole run.
  CLayerPictures& LayerPictures() { return layer_pictures_; }
  const CLayerPictures& LayerPictures() const { return layer_pictures_; }

  // The layer set-up, run once by Init (src/app/adv_layers.cpp): both
  // layers' resources (logged with their times), the message window's
  // start state, the movie quad, ScriptState 50 and the rollback switch on.
  void BGCHR_Init();
  // The time step of a layer effect this frame (script/layer_host.h).
  uint32_t LayerEffectStep() const;
  // The wave tick of the story frame (CBgLayer::UpdateWave).
  void UpdateWave() { Story().Bg().UpdateWave(); }

  // What the layers ask of the frame (script/layer_host.h): this object's
  // device, frame milliseconds and frame stamp, the program's clock, the
  // movie flag, and the pause of their effects while the system menu or
  // the confirm dialog is open or the player has hidden the message window.
  CGfxDevice* LayerDevice() const override { return device; }
  uint32_t LayerFrameMs() const override { return frame_ms; }
  uint32_t LayerFrameStamp() const override { return frame_stamp; }
  IClock& LayerClock() const override;
  bool LayerMoviePlaying() const override { return movie_frame_.Playing(); }
  bool LayerEffectsPaused() const override;

  static constexpr int kLayerCell = CLayerPictures::kLayerCell;  // cell side in pixels
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;

  // The effect grid, the wave's and the quake's state are the story's
  // screen effects (Story().Effects()).

  // The layer commands write their scene-record fields into the live
  // record (Story().History().Live()) directly: the background names as
  // the script wrote them (without "BG\"), and the wave flags, which the
  // layers read from there.

  // -- background layer: two channels of 50 x 38 cells over eight textures
  //
  // The current channel and the effects are the story's CBgLayer
  // (script/bg_layer.h, Story().Bg()); the pictures are LayerPictures().
  // The picture calls of the other areas, on the program's clock.

  void SetBGAlpha(int alpha) { layer_pictures_.SetBGAlpha(alpha); }
  bool SubBGLoadFromPNG(const std::string& member, int channel);
  void BlankBGChannel(int channel) { layer_pictures_.BlankBGChannel(channel); }


  // -- character layer
  //
  // The slots, their places and effects are the story's CChrLayer
  // (script/chr_layer.h, Story().Chr()); the pictures are LayerPictures().

  static constexpr int kChrSlots = CChrLayer::kChrSlots;
  static constexpr int kChrBuffers = CChrLayer::kChrBuffers;
  static constexpr int kChrGrids = CChrLayer::kChrGrids;

  // The picture calls of the other areas, on the program's clock; emptying a
  // slot buffer also clears its name in the live scene record.
  void SetChrAlpha(int slot, int buffer, int alpha) { layer_pictures_.SetChrAlpha(slot, buffer, alpha); }
  void UploadChrImage(int slot, int buffer);
  bool SubChrLoadFromPNG(int slot, int buffer, const std::string& member);

  // The layer's fields of the scene record: the picture names of the six
  // slot buffers as @chr_load got them (without "CHR\\") are written into
  // the live record's chr_names; the character wave flag, which the layer
  // reads live, is its chr_wave.

  // -- end of character layer

 private:
  CLayerPictures layer_pictures_{*this, gSystemPack, gBgPack, gChrPack, work_picture};

 public:
  // ---- end of layers

  // ==== Screen effects and the frame animation ====
  // (script/effect_commands.h: the effect and animation commands of the
  // command table, the screen fade's step of the story frame)

  CEffectCommands& EffectCommands() { return *effect_commands_; }
  // No screen fade, grid effect, quake or animation, and no effect wait
  // (the title's set-up).
  void ClearScreenEffects() { effect_commands_->ClearScreenEffects(); }

  // The layers' pictures the effect commands show (IEffectPictures).
  void SetBgAlpha(int alpha) override { SetBGAlpha(alpha); }
  bool LoadBgPicture(const std::string& member, int channel) override { return SubBGLoadFromPNG(member, channel); }
  void SetChrBufferAlpha(int slot, int buffer, int alpha) override { SetChrAlpha(slot, buffer, alpha); }
  void BlankChrBuffer(int slot, int buffer) override { UploadChrImage(slot, buffer); }
  bool LoadChrPicture(int slot, int buffer, const std::string& member) override {
    return SubChrLoadFromPNG(slot, buffer, member);
  }
  uint32_t EffectStep() const override { return LayerEffectStep(); }

  // What the commands of the table run on in this frame (its input and
  // the clock when it began).
  ScriptCommandAreas ScriptAreas(const FrameContext& frame) override;

  // ---- end of screen effects and the frame animation

  // ==== Story seams: where a story begins and where it is left ====
  // (screens/story_seams.h: the seams and the restore of a scene)

  CStorySeams& Seams() { return story_seams_; }
  const CStorySeams& Seams() const { return story_seams_; }

  using StoryStart = ::StoryStart;

  // For the screens that begin, leave and load stories.
  bool BeginStory(const std::string& script_member, StoryStart start) {
    return story_seams_.Begin(script_member, start);
  }
  // A new game at a script (the title's, --start).
  bool StartNewStory(const std::string& script_member) { return BeginStory(script_member, StoryStart::kNewGame); }
  void LeaveStory() { story_seams_.Leave(); }
  void EnterLoadedStory() { story_seams_.EnterLoaded(); }

  // What the seams ask of the game object (IStorySeamHost).
  void ResetLayersForNewStory(bool characters) override { ResetNewStory(characters); }
  void EmptyPictureCaches() override { ClearPictureCaches(); }
  void BlankBackground(int channel) override { BlankBGChannel(channel); }
  void LoadBackground(const std::string& member, int channel) override { SubBGLoadFromPNG(member, channel); }
  void SetBackgroundAlpha(int alpha) override { SetBGAlpha(alpha); }
  void BlankCharacter(int slot, int buffer) override { UploadChrImage(slot, buffer); }
  void LoadCharacter(int slot, int buffer, const std::string& member) override {
    SubChrLoadFromPNG(slot, buffer, member);
  }
  void SetCharacterAlpha(int slot, int buffer, int alpha) override { SetChrAlpha(slot, buffer, alpha); }
  int CharacterAlpha(int grid) const override { return layer_pictures_.ChrCell(grid, 0, 0).GetAlpha(0); }
  IScriptSoundPlayers& ScriptSoundPlayers() override { return *script_sound; }

  // ---- end of story seams

  // ==== Script engine: read text ====
  // (the interpreter of the running story is Story().Interpreter(),
  // script/interpreter.h)


  // The read-text record and text.dat (script/read_text.h).
  CReadText& ReadText() { return read_text_; }
  const CReadText& ReadText() const { return read_text_; }

  // ---- end of script engine

  // ==== Story frame: ScriptState's waits, typing, auto and skip ====
  // (script/story_frame.h, src/script/story_frame.cpp; the screen
  // fade's end in src/script/screen_fade.cpp)
  //
  // The screen of GameMode 2. The story's ScriptState and its values are
  // Story().State() (CStoryState::kScript*); the screen fade kinds are
  // CScreenEffects's kFade*. The panel it asks (IStoryPanel) is the
  // control panel, which runs the system menu.

  CStoryFrame& StoryFrame() { return story_frame_; }

  // What the story frame asks of the game (IStoryFrameHost): the movie
  // frame's state and drawing, the screen fade, the wave.
  bool MovieHoldsStory() const override { return movie_frame_.Playing() && !movie_frame_.Finished(); }
  void ClearMovieFinished() override { movie_frame_.ClearFinished(); }
  void DrawMovieFrame() override { MOVIEPLAY_Flip(); }
  void DrawScreenFade() override { effect_commands_->UpdateScreenFade(device); }
  void DrawLayerWave() override { UpdateWave(); }

  // ---- end of story frame

  // ==== Text and history: scene record, backlog, rollback ====
  // (src/script/scene_history.cpp; the history itself: Story().History(),
  // script/scene_history.h; the text and window commands in
  // src/script/text_commands.cpp)

  // The text command's snapshot of the scene (CStorySeams::SnapshotScene).
  void SnapshotScene() { story_seams_.SnapshotScene(); }

  CSprite rollback_icons[2];                    // 16x16 from systex1, drawn by the rollback screen

  // The text and window commands of the command table
  // (script/text_commands.h); the text command's snapshot of the scene
  // (ISceneSnapshot) is SnapshotScene.
  CTextCommands& TextCommands() { return *text_commands_; }
  void TakeSceneSnapshot() override { SnapshotScene(); }

  // ---- end of text and history

  // ==== Sound and voice ====
  // (the story's sound state: Story().Sound(), script/script_sound_state.h)

  // The players the sound commands drive (a test may point it at its own).
  IScriptSoundPlayers* script_sound = &GlobalScriptSoundPlayers();

  // ---- end of sound and voice

  // ==== Choices ====
  // (the choices themselves: Story().Choices(), script/choices.h)

  // The labels, the gauge cells and the sounds of the choices, set up by
  // Init after the dialog's set-up has made the interface texture.
  CChoicePieces& ChoicePieces() { return choice_pieces_; }
  const CChoicePieces& ChoicePieces() const { return choice_pieces_; }
  // What the choices ask of the game (script/choices.h).
  void EndChoiceMovie() override {
    movie_frame_.DeletePlayer();
    movie_frame_.StopShowing();
  }
  bool MenuOpen() const override { return system_menu_.MenuOpen(); }

 private:
  CChoicePieces choice_pieces_;

 public:
  // ---- end of choices

  // ==== Menus and the in-game panel ====

  // The system menu (src/screens/system_menu.h): the in-game panel opens
  // it and runs it every story frame while it is open.
  CSystemMenu& SystemMenu() { return system_menu_; }
  const CSystemMenu& SystemMenu() const { return system_menu_; }

  // The in-game panel (src/screens/control_panel.h): the menu icon, the
  // auto and skip buttons and the story's shortcut keys, run by the story
  // frame.
  CControlPanel& ControlPanel() { return control_panel_; }
  const CControlPanel& ControlPanel() const { return control_panel_; }

  // ---- end of menus and the in-game panel

  // ==== Screen: title ====

  // The title screen (src/screens/title_screen.h), registered for
  // GameMode 6; the seams below are the story's (src/app/adv_title_return.cpp).
  CTitleScreen& Title() { return title_; }
  const CTitleScreen& Title() const { return title_; }

  // Ends the running story and shows the title (the dialog's yes to
  // returning, @QUIT_TO_OP, the end of the ending): fades the music and
  // effects out and stops them at once, fades the voices out slowly,
  // writes text.dat; afterwards GameMode 6 and sub-state 20.
  void ReturnToTitle();
  // The reset before a story starts from a menu (the title's new game, the
  // memories gallery's replay): the message window, the layers and the
  // load caches as a new story finds them, auto and skip off, and a black
  // frame. Without `characters` (the CG gallery's replay) the character
  // slots are only hidden: their pictures, places and load caches stay.
  void ResetNewStory(bool characters = true);

  // The title's background: blank on channel 1, the title picture on
  // channel 0 and shown, the fade quad opaque (the set-up, the galleries'
  // way back).
  void ShowTitleBackground() override;
  // What the title asks of the game (screens/title_screen.h).
  void StartTitleStory(const std::string& script_member) override { StartNewStory(script_member); }
  void OpenTitleConfirm() override { OpenConfirmDialog(); }

  static constexpr int kTitleItems = CTitleScreen::kTitleItems;
  static constexpr int kTitleItemCols = CTitleScreen::kTitleItemCols;
  static constexpr int kTitleItemRows = CTitleScreen::kTitleItemRows;

  // ---- end of title

  // ==== Screen: options ====
  // (src/screens/option_screen.h)

  COptionScreen& Options() { return option_screen_; }
  const COptionScreen& Options() const { return option_screen_; }

  // ---- end of options

  // ==== Screen: save/load ====
  // (src/screens/saveload_screen.h)

  // The game object is its question box (IQuestionBox: the confirm
  // dialog's HitQuestionButtons and DrawQuestionBox) and its restore
  // (ISceneRestore: SaveLoad_ReadSlot and EnterLoadedStory).
  CSaveLoadScreen& SaveLoadScreen() { return saveload_screen_; }
  const CSaveLoadScreen& SaveLoadScreen() const { return saveload_screen_; }

  // ---- end of save/load

  // ==== Restoring a scene: a saved slot, a rollback entry ====
  // (screens/story_seams.h; the caches in src/screens/adv_restore.cpp)

  using RestoreVariant = ::RestoreVariant;

  // For the save/load and rollback screens: CStorySeams::ReadSlot and
  // RestoreRollback.
  bool SaveLoad_ReadSlot(int slot) { return story_seams_.ReadSlot(slot); }
  void Rollback_Restore(int index) { story_seams_.RestoreRollback(index); }
  // The two background and six character picture-name caches emptied, so
  // that the next load of each really loads.
  void ClearPictureCaches();

  // ---- end of restoring a scene

  // ==== Screen: rollback ====
  // (src/screens/rollback_screen.h)

  // The game object is its restore (ISceneRestore: Rollback_Restore) and
  // hands it the story's sound players (script_sound).
  IScriptSoundPlayers& StorySound() override { return *script_sound; }
  CRollbackScreen& RollbackScreen() { return rollback_screen_; }
  const CRollbackScreen& RollbackScreen() const { return rollback_screen_; }

  // ---- end of rollback

  // ==== Screens: galleries (CG, memories, sound, movie) ====
  // (src/screens/cg_gallery.h, memories_gallery.h, sound_gallery.h,
  // movie_gallery.h and gallery_kit.h; adv_device_objects.cpp for the
  // release; the configuration and data.dat in script/gallery_record.cpp)
  //
  // The CG (GameMode 8) and memories (9) galleries show pages of 160x120
  // thumbnails over a full-screen picture, with page tabs and the back
  // button; an unlocked thumbnail replays its script in the story
  // ("SCP\CG\%02d.scp", "SCP\OMOIDE\%02d.scp"), whose end comes back to
  // the gallery through gallery_return_mode (ScriptEndOfFile, #cg_quit).
  // The sound (12) and movie (11) galleries list tracks and movies with
  // four control buttons (previous, play, stop, next) and a pulsing
  // highlight. Every gallery leaves for the title (GameMode 6, title_state
  // 20) by the back button, a right click or Esc. Entering is the
  // caller's: the gallery's Enter, Init or Open, then the GameMode.
  //
  // The shared drawing, input and buttons of the galleries
  // (src/screens/gallery_kit.h).
  static constexpr int32_t kGalleryHoverItem = CGalleryKit::kGalleryHoverItem;
  static constexpr int32_t kGalleryHoverTab = CGalleryKit::kGalleryHoverTab;
  static constexpr int32_t kGalleryHoverBack = CGalleryKit::kGalleryHoverBack;
  static constexpr int32_t kGalleryPrevious = CGalleryKit::kGalleryPrevious;
  static constexpr int32_t kGalleryPlay = CGalleryKit::kGalleryPlay;
  static constexpr int32_t kGalleryStop = CGalleryKit::kGalleryStop;
  static constexpr int32_t kGalleryNext = CGalleryKit::kGalleryNext;
  static constexpr int kMovieGalleryEntries = CMovieGallery::kEntries;

  // Releases the gallery screens' textures (at clean-up only).
  void ReleaseGalleryTextures();
  // The galleries' replays (IGalleryReplay): BeginStory with their start.
  bool BeginCgReplay(const std::string& script_member) override {
    return BeginStory(script_member, StoryStart::kCgReplay);
  }
  bool BeginMemoriesReplay(const std::string& script_member) override {
    return BeginStory(script_member, StoryStart::kMemoriesReplay);
  }

  // -- CG gallery (src/screens/cg_gallery.h)

  CCgGallery& CgGallery() { return cg_gallery_; }
  const CCgGallery& CgGallery() const { return cg_gallery_; }

  // -- memories gallery (src/screens/memories_gallery.h)

  CMemoriesGallery& MemoriesGallery() { return memories_gallery_; }
  const CMemoriesGallery& MemoriesGallery() const { return memories_gallery_; }

  // -- sound gallery (src/screens/sound_gallery.h)

  CSoundGallery& SoundGallery() { return sound_gallery_; }
  const CSoundGallery& SoundGallery() const { return sound_gallery_; }

  // -- movie gallery (src/screens/movie_gallery.h)

  CMovieGallery& MovieGallery() { return movie_gallery_; }
  const CMovieGallery& MovieGallery() const { return movie_gallery_; }


  // Leaving for the title (the back button, a right click, Esc): GameMode
  // 6 at its music step, the cancel sound, the title background on channel
  // 0 (blank on 1) and shown, the fade quad opaque; the sound and movie
  // galleries also stop the music, so that the title starts its own
  // (adv_navigation.cpp).
  void LeaveGalleryForTitle(bool stop_music) override;

  // The unlock flags and the gallery configuration (script/gallery_record.h).
  CGalleryRecord& GalleryRecord() { return gallery_record_; }
  const CGalleryRecord& GalleryRecord() const { return gallery_record_; }

  // ---- end of galleries

  // ==== Movie ====
  // (movie/movie_screen.h; the script's movie commands in
  // src/script/script_sound_state.cpp)
  //
  // The movie frame is GameMode 1's screen (the opening) and draws the
  // movies of the story and the movie gallery.

  CMovieScreen& MovieFrame() { return movie_frame_; }
  const CMovieScreen& MovieFrame() const { return movie_frame_; }
  // Forwards for the code that still asks the game object.
  // The story frame's movie step on this frame's device and input.
  void MOVIEPLAY_Flip();

 private:
  CMovieScreen movie_frame_{*this, settings_.Record(), clock_};

 public:
  // ---- end of movie

  // ==== Navigation: how the screens move between each other ====
  // (src/app/adv_navigation.cpp; base/navigator.h)
  //
  // Each does what its callers did before in their place, in the same
  // order: ShowMode sets GameMode, the Enter ones run the screen's entry
  // (the save/load, option and rollback screens' Enter and Open, the
  // galleries' Enter, Init and Open) with its GameMode,
  // ReturnToTitle(from) ends in ReturnToTitle() below.

  // The game mode: the screen shown (base/game_mode.h).
  int32_t Mode() const override { return game_mode_; }
  void ShowMode(int32_t mode) override { game_mode_ = mode; }
  void EnterSaveLoad(bool save, int32_t return_mode) override;
  void EnterOptions(int32_t return_mode) override;
  void EnterRollback() override;
  void EnterGallery(int32_t gallery_mode) override;
  void ReturnToGallery(int32_t gallery_mode, bool title_music_step) override;
  void ReturnToTitle(TitleReturn from) override;
  void AskConfirm(int32_t dialog_kind) override;

  // ---- end of navigation

 private:
  // Pointer-inside test and the cursor picture (MainProc step).
  void UpdatePointer();
  void ShowCursor(Cursor cursor);

  IProgramRequests* program_ = nullptr;
  int32_t game_mode_ = kModeNone;
  std::array<IScreen*, kGameModeCount> screens_{};
  IScreen* dialog_ = nullptr;
  CReadText read_text_;                               // text.dat
  CGalleryRecord gallery_record_;                     // data.dat and the gallery configuration
  CMessageWindow message_window_;                     // lives beyond the stories
  // The program's requests as the screens hold them: Program() at each call.
  class CProgramForward final : public IProgramRequests {
   public:
    explicit CProgramForward(const CADV& adv) : adv_(adv) {}
    void RequestQuit() override { adv_.Program().RequestQuit(); }
    void RequestWindowSwitch() override { adv_.Program().RequestWindowSwitch(); }
    bool Windowed() const override { return adv_.Program().Windowed(); }
    IPlatformWindow* Window() const override { return adv_.Program().Window(); }

   private:
    const CADV& adv_;
  };
  CProgramForward program_forward_{*this};
  COptionScreen option_screen_{kit_, settings_, message_window_, *this, program_forward_, gSystemPack};  // GameMode 4
  std::unique_ptr<CStory> story_;                     // the running story
  CStorySeams story_seams_{*story_, *this, kit_, message_window_, system_menu_, *this, rollback_icons};
  // The screens made from the areas above and the story (after them).
  CSaveLoadScreen saveload_screen_{kit_, *story_, settings_, work_picture, *this, *this, *this, gSystemPack};
  CRollbackScreen rollback_screen_{*story_, message_window_, kit_, rollback_icons, *this, *this, *this};
  CSystemMenu system_menu_{message_window_, story_frame_, kit_, *this};
  CGalleryKit gallery_kit_{kit_, work_picture, gSystemPack, saveload_screen_.PageTabs(), *this};
  CCgGallery cg_gallery_{gallery_kit_, kit_, gallery_record_, work_picture, gSystemPack, gThumbPack, *story_, *this};
  CMemoriesGallery memories_gallery_{gallery_kit_, gallery_record_, work_picture, gSystemPack,
                                     gThumbPack,   *story_,         *this};
  CSoundGallery sound_gallery_{gallery_kit_, kit_, gallery_record_, settings_, *this};
  CTitleScreen title_{kit_, work_picture, gSystemPack, *story_, *this, *this};  // the screen of GameMode 6
  CMovieGallery movie_gallery_{gallery_kit_, title_, *this, movie_frame_, kit_, gallery_record_};
  // The screen of GameMode 2 and the panel it asks (after the story they
  // hold).
  CStoryFrame story_frame_{*story_, message_window_, control_panel_, kit_, *this, *this, frame_input};
  CControlPanel control_panel_{*story_, message_window_, kit_, system_menu_, story_frame_, *this};
  std::unique_ptr<CEffectCommands> effect_commands_;  // made after the story
  std::unique_ptr<CTextCommands> text_commands_;
};
