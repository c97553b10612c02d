// The game object: one CADV for the whole run, held by the program
// (program.h) beside the frame loop that runs it (frame_loop.h). It makes
// the game's areas (the screens, the story, the interface kit, the layers'
// pictures, the records), links them (app/game_links.h) and runs the
// frame: each frame MainProc hands a FrameContext (base/frame_context.h)
// to the IScreen (base/screen.h) of the current GameMode, first its
// procedure, then the drawing step of the mode the procedure left; the
// confirm dialog's drawing step runs after it while the dialog is open.
// It is the INavigator (base/navigator.h) the screens move through. All of
// it runs on the main thread; the areas are described in their headers and
// in the README's "Source layout". Tests build it through
// tests/adv_test_host.h; a CADV built alone has no window until SetProgram.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/frame_client.h"
#include "app/game_links.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/navigator.h"
#include "base/screen_rect.h"
#include "base/settings.h"
#include "base/settings_store.h"
#include "movie/movie_screen.h"
#include "platform/gfx_device.h"
#include "resources/game_archives.h"
#include "resources/image.h"
#include "resources/interface_kit.h"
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
#include "screens/sound_gallery.h"
#include "screens/story_seams.h"
#include "screens/system_menu.h"
#include "screens/title_screen.h"
#include "script/effect_commands.h"
#include "script/gallery_record.h"
#include "script/layer_pictures.h"
#include "script/message_window.h"
#include "script/read_text.h"
#include "script/script_command.h"
#include "script/story.h"
#include "script/story_frame.h"
#include "script/story_frame_host.h"
#include "script/text_commands.h"
#include "sound/script_sound.h"
#include "sound/sound_system.h"
#include "sound/system_sound.h"

class CInputDevices;
class IClock;
class CMoviePlayer;
class CPicturePrefetch;
class IPlatformWindow;
class IScreen;

class CADV : public INavigator, public IFrameClient {
  // The program's parts the game object is built on; they outlive it.
  const GameArchives& archives_;  // read, never opened, by the areas
  CSoundSystem& sound_;
  IClock& clock_;  // the frame stamp, the layers' pictures and effects

 public:
  CADV(const GameArchives& archives, CSoundSystem& sound, CInputDevices& input, IClock& clock);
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
  // the device objects are the kit's fonts and line object.
  int Frame(uint32_t elapsed_ms, uint32_t start_ms) override { return MainProc(elapsed_ms, start_ms); }
  void CreateDeviceObjects(CGfxDevice* on) override;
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
  // devices, as this frame's screens read them (the window procedure sets
  // the active window on it).
  CFrameInput& FrameInput() { return frame_input; }
  const CFrameInput& FrameInput() const { return frame_input; }
  // The device all drawing goes through (null before Init and after the
  // release at shutdown).
  CGfxDevice* Device() const { return device; }
  // Hands the device over without the set-up (Init's first step; for a
  // game object whose parts are driven without it).
  void SetDevice(CGfxDevice* new_device);
  // The elapsed milliseconds of this frame, the clock time taken between
  // its procedure and its drawing step, and whether frames do game work
  // (not before Init nor during a device reset).
  uint32_t FrameMs() const { return frame_ms; }
  uint32_t FrameStamp() const { return frame_stamp; }
  bool Ready() const { return ready != 0; }

  // Starts decoding the pictures the set-up loads on worker threads, for
  // the set-up to take in its own order (resources/picture_prefetch.h).
  // The start-up calls it before it makes the device; Init, when nothing
  // has, at its start. A second call does nothing.
  void BeginSetupPictures();
  // Ends it: what the set-up did not take is dropped. Init calls it when
  // its loads are done; the start-up when it fails before Init.
  void EndSetupPictures();
  std::unique_ptr<CPicturePrefetch> setup_pictures;

  // The settings record and system.dat; the defaults also clear the
  // gallery-unlock record.
  CSettingsStore& Settings() { return settings_; }
  const CSettingsStore& Settings() const { return settings_; }
  void SetDefaultSettings();

  // The areas.
  CInterfaceKit& Kit() { return kit_; }
  const CInterfaceKit& Kit() const { return kit_; }
  CStory& Story() { return *story_; }
  const CStory& Story() const { return *story_; }
  CStorySeams& Seams() { return story_seams_; }
  const CStorySeams& Seams() const { return story_seams_; }
  CGameLinks& Links() { return links_; }
  CMessageWindow& MessageWindow() { return message_window_; }
  const CMessageWindow& MessageWindow() const { return message_window_; }
  CLayerPictures& LayerPictures() { return layer_pictures_; }
  const CLayerPictures& LayerPictures() const { return layer_pictures_; }
  CReadText& ReadText() { return read_text_; }
  const CReadText& ReadText() const { return read_text_; }
  CGalleryRecord& GalleryRecord() { return gallery_record_; }
  const CGalleryRecord& GalleryRecord() const { return gallery_record_; }
  CChoicePieces& ChoicePieces() { return choice_pieces_; }
  const CChoicePieces& ChoicePieces() const { return choice_pieces_; }
  CEffectCommands& EffectCommands() { return effect_commands_; }
  CConfirmDialog& ConfirmDialog() { return confirm_dialog_; }
  const CConfirmDialog& ConfirmDialog() const { return confirm_dialog_; }
  CMovieScreen& MovieFrame() { return movie_frame_; }
  const CMovieScreen& MovieFrame() const { return movie_frame_; }
  CStoryFrame& StoryFrame() { return story_frame_; }
  CSystemMenu& SystemMenu() { return system_menu_; }
  const CSystemMenu& SystemMenu() const { return system_menu_; }
  CControlPanel& ControlPanel() { return control_panel_; }
  const CControlPanel& ControlPanel() const { return control_panel_; }
  CTitleScreen& Title() { return title_; }
  const CTitleScreen& Title() const { return title_; }
  COptionScreen& Options() { return option_screen_; }
  const COptionScreen& Options() const { return option_screen_; }
  CSaveLoadScreen& SaveLoadScreen() { return saveload_screen_; }
  const CSaveLoadScreen& SaveLoadScreen() const { return saveload_screen_; }
  CRollbackScreen& RollbackScreen() { return rollback_screen_; }
  const CRollbackScreen& RollbackScreen() const { return rollback_screen_; }
  CCgGallery& CgGallery() { return cg_gallery_; }
  const CCgGallery& CgGallery() const { return cg_gallery_; }
  CMemoriesGallery& MemoriesGallery() { return memories_gallery_; }
  const CMemoriesGallery& MemoriesGallery() const { return memories_gallery_; }
  CSoundGallery& SoundGallery() { return sound_gallery_; }
  const CSoundGallery& SoundGallery() const { return sound_gallery_; }
  CMovieGallery& MovieGallery() { return movie_gallery_; }
  const CMovieGallery& MovieGallery() const { return movie_gallery_; }

  // Ends the running story and shows the title (the dialog's yes to
  // returning, @QUIT_TO_OP, the end of the ending): fades the music and
  // effects out and stops them at once, fades the voices out slowly,
  // writes text.dat; afterwards GameMode 6 and sub-state 20.
  void ReturnToTitle();
  // Releases the gallery screens' textures (at clean-up only).
  void ReleaseGalleryTextures();

  // Navigation (base/navigator.h; adv_navigation.cpp).
  int32_t Mode() const override { return game_mode_; }
  void ShowMode(int32_t mode) override { game_mode_ = mode; }
  void EnterSaveLoad(bool save, int32_t return_mode) override;
  void EnterOptions(int32_t return_mode) override;
  void EnterRollback() override;
  void EnterGallery(int32_t gallery_mode) override;
  void ReturnToGallery(int32_t gallery_mode, bool title_music_step) override;
  void ReturnToTitle(TitleReturn from) override;
  void AskConfirm(int32_t dialog_kind) override;
  // Leaving a gallery for the title (the back button, a right click, Esc):
  // GameMode 6 at its music step, the cancel sound, the title background;
  // the sound and movie galleries also stop the music.
  void LeaveGalleryForTitle(bool stop_music) override;

  // The players the sound commands drive (a test may point it at its own).
  IScriptSoundPlayers* script_sound = &sound_.ScriptPlayers();

  CImage32 work_picture;      // set-up steps and screens decode pictures into it
  CSprite rollback_icons[2];  // 16x16 from systex1, drawn by the rollback screen

 private:
  // The layer set-up, run once by Init (adv_layers.cpp): both layers'
  // resources, the message window's start state, the movie quad,
  // ScriptState 50 and the rollback switch on.
  void BGCHR_Init();
  // Pointer-inside test and the cursor picture (MainProc step).
  enum class Cursor { kSystem, kGame, kNone };
  void UpdatePointer();
  void ShowCursor(Cursor cursor);

  CFrameInput frame_input;

  uint32_t frame_ms = 1;                    // elapsed milliseconds of this frame; all animation scales by it
  uint8_t window_switch_request = 0;        // Alt+Enter or the option screen: switch at the end of the frame
  uint8_t ready = 0;                        // 0 before Init and during a device reset: no game work
  CGfxDevice* device = nullptr;             // all drawing goes through it
  uint32_t frame_stamp = 0;                 // clock time taken between procedure and drawing step
  Cursor current_cursor = Cursor::kSystem;  // the pointer picture shown over the window

  CSettingsStore settings_;
  CInterfaceKit kit_{archives_.system, work_picture};
  CLayerPictures layer_pictures_{*this, archives_.system, archives_.bg, archives_.chr, work_picture};
  CChoicePieces choice_pieces_{sound_.SystemPlayers()};
  CMovieOpener movie_opener_{sound_.Device()};
  CMovieScreen movie_frame_{*this, settings_.Record(), movie_opener_, clock_};
  IProgramRequests* program_ = nullptr;
  int32_t game_mode_ = kModeNone;
  std::array<IScreen*, kGameModeCount> screens_{};
  IScreen* dialog_ = nullptr;
  CReadText read_text_;            // text.dat
  CGalleryRecord gallery_record_;  // data.dat and the gallery configuration
  CMessageWindow message_window_{archives_.system};  // lives beyond the stories
  CConfirmDialog confirm_dialog_{*this, kit_, read_text_};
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
  COptionScreen option_screen_{kit_,           settings_,        message_window_,        *this,
                               program_forward_, archives_.system, sound_.SystemPlayers(), sound_};  // GameMode 4
  std::unique_ptr<CStory> story_;  // the running story
  CGameLinks links_{{*story_, layer_pictures_, movie_frame_, system_menu_, message_window_, kit_, confirm_dialog_,
                     story_seams_, effect_commands_, text_commands_, settings_, script_sound, frame_input, device,
                     frame_ms, frame_stamp, clock_}};
  CStorySeams story_seams_{*story_, *this, kit_, message_window_, system_menu_, links_, rollback_icons};
  // The screens made from the areas above and the story (after them).
  CSaveLoadScreen saveload_screen_{kit_,         *story_, settings_,        work_picture,          confirm_dialog_.QuestionBox(),
                                   story_seams_, *this,   archives_.system, sound_.SystemPlayers()};
  CRollbackScreen rollback_screen_{*story_, message_window_, kit_, rollback_icons, links_, story_seams_, *this};
  CSystemMenu system_menu_{message_window_, story_frame_, kit_, *this};
  CGalleryKit gallery_kit_{kit_,  work_picture, archives_.system, saveload_screen_.PageTabs(),
                           *this, sound_.SystemPlayers()};
  CCgGallery cg_gallery_{gallery_kit_,     kit_,            gallery_record_, work_picture, archives_.system,
                         archives_.thumb, *story_,         story_seams_};
  CMemoriesGallery memories_gallery_{gallery_kit_,    gallery_record_, work_picture, archives_.system,
                                     archives_.thumb, *story_,         story_seams_};
  CSoundGallery sound_gallery_{gallery_kit_, kit_, gallery_record_, settings_, *this, sound_.ScriptPlayers()};
  CTitleScreen title_{kit_,  work_picture, archives_.system,       *story_,
                      *this, links_,       sound_.ScriptPlayers(), sound_.SystemPlayers()};  // GameMode 6
  CMovieGallery movie_gallery_{gallery_kit_, title_, *this, movie_frame_, kit_, gallery_record_};
  // The screen of GameMode 2 and the panel it asks (after the story they
  // hold).
  CStoryFrame story_frame_{*story_, message_window_, control_panel_, kit_, *this, links_, frame_input};
  CControlPanel control_panel_{*story_, message_window_, kit_, system_menu_, story_frame_, *this};
  CEffectCommands effect_commands_{*story_, kit_, message_window_, story_frame_, links_};
  CTextCommands text_commands_{*story_, message_window_, story_frame_, settings_, read_text_, story_seams_};
};
