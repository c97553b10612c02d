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
// src/script/adv_script_*.cpp, src/screens/adv_title.cpp, ... for the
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
//   CMethodScreen<&CADV::TITLE_Proc, &CADV::TITLE_Flip>
// The game object is the INavigator (base/navigator.h) the screens move
// through.
//
// Testing in-process
// ------------------
// tests/adv_test_host.h builds the whole frame without a process or a
// window: a CProgram on the heap (its CADV and CFrameLoop) on the offscreen
// drawing device, a CHeadlessWindow, the scripted input source behind
// gInput and a fixed-step clock:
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
// work as they do in the game. A test may put screens of its own in place
// of the game's (SetScreen, SetDialog) to watch the dispatch.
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
#include "movie/movie_opener.h"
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
#include "screens/memories_gallery.h"
#include "screens/movie_gallery.h"
#include "screens/rollback_screen.h"
#include "screens/saveload_screen.h"
#include "screens/save_slot.h"
#include "screens/sound_gallery.h"
#include "screens/system_menu.h"
#include "script/effect_commands.h"
#include "script/gallery_record.h"
#include "script/read_text.h"
#include "script/scene_record.h"
#include "script/script_command.h"
#include "script/script_tokens.h"
#include "script/story.h"
#include "script/message_window.h"
#include "script/story_frame.h"
#include "script/story_panel.h"
#include "script/text_commands.h"
#include "sound/script_sound.h"
#include "sound/system_sound.h"

class CMoviePlayer;
class CPicturePrefetch;
class IPlatformWindow;
class IScreen;
struct AdvMethodScreens;

class CADV : public INavigator, public IStoryPanel, public IFrameClient, public IEffectPictures, public ISceneSnapshot {
 public:
  // ==== Object, frame and input: the frame state every screen reads ====
  // (adv.cpp; the frame's input: base/frame_input.h)

  CADV();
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

  // Opens the yes/no dialog with "no" chosen; its kind stays as set. Does
  // nothing while it is open (src/screens/adv_dialog.cpp).
  void OpenConfirmDialog();

  // One frame of the open dialog (after the screen's own steps): pointer
  // and arrow keys choose, Esc or the held right button close it, and a
  // decide acts on the choice: no closes it; yes ends the program (kind 0)
  // or returns to the title (any other kind).
  void DIALOG_Proc();

  // The yes/no question box of the dialog and the save/load screen's
  // overwrite question. Hit: the button the pointer box overlaps into
  // *choice (0 yes, 1 no; a later match wins); true when it is over one.
  // Draw: the 320x128 box in colour, the two buttons with the chosen one
  // lit (neither drawn for another choice), the question centred above.
  bool HitQuestionButtons(int32_t* choice);
  void DrawQuestionBox(const char* question, uint32_t colour, int32_t choice);

  // Whether it is open: frame_input.DialogOpen().
  int32_t dialog_kind = 0;      // kDialogQuit or kDialogReturnToTitle
  int32_t dialog_choice = 0;    // 0 yes, 1 no; any other value chooses nothing
  uint8_t quit_confirmed = 0;   // the dialog's yes to quitting: raises the quit request

  static constexpr int32_t kDialogQuit = 0;
  static constexpr int32_t kDialogReturnToTitle = 1;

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
  // (src/script/adv_bg_*.cpp)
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

  // The layer set-up, run once by Init: both layers' resources (logged
  // with their times), the message window's start state, the movie quad,
  // ScriptState 50 and the rollback switch on.
  void BGCHR_Init();
  // The time step of a layer effect this frame: the frame milliseconds,
  // twice that at effect speed 1; the plain milliseconds while the ending
  // runs.
  uint32_t LayerEffectStep() const;
  // True when layer effects finish at their next update: the skip key is
  // held or the effect speed is 2, and the ending does not run.
  bool LayerEffectsFinishNow() const;
  // The wave tick of the story frame (while a wave flag is set): the
  // amplitude grows towards its target over 10 s; when the effect timer
  // runs out both wave flags, the effect-busy flag and ScriptState clear.
  void UpdateWave();

  static constexpr int kLayerCell = 16;  // cell side in pixels
  static constexpr int kGridColumns = CScreenEffects::kGridColumns;
  static constexpr int kGridRows = CScreenEffects::kGridRows;

  // Load stamps on the clock (ms): read start, read end, upload start,
  // upload end. Set by both picture loaders and the layer set-up.
  uint32_t load_stamps[4] = {};

  // The effect grid, the wave's and the quake's state are the story's
  // screen effects (Story().Effects()).

  // The layer commands write their scene-record fields into the live
  // record (Story().History().Live()) directly: the background names as
  // the script wrote them (without "BG\"), and the wave flags, which the
  // layers read from there.

  // -- background layer: two channels of 50 x 38 cells over eight textures
  //
  // The current channel and the effects are the story's CBgLayer
  // (script/bg_layer.h, Story().Bg()); the game object holds the pictures.

  // Creates the background textures and cells and resets the cross-fade.
  void InitBG();
  // Every cell of channel 0 to alpha 255, every cell of channel 1 to alpha
  // (clamped to 0..255).
  void SetBGAlpha(int alpha);
  // Decodes the PNG member into the channel's textures: from system.pkd
  // when the name contains "SYSTEM", else from bg.pkd. In the story a
  // member the channel already holds is not loaded again. False (channel
  // and cache unchanged) when the member cannot be decoded.
  bool SubBGLoadFromPNG(const std::string& member, int channel);
  // Every texel of the channel's eight textures becomes 0 and its load
  // cache is emptied: the channel shows nothing.
  void BlankBGChannel(int channel);

  // The wave's "step,amplitude,time,rate" argument of the raster commands:
  // the row step, the target amplitude and the effect timer from the first
  // three numbers, the amplitude back to 0. With fewer than four fields the
  // argument error line, nothing changed and false.
  bool SetWaveFromArgument(const std::string& command, const std::string& argument);

  static constexpr int kBgTexturesPerChannel = 8;
  static constexpr int kBgWidth = 800;
  static constexpr int kBgHeight = 600;

  CDynamicTexture bg_textures[2 * kBgTexturesPerChannel];  // channel k: 8k .. 8k + 7
  CSprite bg_cells[2][kGridColumns][kGridRows];            // [channel][column][row]
  std::string bg_cache[2];                                  // member each channel's textures hold

  // -- character layer (src/script/adv_chr_layer.cpp, adv_chr_load.cpp,
  //    adv_chr_commands.cpp)
  //
  // The slots, their places and effects are the story's CChrLayer
  // (script/chr_layer.h, Story().Chr()); the game object holds the layer's
  // pictures: per slot buffer five textures, the cells and their
  // silhouette twins, and the load cache.

  static constexpr int kChrSlots = CChrLayer::kChrSlots;
  static constexpr int kChrBuffers = CChrLayer::kChrBuffers;
  static constexpr int kChrGrids = CChrLayer::kChrGrids;
  static constexpr int kChrColumns = CChrLayer::kChrColumns;
  static constexpr int kChrRows = CChrLayer::kChrRows;
  static constexpr int kChrTexturesPerBuffer = CChrLayer::kChrTexturesPerBuffer;
  static constexpr int kChrPictureWidth = CChrLayer::kChrPictureWidth;
  static constexpr int kChrPictureHeight = CChrLayer::kChrPictureHeight;

  // Creates the textures and the cell grids and resets the three slots;
  // once, from the layer set-up.
  void InitChr();
  // alpha on every picture cell, alpha / 2 on every silhouette cell.
  void SetChrAlpha(int slot, int buffer, int alpha);
  // Every texel of the slot buffer's five textures becomes 0.
  void UploadChrImage(int slot, int buffer);
  // Puts the picture of the chr.pkd member into the slot buffer. True when
  // the buffer holds it afterwards (loaded now, or already there by the
  // byte-exact name cache); false when it cannot be decoded, leaving the
  // buffer and its cache entry as they were. Only the top-left 512x600
  // pixels are used; cells beyond a smaller picture stay transparent.
  bool SubChrLoadFromPNG(int slot, int buffer, const std::string& member);

  CDynamicTexture chr_textures[kChrGrids * kChrTexturesPerBuffer];  // grid g: 5g .. 5g + 4
  CSprite chr_cells[kChrGrids][kChrColumns][kChrRows];
  CSprite chr_shadow_cells[kChrGrids][kChrColumns][kChrRows];
  std::string chr_name_cache[kChrGrids];  // member whose picture each grid holds

  // The layer's fields of the scene record: the picture names of the six
  // slot buffers as @chr_load got them (without "CHR\\") are written into
  // the live record's chr_names; the character wave flag, which the layer
  // reads live, is its chr_wave.

  // -- end of character layer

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
  ScriptCommandAreas ScriptAreas(const FrameContext& frame);

  // ---- end of screen effects and the frame animation

  // ==== Story seams: where a story begins and where it is left ====
  // (src/script/adv_script_start.cpp)
  //
  // A story is the running script with its scene, the live scene record,
  // the backlog and the rollback history. Every story begins through
  // BeginStory (a new game from the title or --start, a scene replayed
  // from the CG or memories gallery); a loaded slot goes on as a story of
  // its own through EnterLoadedStory. Every way out of a story goes
  // through LeaveStory: the return to the title (the dialog, @QUIT_TO_OP,
  // the end of the ending), the end of a replayed script, a restored scene
  // (a loaded slot, a rollback entry) and the start of the next story.
  // Whatever one story must not hand on to the next is cleared here and
  // nowhere else.

  enum class StoryStart { kNewGame, kCgReplay, kMemoriesReplay };

  // Begins the story at a script of system.pkd. The story before is left
  // (LeaveStory); GameMode 2 and ScriptState 0; the script goes into the
  // token stream; the layers are reset (ResetNewStory: a CG replay keeps
  // the character pictures and only hides the slots); nothing of the scene
  // before stays in the record, the backlog or the history
  // (ForgetStoryScene); the rollback is on. A new game returns to no
  // gallery and offers the four menu icons; a replay returns to its
  // gallery and offers only options and the title. A missing script is the
  // interpreter's to report (the stream answers "EOF"); the story starts
  // regardless. False when the script could not be loaded.
  bool BeginStory(const std::string& script_member, StoryStart start);
  // A new game at a script (the title's, --start).
  bool StartNewStory(const std::string& script_member) { return BeginStory(script_member, StoryStart::kNewGame); }
  // The story is left: the ending flag of @ending_start and its fade
  // counter are cleared, so that no right click of a later story takes it
  // for the ending skip, and the wave flags of the live record, so that no
  // wave of it goes on over the title or the next scene.
  void LeaveStory();
  // The scene record and the histories of a story that begins: the
  // record's music name, playing and looping flags, the effect channels'
  // names and flags, the character and background picture names and the
  // slot comment emptied, with the interpreter's own copies of them
  // (the story's sound state: the music name and flags) and the effect channels' sounds
  // (so that the record does not name them at the next text); the backlog
  // and the rollback history empty (count 0).
  void ForgetStoryScene();
  // After the save/load screen has restored a slot: the system menu
  // closed, auto and skip off, the message window's page cleared, GameMode
  // 2. The loaded story is a normal one whatever ran before (a gallery
  // replay too): its end returns to the title and its menu offers the four
  // icons.
  void EnterLoadedStory();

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
  // CScreenEffects's kFade*. The game object is the panel it asks
  // (IStoryPanel: the control panel and the system menu).

  CStoryFrame& StoryFrame() { return story_frame_; }

  void Run(FrameContext& frame) override;
  bool MenuOpen() const override { return system_menu_.MenuOpen(); }
  bool PointerOnButton() const override { return panel_button != 0; }

  // ---- end of story frame

  // ==== Text and history: scene record, backlog, rollback ====
  // (src/script/scene_history.cpp; the history itself: Story().History(),
  // script/scene_history.h; the text and window commands in
  // src/script/text_commands.cpp)

  // Copies the live scene into the live record: layers, script name and
  // the position of the "@text," token just read, the character-name
  // table, the name plate as shown now, the clickable-region state, music
  // and effect channels with their playing and looping flags, the rollback
  // flag.
  void SnapshotScene();
  // Count 0, every backlog entry emptied, the rollback screen's icons set
  // up (CADV::Init).
  void ClearBacklog();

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
  // (the choices themselves: Story().Choices(), script/choices.h; the
  // labels' and gauge's set-up in src/script/choices.cpp)

  // Sets up the four labels (the message window's glyph table for the
  // circled digits) and the gauge cells of the timed choice (Init, after
  // the dialog's set-up has made the interface texture).
  void SELECT_Init();

  // One per row; also the timed choice's.
  CGlyphText choice_labels[CChoices::kChoiceMax];
  // The timed choice's gauge cells from the interface texture: elapsed
  // (224, 208), remaining (240, 208, drawn additively), 16x16 each.
  CSprite gauge_cells[2];
  // The ticking (4), beep (5) and time-out (6) sounds of the timed choice
  // (a test may point it at its own).
  ISystemSoundPlayers* system_sound = &GlobalSystemSoundPlayers();

  // ---- end of choices

  // ==== Menus and the in-game panel ====

  // The system menu (src/screens/system_menu.h): the in-game panel opens
  // it and runs it every story frame while it is open.
  CSystemMenu& SystemMenu() { return system_menu_; }
  const CSystemMenu& SystemMenu() const { return system_menu_; }
  CSystemMenu system_menu_{*this};

  // The in-game panel (src/screens/adv_control_panel.cpp): the turning
  // menu icon (menu_icon, menu_icon_angle), the auto and skip buttons
  // (panel_pieces: auto off, auto on, skip off, skip on) and the story's
  // shortcut keys. Run by the story's drawing step in the states that show
  // the message window, after the layers: it draws the message window
  // itself, then the panel, unless the window is hidden.
  void CONTROLPANEL_Proc();

  // 1 while the pointer is over the auto or skip button this frame; the
  // story's procedure then leaves the click to the panel.
  uint8_t panel_button = 0;

  // ---- end of menus and the in-game panel

  // ==== Screen: title ====

  // (src/screens/adv_title.cpp)
  //
  // Sub-states: 0..19 the entry frame (act as 20), 20 starts the title
  // music, 21 the menu, 22 the new game's fade-out, 30 / 40 / 60 enter the
  // CG, memories and sound galleries (50 the movie gallery, which no menu
  // item leads to). The galleries come back with 20; the
  // option and save/load screens come back to 21 as they left it.

  // Prepares the title: cuts the menu items and the timed-choice panel into
  // the title textures, stops the music and effects, loads the title
  // background and the seven interface sounds. Init runs it once; the
  // return to the title again.
  void TITLE_Init();
  // The title's frame: it draws and also reads the input (the title has no
  // procedure).
  void TITLE_Flip();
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
  void ShowTitleBackground();

  // Steps of the title's frame.
  void DrawTitleItems();
  void StartTitleMusic();
  void TitleMenuFrame();

  static constexpr int kTitleItems = 7;
  static constexpr int kTitleItemCols = 16;
  static constexpr int kTitleItemRows = 3;
  static constexpr int kBattlePanelCols = 44;
  static constexpr int kBattlePanelRows = 12;
  // The items and the panel take 864 tiles: the first four title textures.
  // The others are never drawn and not made.
  static constexpr int kTitleTiles = kTitleItems * kTitleItemCols * kTitleItemRows + kBattlePanelCols * kBattlePanelRows;
  static constexpr int kTitleTexturesInUse = (kTitleTiles + 255) / 256;

  int32_t title_state = 0;        // the title screen's sub-state
  int32_t title_hover = 0;        // the item last under the pointer, 0..6; outlives visits elsewhere
  float title_fade_timer = 0;     // the new game's fade-out, 0 to past 256 in 500 ms
  // Item i's picture in 16x16 tiles: [item][column][row].
  CSprite title_item_sprites[kTitleItems][kTitleItemCols][kTitleItemRows];
  // SYSTEM\battle_select.png in 16x16 tiles, [column][row]: cut by the
  // title's set-up, drawn by the timed choice.
  CSprite battle_panel_sprites[kBattlePanelCols][kBattlePanelRows];

  // ---- end of title

  // ==== Screen: options ====

  // (src/screens/adv_option.cpp)
  //
  // The settings on two pages chosen with tabs: page 0 the window mode,
  // the text and the automatic modes, page 1 the volume levels. A decided
  // button writes its value into settings at once; the text style, the
  // volumes and the window mode take effect at once too. Leaving by
  // cancel or the back button writes system.dat.

  // The set-up, once from Init after the dialog's: the rounded boxes'
  // sprites, the tab labels and CONFIG\OPTION.png in 16x16 cells (black
  // where the picture is missing or does not reach).
  void OPTION_Init();
  // Mode 4's procedure (the pointer, the keys, the decision) and drawing
  // step.
  void OPTION_Proc();
  void OPTION_Flip();
  // Shows the screen with the page it was left on; it goes back to
  // return_mode.
  void OPTION_Enter(int32_t return_mode);

  static constexpr int kOptionPictureTextures = 8;
  static constexpr int kOptionPictureCols = 50;
  static constexpr int kOptionPictureRows = 38;

  int32_t option_return_mode = 0;  // GameMode to go back to
  int32_t option_page = 0;         // 0 or 1; kept between visits
  int32_t option_hovered_tab = 0;  // the tab touched this frame (valid with a touch)
  int32_t option_hovered_row = -1;    // the button's row under the pointer this frame, or -1
  // The button's column: 0 when a tab is touched, -1 when the back button
  // is (with the row -1, the back button is lit and a decide key leaves);
  // otherwise it keeps its last value.
  int32_t option_hovered_column = 0;
  ScreenRect option_hovered_rect = {};  // hit rectangle of the hovered button
  CDynamicTexture option_textures[kOptionPictureTextures];
  CSprite option_cells[kOptionPictureCols][kOptionPictureRows];
  CSprite option_tab_labels[2];  // 16x96 from the interface texture

  // ---- end of options

  // ==== Screen: save/load ====
  // (src/screens/saveload_screen.h)

  CSaveLoadScreen saveload_screen{*this, *this, gSystemPack};
  // Page tabs 0..4 (systex2), cut by the save/load screen's set-up, drawn
  // by the galleries too.
  static constexpr int kSaveLoadPages = CSaveLoadScreen::kSaveLoadPages;
  CSprite page_tab_sprites[kSaveLoadPages];

  // ---- end of save/load

  // ==== Restoring a scene: a saved slot, a rollback entry ====
  // (src/screens/adv_restore.cpp)
  //
  // Both turn a scene record back into the running story through one
  // procedure (RestoreScene): the story that ran is left (LeaveStory), the
  // record becomes the live record, the layers load its pictures anew (the
  // picture caches are emptied first) and a background channel or a
  // character buffer it names no picture for shows nothing, the character
  // buffers take the record's alphas, its looping effects and its music
  // start again (an effect channel it names no file for is emptied), the
  // page starts without the click-wait sign, the script goes back to the
  // "@text," token that made the record, and ScriptState 0 lets that
  // text command run again on the next story frame (it shows the text,
  // the speaker and the voice, and starts the new backlog and history).
  // No effect, fade or wait of the scene before is left running. The
  // callers switch auto and skip off and set GameMode 2 themselves.

  using RestoreVariant = ::RestoreVariant;

  // Reads slot's file (SAVE\<slot>.dat) and restores it: false, with
  // nothing changed, when the file is missing, or (with the log line
  // "Savedata version info is Different this version.") when it is short
  // or its version is not 1000. Before the restore the music, the playing
  // effects 0..7 and the playing voices 0..7 start fading out at speed 0.
  bool SaveLoad_ReadSlot(int slot);
  // Restores rollback history entry index (0..49; anything else does
  // nothing).
  void Rollback_Restore(int index);
  // The common procedure: the record becomes the live record and the scene
  // is made from it. The load variant also shows
  // the message window and takes the rollback switch from the record; the
  // rollback variant reads an effect file again only when its channel holds
  // another one.
  void RestoreScene(const SaveRecord& record, RestoreVariant variant);
  // The two background and six character picture-name caches emptied, so
  // that the next load of each really loads.
  void ClearPictureCaches();
  // Every effect of the scene stopped where it is: the effect-busy flag,
  // the layers' cross-fades, slides, wipe, moves, turns and fades, the
  // quake, the screen fade and the timed wait.
  void ClearSceneEffects();

  // ---- end of restoring a scene

  // ==== Screen: rollback ====
  // (src/screens/rollback_screen.h)

  CRollbackScreen rollback_screen{*this, *this};

  // ---- end of rollback

  // ==== Screens: galleries (CG, memories, sound, movie) ====
  // (src/screens/adv_gallery_*.cpp; adv_device_objects.cpp for the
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
  // Hover kinds: what the pointer last rested on; it stays until the
  // pointer rests on something else, and the decide keys act on it.
  static constexpr int32_t kGalleryHoverItem = 0;  // a thumbnail or a control button
  static constexpr int32_t kGalleryHoverTab = 1;
  static constexpr int32_t kGalleryHoverBack = 3;
  // Control-button actions (sound and movie galleries).
  static constexpr int32_t kGalleryPrevious = 0;
  static constexpr int32_t kGalleryPlay = 1;
  static constexpr int32_t kGalleryStop = 4;
  static constexpr int32_t kGalleryNext = 5;

  static constexpr int kThumbCols = kGalleryThumbCols;
  static constexpr int kThumbRows = kGalleryThumbRows;
  static constexpr int kCgCells = CCgGallery::kCells;  // thumbnails on a CG page
  static constexpr int kCgPictures = CCgGallery::kPictures;  // the placeholder and 30 thumbnails
  static constexpr int kCgThumbTextures = CCgGallery::kThumbTextures;
  static constexpr int kMemoriesCells = CMemoriesGallery::kCells;  // places on a memories page
  static constexpr int kMemoriesPictures = CMemoriesGallery::kPictures;  // the placeholder and 19 thumbnails
  static constexpr int kMemoriesThumbTextures = CMemoriesGallery::kThumbTextures;
  static constexpr int kMovieGalleryEntries = 9;
  static constexpr int kGalleryButtons = 8;        // [2k] lit, [2k + 1] normal: play, previous, next, stop
  // The back button's hit box (it is drawn 64x64 at 728, 528).
  static constexpr ScreenRect kGalleryBackBox = {720, 520, 784, 584};

  // Releases the gallery screens' textures (at clean-up only).
  void ReleaseGalleryTextures();

  // -- CG gallery (src/screens/cg_gallery.h)

  CCgGallery& CgGallery() { return cg_gallery_; }
  const CCgGallery& CgGallery() const { return cg_gallery_; }
  CCgGallery cg_gallery_{*this};

  // -- memories gallery (src/screens/memories_gallery.h)

  CMemoriesGallery& MemoriesGallery() { return memories_gallery_; }
  const CMemoriesGallery& MemoriesGallery() const { return memories_gallery_; }
  CMemoriesGallery memories_gallery_{*this};

  // -- sound gallery (src/screens/sound_gallery.h)

  CSoundGallery sound_gallery{*this};

  // -- movie gallery (src/screens/movie_gallery.h)

  CMovieGallery movie_gallery{*this};

  // -- shared by the galleries (adv_gallery_common.cpp)

  // A picture of system.pkd (a blank 800x608 one when it cannot be read)
  // cut into the 50 x 38 cells over textures made on first use.
  void CutGalleryBackground(const char* member, CDynamicTexture* textures, CSprite (*cells)[kGridRows]);
  void DrawGalleryBackground(CSprite (*cells)[kGridRows]);
  // Thumbnail places: cell k's picture and shadow (k = 4 row + column).
  static float GalleryCellX(int cell);
  static float GalleryCellY(int cell);
  static ScreenRect GalleryCellBox(int cell);
  static ScreenRect GalleryTabBox(int tab);
  void DrawGalleryThumbnail(CSprite (*tiles)[kThumbRows], int cell, CSprite* shadow);
  // The back button, lit for hover kind 3.
  void DrawGalleryBackButton(int32_t hover_kind);
  // The crawling frame around a chosen thumbnail.
  void DrawGallerySelectionFrame(int cell);
  void DrawGalleryPageTabs(int32_t count, int32_t page, int32_t hovered);
  // The input of a thumbnail page (CG and memories galleries). Unless the
  // confirm dialog is open, the pointer is tested against the back button
  // (selection 0), the cells k below `cells` whose chooseable[k] is set
  // (selection k + 1) and the first `tabs` page tabs, in that order, each
  // hit setting the hover kind. Then a cancel, or a decide on the back
  // button, leaves for the title, and a decide on a tab turns to its page.
  // True for a decide on a thumbnail, which the gallery replays.
  bool ThumbnailPageInput(const bool* chooseable, int cells, int32_t tabs, int32_t* page, int32_t* selection,
                          int32_t* hovered_tab, int32_t* hover_kind);
  // Leaving for the title (the back button, a right click, Esc): GameMode
  // 6 at its music step, the cancel sound, the title background on channel
  // 0 (blank on 1) and shown, the fade quad opaque; the sound and movie
  // galleries also stop the music, so that the title starts its own.
  void LeaveGalleryForTitle(bool stop_music) override;
  // The control buttons of the sound and movie galleries.
  void SetupGalleryButtons();
  // Hit tests of the back button and the control buttons into hover kind
  // and action; true when one is under the pointer.
  bool HitGalleryButtons(int32_t* hover_kind, int32_t* action);
  // The back button (lit for hover kind 3), the frame behind the control
  // buttons when framed (the sound gallery's), the four buttons (lit by
  // the action).
  void DrawGalleryButtons(int32_t hover_kind, int32_t action, bool framed);
  // The pulsing highlight bar: the phase advances by the frame's
  // milliseconds (wrapping at 3.6 s).
  void DrawGalleryHighlight(int32_t* phase, uint32_t rgb, float x, float y, float w, float h);

  CSprite gallery_buttons[kGalleryButtons];

  // The unlock flags and the gallery configuration (script/gallery_record.h).
  CGalleryRecord& GalleryRecord() { return gallery_record_; }
  const CGalleryRecord& GalleryRecord() const { return gallery_record_; }

  // ---- end of galleries

  // ==== Movie ====
  // (src/movie/adv_movie_frames.cpp; the script's movie commands in
  // src/script/script_sound_state.cpp)
  //
  // One movie at a time plays full screen through movie_player. Whoever
  // starts one (the opening, @movie_play, the movie gallery) sets
  // movie_playing and clears movie_finished; then, every frame, the screen
  // showing it calls MOVIEPLAY_Flip, which draws the picture, ends the
  // movie at its end or when the player skips it (right click inside the
  // window or Esc, see SkipMovieRequested), deletes the player and sets
  // movie_finished. The story frame draws it between the background and
  // the character layer, holds the story while movie_playing is set and
  // movie_finished clear, and clears movie_finished when it goes on.

  // The opening: "DATA\1\opening" (settings.movie_full_res nonzero) or
  // "DATA\2\opening", started at the end of Init. A file that is missing
  // or cannot be played counts as finished at once, so the title follows
  // on the first frame.
  void OpenOpeningMovie();
  // GameMode 1's procedure: the title follows a finished opening.
  void OPENING_Proc();
  // The movie frame (GameMode 1's drawing step; also the story frame and
  // the movie gallery): nothing unless movie_playing is set.
  void MOVIEPLAY_Flip();

  // Makes a player and opens the movie at a game path at the movie volume
  // of the settings; its extents go into the movie quad. False when the
  // file cannot be read (a player already there is kept) or the movie does
  // not open (the previous player has been deleted, none is left).
  bool OpenMoviePlayer(const std::string& path);
  // Starts the opened player: its texture is taken, movie_playing set and
  // movie_finished cleared.
  void RunMoviePlayer();
  // Deletes the player (picture and sound stop at once); the flags are
  // left as they are.
  void DeleteMoviePlayer();
  // Deletes the player, clears movie_playing and sets movie_finished: a
  // movie that ended, was skipped or is cut off (--start).
  void EndMovie();
  // The skip of a playing movie: a right click with the pointer inside the
  // window or Esc newly pressed (consumed), neither while Alt+Enter is
  // held, the window is inactive or the confirm dialog is open.
  bool SkipMovieRequested();

  uint8_t movie_playing = 0;     // a movie is shown: the layers neither draw nor advance
  std::unique_ptr<CMoviePlayer> movie_player;  // the one player, or null
  CDynamicTexture* movie_texture = nullptr;    // bound for the last movie draw (the player's)
  SpriteVertex movie_quad[4] = {};  // full screen, rows bottom-up (set by BGCHR_Init)
  uint8_t movie_finished = 0;    // the last movie ended, was skipped or could not start
  // How movies are opened (a test may point it at its own).
  IMovieOpener* movie_opener = &GlobalMovieOpener();

  // ---- end of movie

  // ==== Navigation: how the screens move between each other ====
  // (src/app/adv_navigation.cpp; base/navigator.h)
  //
  // Each does what its callers did before in their place, in the same
  // order: ShowMode sets GameMode, the Enter ones run the screen's entry
  // (the save/load and rollback screens' Enter and Open, OPTION_Enter, the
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
  std::unique_ptr<AdvMethodScreens> method_screens_;  // the game's own screens
  CReadText read_text_;                               // text.dat
  CGalleryRecord gallery_record_;                     // data.dat and the gallery configuration
  CMessageWindow message_window_;                     // lives beyond the stories
  CStoryFrame story_frame_{*this, message_window_, *this};  // the screen of GameMode 2
  std::unique_ptr<CStory> story_;                     // the running story
  std::unique_ptr<CEffectCommands> effect_commands_;  // made after the story
  std::unique_ptr<CTextCommands> text_commands_;
};
