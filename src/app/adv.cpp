// The game object's core: construction, the one-time set-up, the frame
// dispatch and the screen table.
#include "app/adv.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/directx9.h"
#include "app/game_cursor.h"
#include "app/input_devices.h"
#include "app/log.h"
#include "movie/movie_player.h"
#include "platform/platform_clock.h"
#include "platform/platform_window.h"
#include "resources/pack_file.h"
#include "resources/picture_prefetch.h"

// The screens by GameMode: {procedure, drawing step}. A screen that lands
// fills its own row, e.g. {AdvCall<&CADV::SaveLoad_Proc>,
// AdvCall<&CADV::SaveLoad_Flip>}; the title and rollback screens have no
// procedure (their drawing step reads the input). Empty rows run nothing.
const AdvScreenTable kAdvScreens = {
    {
        // 0: before the set-up
        {nullptr, nullptr},

        // 1: opening movie
        {AdvCall<&CADV::OPENING_Proc>, AdvCall<&CADV::MOVIEPLAY_Flip>},

        // 2: story (SCRIPT_Proc, SCRIPT_Flip)
        {AdvCall<&CADV::SCRIPT_Proc>, AdvCall<&CADV::SCRIPT_Flip>},

        // 3: save/load
        {AdvCall<&CADV::SaveLoad_Proc>, AdvCall<&CADV::SaveLoad_Flip>},

        // 4: options
        {AdvCall<&CADV::OPTION_Proc>, AdvCall<&CADV::OPTION_Flip>},

        // 5: rollback (drawing step only)
        {nullptr, AdvCall<&CADV::ROLLBACK_Flip>},

        // 6: title (drawing step only)
        {nullptr, AdvCall<&CADV::TITLE_Flip>},

        // 7: no screen
        {nullptr, nullptr},

        // 8: CG gallery
        {AdvCall<&CADV::CGMODE_Proc>, AdvCall<&CADV::CGMODE_Flip>},

        // 9: memories gallery
        {AdvCall<&CADV::OMOIDEMODE_Proc>, AdvCall<&CADV::OMOIDEMODE_Flip>},

        // 10: no screen
        {nullptr, nullptr},

        // 11: movie gallery
        {AdvCall<&CADV::MOVIEMODE_Proc>, AdvCall<&CADV::MOVIEMODE_Flip>},

        // 12: sound gallery
        {AdvCall<&CADV::SOUNDMODE_Proc>, AdvCall<&CADV::SOUNDMODE_Flip>},
    },

    // The confirm dialog while it is open.
    AdvCall<&CADV::DIALOG_Proc>,
};

CADV::CADV(CDirectX9* owner) : owner_(owner) {}

CADV::~CADV() = default;

CDirectX9& CADV::Owner() const { return owner_ != nullptr ? *owner_ : gDirectX9; }

IPlatformWindow* CADV::Window() const { return Owner().window; }

void CADV::ShowCursor(Cursor cursor) {
  if (IPlatformWindow* window = Window()) window->SetCursorVisible(cursor != Cursor::kNone);
  current_cursor = cursor;
}

void CADV::LoadSystemTexture(int n) {
  CDynamicTexture& texture = systex[n - 1];
  // A texture the device cannot make has shown its message; the game goes on.
  if (!texture.Create(device, 256, 256, GfxFormat::A8R8G8B8)) return;
  std::snprintf(file_name, sizeof file_name, "SYSTEM\\systex%d.png", n);
  // Only a whole 256x256 picture is uploaded; otherwise the texture stays
  // clear and the buttons cut from it draw nothing.
  if (work_picture.LoadPngFromPack(file_name, gSystemPack) != 0) {
    LogMessage(0, std::string(file_name) + ": the picture cannot be loaded; its texture stays empty");
    return;
  }
  if (work_picture.GetWidth() != 256 || work_picture.GetHeight() != 256) {
    LogMessage(0, std::string(file_name) + ": the picture is " + std::to_string(work_picture.GetWidth()) + "x" +
                      std::to_string(work_picture.GetHeight()) + ", not 256x256; its texture stays empty");
    return;
  }
  texture.Upload(work_picture);
}

namespace {

// The pictures the set-up loads, in its order: the message window's, the
// system textures, the confirm dialog's, the save/load screen's, the
// title's items, the timed choice's panel and the title's two
// backgrounds, the option screen's. A picture left out here is decoded
// where it is loaded.
std::vector<CPicturePrefetch::Request> SetupPictureRequests() {
  std::vector<CPicturePrefetch::Request> requests;
  auto add = [&](const std::string& member, bool grey16 = false) {
    requests.push_back({&gSystemPack, member, grey16});
  };
  add("textbox\\textbox_bg1.png");
  add("textbox\\textbox_bg2.png");
  add("textbox\\text_table1.png", true);
  for (int n = 1; n <= CADV::kSystemTextureCount; ++n) add("SYSTEM\\systex" + std::to_string(n) + ".png");
  add("SYSTEM\\dialog_base1.png");
  add("CONFIG\\load.png");
  add("CONFIG\\save.png");
  for (int i = 0; i < CADV::kTitleItems; ++i) add("SYSTEM\\TITLE\\" + std::to_string(i) + ".png");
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
  setup_pictures = std::make_unique<CPicturePrefetch>(SetupPictureRequests(), std::clamp(cores - 1, 1, 4));
  CPicturePrefetch::SetActive(setup_pictures.get());
}

void CADV::EndSetupPictures() {
  if (CPicturePrefetch::Active() == setup_pictures.get()) CPicturePrefetch::SetActive(nullptr);
  setup_pictures.reset();
}

void CutSprite(CSprite* sprite, float w, float h, CDynamicTexture* texture, float tx, float ty, float tw, float th) {
  sprite->Init(0, 0, w, h, tx / 256.0f, ty / 256.0f, (tx + tw) / 256.0f, (ty + th) / 256.0f, texture);
}

void CADV::Init(CGfxDevice* new_device) {
  device = new_device;
  BeginSetupPictures();

  // The game's pointer picture, shown from now on.
  if (IPlatformWindow* window = Window()) {
    const CursorPicture& cursor = GameCursorPicture();
    window->SetCursorImage(cursor.argb.data(), cursor.width, cursor.height, cursor.hot_x, cursor.hot_y);
  }
  ShowCursor(Cursor::kGame);

  GameMode = kModeOpening;

  fade_quad.InitUntextured(0, 0, 8, 8);
  fade_quad.SetColor(0x000000);
  white_quad.InitUntextured(0, 0, 8, 8);
  white_quad.SetColor(0xFFFFFF);
  gallery_quad.InitUntextured(0, 0, 8, 8);
  gallery_quad.SetColor(0xFFFFFF);

  textbox.Create(device);
  textbox.SetTextStyle(settings.text_style);

  for (int n = 1; n <= kSystemTextureCount; ++n) LoadSystemTexture(n);
  for (int i = 0; i < kTitleTexturesInUse; ++i) title_textures[i].Create(device, 256, 256, GfxFormat::A8R8G8B8);

  // The set-up of the other areas, in this order: BGCHR_Init (layers),
  // ClearBacklog (history), DIALOG_Init (confirm dialog), SaveLoad_Init,
  // SetupSystemButtonUV (interface drawing), SELECT_Init (choices),
  // TITLE_Init, OPTION_Init, LoadGalleryData (data.dat).
  BGCHR_Init();
  ClearBacklog();
  DIALOG_Init();
  SaveLoad_Init();
  SetupSystemButtonUV();
  SELECT_Init();
  TITLE_Init();
  OPTION_Init();
  EndSetupPictures();
  LoadGalleryData();

  // The message window starts empty and opaque, hidden until a script
  // shows it.
  textbox.PutText(-1);
  textbox.SetAlpha(255);
  window_hidden_by_script = 1;
  window_hidden_by_player = 0;
  system_menu_open = 0;

  CutSprite(&rollback_buttons_small[0], 64, 16, &systex[0], 64, 0, 64, 16);
  CutSprite(&rollback_buttons_small[1], 64, 16, &systex[0], 64, 16, 64, 16);
  CutSprite(&rollback_buttons_wide[0], 128, 16, &systex[0], 128, 0, 128, 16);
  CutSprite(&rollback_buttons_wide[1], 128, 16, &systex[0], 128, 16, 128, 16);
  CutSprite(&wide_buttons_first[0], 128, 32, &systex[2], 0, 0, 128, 32);
  CutSprite(&wide_buttons_first[1], 128, 32, &systex[2], 128, 0, 128, 32);
  CutSprite(&wide_buttons_second[0], 128, 32, &systex[2], 0, 32, 128, 32);
  CutSprite(&wide_buttons_second[1], 128, 32, &systex[2], 128, 32, 128, 32);
  CutSprite(&panel_pieces[0], 64, 16, &systex[0], 32, 160, 64, 16);
  CutSprite(&panel_pieces[1], 64, 16, &systex[0], 32, 176, 64, 16);
  CutSprite(&panel_pieces[2], 64, 16, &systex[0], 96, 160, 64, 16);
  CutSprite(&panel_pieces[3], 64, 16, &systex[0], 96, 176, 64, 16);

  title_state = 0;

  LoadTextDat();

  ready = 1;
  gSpriteZ = 0.9f;

  OpenOpeningMovie();
  LoadGalleryConfig();
}

void CADV::UpdatePointer() {
  int x = 0;
  int y = 0;
  if (IPlatformWindow* window = Window()) window->GetPointer(&x, &y);
  pointer_x = x;
  pointer_y = y;

  if (loaded_window_mode == 0) {
    // Stored as full screen: the pointer always counts as on the screen.
    pointer_inside = 1;
  } else if (x >= 0 && x <= kScreenWidth - 1 && y >= 0 && y <= kScreenHeight - 1) {
    if (pointer_inside == 0 && ready != 0 && current_cursor != Cursor::kGame) ShowCursor(Cursor::kGame);
    pointer_inside = 1;
  } else {
    if (pointer_inside != 0 && ready != 0) ShowCursor(Cursor::kNone);
    pointer_inside = 0;
  }
  if (pointer_inside != 0 && current_cursor != Cursor::kGame) ShowCursor(Cursor::kGame);
}

int CADV::MainProc(uint32_t elapsed_ms) {
  frame_ms = elapsed_ms;
  UpdatePointer();

  // The clicks of this frame; a window in the background leaves the
  // presses for later.
  if (window_active != 0) {
    left_click = gInput.IsMouseButtonPressed(0) ? 1 : 0;
    right_click = gInput.IsMouseButtonPressed(1) ? 1 : 0;
  } else {
    left_click = 0;
    right_click = 0;
  }

  if (ready == 0) {
    GetClock()->SleepMs(1);
    left_click = 0;
    right_click = 0;
    return -1;
  }

  // Alt+Enter: once per press of Enter (see input_devices.h).
  window_switch_request = gInput.TakeWindowSwitch() ? 1 : 0;

  const AdvScreenTable& table = *screen_table;
  const bool known_mode = GameMode >= 0 && GameMode < kGameModeCount;
  if (known_mode && table.modes[GameMode].proc != nullptr) table.modes[GameMode].proc(*this);

  frame_stamp = GetClock()->NowMs();

  // The drawing step of the mode as the procedure left it.
  const bool drawn_mode = GameMode >= 0 && GameMode < kGameModeCount;
  if (drawn_mode && table.modes[GameMode].flip != nullptr) table.modes[GameMode].flip(*this);

  if (dialog_open != 0) {
    quit_confirmed = 0;
    if (table.dialog != nullptr) table.dialog(*this);
  }

  left_click = 0;
  right_click = 0;

  if (quit_confirmed != 0) Owner().quit_request = true;

  if (window_switch_request != 0) {
    settings.window_mode = settings.window_mode == 0 ? 1 : 0;
    return 1;
  }
  return 0;
}
