// The game object's core: construction, the one-time set-up, the frame
// and its dispatch to the screens.
#include "app/adv.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/game_cursor.h"
#include "base/frame_context.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "movie/movie_player.h"
#include "platform/platform_clock.h"
#include "platform/platform_window.h"
#include "resources/pack_file.h"
#include "resources/picture_prefetch.h"

CADV::CADV(const GameArchives& archives, CSoundSystem& sound, CInputDevices& input, IClock& clock)
    : archives_(archives),
      sound_(sound),
      clock_(clock),
      frame_input(input),
      story_(std::make_unique<CStory>(StoryServices{*this, settings_, read_text_, gallery_record_, archives_.system,
                                                    CChoices::Parts{kit_, message_window_, choice_pieces_, links_},
                                                    movie_frame_, script_sound, sound_.VoiceChannels(), links_,
                                                    layer_pictures_, clock_})) {
  SetScreen(kModeOpening, &movie_frame_);
  SetScreen(kModeStory, &story_frame_);
  SetScreen(kModeSaveLoad, &saveload_screen_);
  SetScreen(kModeOptions, &option_screen_);
  SetScreen(kModeRollback, &rollback_screen_);
  SetScreen(kModeTitle, &title_);
  SetScreen(kModeCgGallery, &cg_gallery_);
  SetScreen(kModeMemories, &memories_gallery_);
  SetScreen(kModeMovieGallery, &movie_gallery_);
  SetScreen(kModeSoundGallery, &sound_gallery_);
  SetDialog(&confirm_dialog_);
}

CADV::~CADV() = default;

void CADV::SetDefaultSettings() {
  settings_.SetDefaults();
  GalleryRecord().Clear();
}

void CADV::SetScreen(int32_t mode, IScreen* screen) {
  if (mode >= 0 && mode < kGameModeCount) screens_[static_cast<size_t>(mode)] = screen;
}

IScreen* CADV::Screen(int32_t mode) const {
  return mode >= 0 && mode < kGameModeCount ? screens_[static_cast<size_t>(mode)] : nullptr;
}

namespace {

// What a game object built alone answers to: no window, a window as the
// live mode, requests that change nothing.
class CNoProgram : public IProgramRequests {
 public:
  void RequestQuit() override {}
  void RequestWindowSwitch() override {}
  bool Windowed() const override { return true; }
  IPlatformWindow* Window() const override { return nullptr; }
};

}  // namespace

IProgramRequests& CADV::Program() const {
  static CNoProgram none;
  return program_ != nullptr ? *program_ : none;
}

IPlatformWindow* CADV::Window() const { return Program().Window(); }

void CADV::CreateDeviceObjects(CGfxDevice* on) { kit_.CreateFonts(on); }

void CADV::ReleaseDeviceObjects() { kit_.ReleaseDeviceFonts(); }

void CADV::SetReady(bool now_ready) { ready = now_ready ? 1 : 0; }

void CADV::ReleaseBeforeShutdown() {
  kit_.ReleaseDeviceFonts();
  ReleaseGalleryTextures();
  // A movie still playing stops with its decoding thread and sound, and
  // its textures go while the device can release them.
  movie_frame_.DeletePlayer();
  device = nullptr;
  movie_frame_.SetDevice(nullptr);
}

void CADV::SwitchWindowAtFrameEnd() { window_switch_request = 1; }

void CADV::ShowCursor(Cursor cursor) {
  if (IPlatformWindow* window = Window()) window->SetCursorVisible(cursor != Cursor::kNone);
  current_cursor = cursor;
}

namespace {

// The pictures the set-up loads, in its order: the message window's, the
// system textures, the confirm dialog's, the save/load screen's, the
// title's items, the timed choice's panel and the title's two
// backgrounds, the option screen's. A picture left out here is decoded
// where it is loaded.
std::vector<CPicturePrefetch::Request> SetupPictureRequests(const CPackFile& system) {
  std::vector<CPicturePrefetch::Request> requests;
  auto add = [&](const std::string& member, bool grey16 = false) { requests.push_back({&system, member, grey16}); };
  add("textbox\\textbox_bg1.png");
  add("textbox\\textbox_bg2.png");
  add("textbox\\text_table1.png", true);
  for (int n = 1; n <= CInterfaceKit::kSystemTextureCount; ++n) add("SYSTEM\\systex" + std::to_string(n) + ".png");
  add("SYSTEM\\dialog_base1.png");
  add("CONFIG\\load.png");
  add("CONFIG\\save.png");
  for (int i = 0; i < CTitleScreen::kTitleItems; ++i) add("SYSTEM\\TITLE\\" + std::to_string(i) + ".png");
  add("SYSTEM\\battle_select.png");
  add("SYSTEM\\blank.png");
  add("SYSTEM\\TITLE\\title.png");
  add("CONFIG\\OPTION.png");
  return requests;
}

}  // namespace

void CADV::BeginSetupPictures() {
  if (setup_pictures) return;
  // A few workers: the set-up needs its pictures in order, and the drawing
  // device's own threads share the machine.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  setup_pictures =
      std::make_unique<CPicturePrefetch>(SetupPictureRequests(archives_.system), std::clamp(cores - 1, 1, 4));
  CPicturePrefetch::SetActive(setup_pictures.get());
}

void CADV::EndSetupPictures() {
  if (CPicturePrefetch::Active() == setup_pictures.get()) CPicturePrefetch::SetActive(nullptr);
  setup_pictures.reset();
}

void CADV::SetDevice(CGfxDevice* new_device) {
  device = new_device;
  movie_frame_.SetDevice(device);
}

void CADV::Init(CGfxDevice* new_device) {
  SetDevice(new_device);
  BeginSetupPictures();

  // The game's pointer picture, shown from now on.
  if (IPlatformWindow* window = Window()) {
    const CursorPicture& cursor = GameCursorPicture();
    window->SetCursorImage(cursor.argb.data(), cursor.width, cursor.height, cursor.hot_x, cursor.hot_y);
  }
  ShowCursor(Cursor::kGame);

  ShowMode(kModeOpening);

  kit_.SetupQuads();

  message_window_.Create(device, settings_.Record().text_style, clock_.NowMs());

  for (int n = 1; n <= CInterfaceKit::kSystemTextureCount; ++n) kit_.LoadSystemTexture(device, n);
  kit_.CreateTitleTextures(device, CTitleScreen::kTitleTexturesInUse);

  // The set-up of the other areas, in this order: BGCHR_Init (layers),
  // the seams' ClearBacklog (history), the interface texture (the kit; the confirm
  // dialog's set-up), the save/load screen, the system buttons (the kit),
  // the choices' pieces,
  // the title's Init, the option screen, LoadGalleryData (data.dat).
  BGCHR_Init();
  story_seams_.ClearBacklog();
  kit_.LoadInterfaceTexture(device);
  saveload_screen_.Init(device);
  kit_.SetupSystemButtonUV();
  choice_pieces_.Init(device, kit_, message_window_.Box().GetGlyphTable());
  title_.Init();
  option_screen_.Init(device);
  EndSetupPictures();
  GalleryRecord().LoadGalleryData();

  // The message window starts empty and opaque, hidden until a script
  // shows it.
  message_window_.ResetForNewStory();
  system_menu_.Close();

  kit_.CutSharedSprites();

  ReadText().LoadTextDat();

  ready = 1;
  device->SetSpriteDepth(0.9f);

  movie_frame_.OpenOpening();
  GalleryRecord().LoadGalleryConfig(archives_.system);
}

void CADV::UpdatePointer() {
  int x = 0;
  int y = 0;
  if (IPlatformWindow* window = Window()) window->GetPointer(&x, &y);

  bool inside = frame_input.PointerInside();
  if (settings_.LoadedWindowMode() == 0) {
    // Stored as full screen: the pointer always counts as on the screen.
    inside = true;
  } else if (x >= 0 && x <= kScreenWidth - 1 && y >= 0 && y <= kScreenHeight - 1) {
    if (!inside && ready != 0 && current_cursor != Cursor::kGame) ShowCursor(Cursor::kGame);
    inside = true;
  } else {
    if (inside && ready != 0) ShowCursor(Cursor::kNone);
    inside = false;
  }
  frame_input.SetPointer(x, y, inside);
  if (inside && current_cursor != Cursor::kGame) ShowCursor(Cursor::kGame);
}

int CADV::MainProc(uint32_t elapsed_ms, uint32_t start_ms) {
  frame_ms = elapsed_ms;
  UpdatePointer();

  // The clicks of this frame; a window in the background leaves the
  // presses for later.
  frame_input.TakeClicks();

  if (ready == 0) {
    clock_.SleepMs(1);
    frame_input.ClearClicks();
    return -1;
  }

  // Alt+Enter: once per press of Enter (see input_devices.h).
  window_switch_request = frame_input.Devices().TakeWindowSwitch() ? 1 : 0;

  FrameContext frame{device, frame_input, settings_.Record(), elapsed_ms, start_ms, frame_stamp};
  if (IScreen* screen = Screen(Mode())) screen->Proc(frame);

  frame_stamp = clock_.NowMs();
  frame.stamp = frame_stamp;

  // The drawing step of the mode as the procedure left it.
  if (IScreen* screen = Screen(Mode())) screen->Flip(frame);

  if (frame_input.DialogOpen()) {
    confirm_dialog_.BeginFrame();
    if (dialog_ != nullptr) dialog_->Flip(frame);
  }

  frame_input.ClearClicks();

  if (confirm_dialog_.QuitConfirmed()) Program().RequestQuit();

  if (window_switch_request != 0) {
    settings_.Record().window_mode = settings_.Record().window_mode == 0 ? 1 : 0;
    return 1;
  }
  return 0;
}
