/*
 * Turns live or scripted input into the polled keyboard and mouse states. A table built at compile
 * time translates SDL scancodes into key codes, and a name lookup gives scripts the same codes.
 * The virtual source hands out state set by its callers, while the SDL source reads the devices
 * and takes wheel turns from its window, which gathers them as it pumps events. In both, a failed
 * poll returns before the caller's buffer is written, and a successful mouse poll consumes the
 * movement and the whole wheel units gathered so far.
 */
#include "platform/platform_input.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstring>

#include "platform/platform_window.h"

namespace {

// One row of the translation list. Several scancodes may share a code, as the two backslash keys
// do, but a scancode may have one row only.
struct ScancodeKey {
  SDL_Scancode scancode;
  uint8_t code;
};

// The game's key code of each key SDL knows; the rest read as 0.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, kDikEscape},
    {SDL_SCANCODE_1, kDik1},
    {SDL_SCANCODE_2, kDik2},
    {SDL_SCANCODE_3, kDik3},
    {SDL_SCANCODE_4, kDik4},
    {SDL_SCANCODE_5, kDik5},
    {SDL_SCANCODE_6, kDik6},
    {SDL_SCANCODE_7, kDik7},
    {SDL_SCANCODE_8, kDik8},
    {SDL_SCANCODE_9, kDik9},
    {SDL_SCANCODE_0, kDik0},
    {SDL_SCANCODE_MINUS, kDikMinus},
    {SDL_SCANCODE_EQUALS, kDikEquals},
    {SDL_SCANCODE_BACKSPACE, kDikBack},
    {SDL_SCANCODE_TAB, kDikTab},
    {SDL_SCANCODE_Q, kDikQ},
    {SDL_SCANCODE_W, kDikW},
    {SDL_SCANCODE_E, kDikE},
    {SDL_SCANCODE_R, kDikR},
    {SDL_SCANCODE_T, kDikT},
    {SDL_SCANCODE_Y, kDikY},
    {SDL_SCANCODE_U, kDikU},
    {SDL_SCANCODE_I, kDikI},
    {SDL_SCANCODE_O, kDikO},
    {SDL_SCANCODE_P, kDikP},
    {SDL_SCANCODE_LEFTBRACKET, kDikLBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kDikRBracket},
    {SDL_SCANCODE_RETURN, kDikReturn},
    {SDL_SCANCODE_LCTRL, kDikLControl},
    {SDL_SCANCODE_A, kDikA},
    {SDL_SCANCODE_S, kDikS},
    {SDL_SCANCODE_D, kDikD},
    {SDL_SCANCODE_F, kDikF},
    {SDL_SCANCODE_G, kDikG},
    {SDL_SCANCODE_H, kDikH},
    {SDL_SCANCODE_J, kDikJ},
    {SDL_SCANCODE_K, kDikK},
    {SDL_SCANCODE_L, kDikL},
    {SDL_SCANCODE_SEMICOLON, kDikSemicolon},
    {SDL_SCANCODE_APOSTROPHE, kDikApostrophe},
    {SDL_SCANCODE_GRAVE, kDikGrave},
    {SDL_SCANCODE_LSHIFT, kDikLShift},
    {SDL_SCANCODE_BACKSLASH, kDikBackslash},
    {SDL_SCANCODE_NONUSHASH, kDikBackslash},  // the same key on ISO boards
    {SDL_SCANCODE_Z, kDikZ},
    {SDL_SCANCODE_X, kDikX},
    {SDL_SCANCODE_C, kDikC},
    {SDL_SCANCODE_V, kDikV},
    {SDL_SCANCODE_B, kDikB},
    {SDL_SCANCODE_N, kDikN},
    {SDL_SCANCODE_M, kDikM},
    {SDL_SCANCODE_COMMA, kDikComma},
    {SDL_SCANCODE_PERIOD, kDikPeriod},
    {SDL_SCANCODE_SLASH, kDikSlash},
    {SDL_SCANCODE_RSHIFT, kDikRShift},
    {SDL_SCANCODE_KP_MULTIPLY, kDikMultiply},
    {SDL_SCANCODE_LALT, kDikLMenu},
    {SDL_SCANCODE_SPACE, kDikSpace},
    {SDL_SCANCODE_CAPSLOCK, kDikCapital},
    {SDL_SCANCODE_F1, kDikF1},
    {SDL_SCANCODE_F2, kDikF2},
    {SDL_SCANCODE_F3, kDikF3},
    {SDL_SCANCODE_F4, kDikF4},
    {SDL_SCANCODE_F5, kDikF5},
    {SDL_SCANCODE_F6, kDikF6},
    {SDL_SCANCODE_F7, kDikF7},
    {SDL_SCANCODE_F8, kDikF8},
    {SDL_SCANCODE_F9, kDikF9},
    {SDL_SCANCODE_F10, kDikF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, kDikNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kDikScroll},
    {SDL_SCANCODE_KP_7, kDikNumpad7},
    {SDL_SCANCODE_KP_8, kDikNumpad8},
    {SDL_SCANCODE_KP_9, kDikNumpad9},
    {SDL_SCANCODE_KP_MINUS, kDikSubtract},
    {SDL_SCANCODE_KP_4, kDikNumpad4},
    {SDL_SCANCODE_KP_5, kDikNumpad5},
    {SDL_SCANCODE_KP_6, kDikNumpad6},
    {SDL_SCANCODE_KP_PLUS, kDikAdd},
    {SDL_SCANCODE_KP_1, kDikNumpad1},
    {SDL_SCANCODE_KP_2, kDikNumpad2},
    {SDL_SCANCODE_KP_3, kDikNumpad3},
    {SDL_SCANCODE_KP_0, kDikNumpad0},
    {SDL_SCANCODE_KP_PERIOD, kDikDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, kDikOem102},
    {SDL_SCANCODE_F11, kDikF11},
    {SDL_SCANCODE_F12, kDikF12},
    {SDL_SCANCODE_F13, kDikF13},
    {SDL_SCANCODE_F14, kDikF14},
    {SDL_SCANCODE_F15, kDikF15},
    {SDL_SCANCODE_INTERNATIONAL2, kDikKana},
    {SDL_SCANCODE_INTERNATIONAL1, kDikAbntC1},
    {SDL_SCANCODE_INTERNATIONAL4, kDikConvert},
    {SDL_SCANCODE_INTERNATIONAL5, kDikNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, kDikYen},
    {SDL_SCANCODE_KP_EQUALS, kDikNumpadEquals},
    {SDL_SCANCODE_AUDIOPREV, kDikPrevTrack},
    {SDL_SCANCODE_AUDIONEXT, kDikNextTrack},
    {SDL_SCANCODE_KP_ENTER, kDikNumpadEnter},
    {SDL_SCANCODE_RCTRL, kDikRControl},
    {SDL_SCANCODE_MUTE, kDikMute},
    {SDL_SCANCODE_CALCULATOR, kDikCalculator},
    {SDL_SCANCODE_AUDIOPLAY, kDikPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, kDikMediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, kDikVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, kDikVolumeUp},
    {SDL_SCANCODE_AC_HOME, kDikWebHome},
    {SDL_SCANCODE_KP_COMMA, kDikNumpadComma},
    {SDL_SCANCODE_KP_DIVIDE, kDikDivide},
    {SDL_SCANCODE_PRINTSCREEN, kDikSysRq},
    {SDL_SCANCODE_RALT, kDikRMenu},
    {SDL_SCANCODE_PAUSE, kDikPause},
    {SDL_SCANCODE_HOME, kDikHome},
    {SDL_SCANCODE_UP, kDikUp},
    {SDL_SCANCODE_PAGEUP, kDikPrior},
    {SDL_SCANCODE_LEFT, kDikLeft},
    {SDL_SCANCODE_RIGHT, kDikRight},
    {SDL_SCANCODE_END, kDikEnd},
    {SDL_SCANCODE_DOWN, kDikDown},
    {SDL_SCANCODE_PAGEDOWN, kDikNext},
    {SDL_SCANCODE_INSERT, kDikInsert},
    {SDL_SCANCODE_DELETE, kDikDelete},
    {SDL_SCANCODE_LGUI, kDikLWin},
    {SDL_SCANCODE_RGUI, kDikRWin},
    {SDL_SCANCODE_APPLICATION, kDikApps},
    {SDL_SCANCODE_POWER, kDikPower},
    {SDL_SCANCODE_SLEEP, kDikSleep},
    {SDL_SCANCODE_AC_SEARCH, kDikWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, kDikWebFavorites},
    {SDL_SCANCODE_AC_REFRESH, kDikWebRefresh},
    {SDL_SCANCODE_AC_STOP, kDikWebStop},
    {SDL_SCANCODE_AC_FORWARD, kDikWebForward},
    {SDL_SCANCODE_AC_BACK, kDikWebBack},
    {SDL_SCANCODE_COMPUTER, kDikMyComputer},
    {SDL_SCANCODE_MAIL, kDikMail},
    {SDL_SCANCODE_MEDIASELECT, kDikMediaSelect},
};

// Spreads the list into an array indexed by scancode, so that a lookup during a poll is one read
// instead of a search. Entries without a row keep the 0 of the initialiser, which callers take as
// "no key code".
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> DikByScancode() {
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  std::array<bool, SDL_NUM_SCANCODES> listed{};
  for (const ScancodeKey& key : kScancodeKeys) {
    // A scancode listed twice does not compile.
    if (listed[key.scancode]) throw "scancode listed twice";
    listed[key.scancode] = true;
    table[key.scancode] = key.code;
  }
  return table;
}

// Being constexpr, this forces the function to run in the compiler, where reaching its throw is an
// error; as an ordinary constant the duplicate check could be put off until the program runs.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kDikByScancode = DikByScancode();

}  // namespace

uint8_t DikFromSdlScancode(int sdl_scancode) {
  // The argument is a plain int, so both ends are checked before it becomes an index; an
  // out-of-range value reads as a key without a code.
  if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES) return 0;
  return kDikByScancode[static_cast<size_t>(sdl_scancode)];
}

// Tries single letters first and then the list of names, both on a lower-case copy. On failure
// code is left as it was, so the caller must look at the result before using it.
bool DikFromKeyName(const std::string& name, uint8_t* code) {
  struct Named {
    const char* name;
    uint8_t code;
  };
  // The names must be written in lower case here, since they are compared with the lowered input;
  // an entry with a capital would never match. Synonyms such as "pgup" and "pageup" simply give
  // the same code.
  static const Named kNames[] = {
      {"esc", kDikEscape},       {"escape", kDikEscape},   {"enter", kDikReturn},
      {"return", kDikReturn},    {"kpenter", kDikNumpadEnter}, {"space", kDikSpace},
      {"backspace", kDikBack},   {"tab", kDikTab},         {"ctrl", kDikLControl},
      {"lctrl", kDikLControl},   {"rctrl", kDikRControl},  {"alt", kDikLMenu},
      {"lalt", kDikLMenu},       {"ralt", kDikRMenu},      {"shift", kDikLShift},
      {"lshift", kDikLShift},    {"rshift", kDikRShift},   {"up", kDikUp},
      {"down", kDikDown},        {"left", kDikLeft},       {"right", kDikRight},
      {"pgup", kDikPrior},       {"pageup", kDikPrior},    {"pgdn", kDikNext},
      {"pagedown", kDikNext},    {"home", kDikHome},       {"end", kDikEnd},
      {"insert", kDikInsert},    {"delete", kDikDelete},   {"kp0", kDikNumpad0},
      {"kp1", kDikNumpad1},      {"kp2", kDikNumpad2},     {"kp3", kDikNumpad3},
      {"kp4", kDikNumpad4},      {"kp5", kDikNumpad5},     {"kp6", kDikNumpad6},
      {"kp7", kDikNumpad7},      {"kp8", kDikNumpad8},     {"kp9", kDikNumpad9},
      {"f1", kDikF1},            {"f2", kDikF2},           {"f3", kDikF3},
      {"f4", kDikF4},            {"f5", kDikF5},           {"f6", kDikF6},
      {"f7", kDikF7},            {"f8", kDikF8},           {"f9", kDikF9},
      {"f10", kDikF10},          {"f11", kDikF11},         {"f12", kDikF12},
      {"1", kDik1},              {"2", kDik2},             {"3", kDik3},
      {"4", kDik4},              {"5", kDik5},             {"6", kDik6},
      {"7", kDik7},              {"8", kDik8},             {"9", kDik9},
      {"0", kDik0},
  };
  // Indexed by letter minus 'a', so the order must stay alphabetical. The codes themselves follow
  // the keyboard rows (A is 0x1E, B is 0x30) and cannot be computed from the letter.
  static const uint8_t kLetters[26] = {kDikA, kDikB, kDikC, kDikD, kDikE, kDikF, kDikG, kDikH, kDikI,
                                       kDikJ, kDikK, kDikL, kDikM, kDikN, kDikO, kDikP, kDikQ, kDikR,
                                       kDikS, kDikT, kDikU, kDikV, kDikW, kDikX, kDikY, kDikZ};
  std::string lower;
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char holding a non-ASCII byte may have.
  for (char c : name) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  // A single digit is one character long too but fails the letter range, and is found in the name
  // list below.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
    *code = kLetters[lower[0] - 'a'];
    return true;
  }
  for (const Named& n : kNames) {
    if (lower == n.name) {
      *code = n.code;
      return true;
    }
  }
  return false;
}

// --- virtual source -------------------------------------------------------------

bool CVirtualInputSource::PollKeyboard(uint8_t keys[256]) {
  if (!active_) return false;
  memcpy(keys, keys_, sizeof(keys_));
  return true;
}

// While inactive it returns before the reset at the end, so movement and wheel units added
// meanwhile stay pending and arrive with the first poll that succeeds.
bool CVirtualInputSource::PollMouse(MouseSample* sample) {
  if (!active_) return false;
  sample->dx = dx_;
  sample->dy = dy_;
  sample->wheel = wheel_;
  memcpy(sample->buttons, buttons_, sizeof(buttons_));
  // Movement and wheel are amounts since the last poll and would be reported again if kept; the
  // buttons are states and stay as set.
  dx_ = dy_ = wheel_ = 0;
  return true;
}

void CVirtualInputSource::SetButton(int button, bool down) {
  if (button >= 0 && button < 3) buttons_[button] = down ? kInputHeld : 0;
}

// Adds to the pending movement instead of replacing it, so several moves before one poll sum up:
// from (0, 0) to (100, 50) and then to (90, 60) the poll reports dx 90 and dy 60.
void CVirtualInputSource::SetPointer(int x, int y) {
  dx_ += x - pointer_x_;
  dy_ += y - pointer_y_;
  pointer_x_ = x;
  pointer_y_ = y;
}

// Lets go of keys and buttons only. Movement and wheel units not yet polled, and the pointer
// position, are kept.
void CVirtualInputSource::ReleaseAll() {
  memset(keys_, 0, sizeof(keys_));
  memset(buttons_, 0, sizeof(buttons_));
}

// --- SDL source -------------------------------------------------------------------

bool CSdlInputSource::PollKeyboard(uint8_t keys[256]) {
  // The check comes before the buffer is cleared, because a caller that gets false goes on using
  // the state it already has.
  if (!window_ || !window_->IsActive()) return false;
  int count = 0;
  // The array belongs to SDL and changes only as events are pumped, which the window does in
  // PumpSystemEvents; without that pumping the same keys would be read again and again.
  const Uint8* state = SDL_GetKeyboardState(&count);
  memset(keys, 0, 256);
  for (int sc = 0; sc < count; ++sc) {
    if (!state[sc]) continue;
    uint8_t code = DikFromSdlScancode(sc);
    // Keys are only ever set here, never cleared, so when two scancodes share a code the one that
    // is up does not cancel the one held down. The up arrow, for example, ends as keys[0xC8] =
    // 0x80. Code 0 is skipped, which keeps keys[0] clear.
    if (code) keys[code] = kInputHeld;
  }
  return true;
}

bool CSdlInputSource::PollMouse(MouseSample* sample) {
  if (!window_) return false;
  if (!window_->IsActive()) {
    window_->TakeWheel();  // turns over a window in the background are dropped
    return false;
  }
  int dx = 0, dy = 0;
  // Each call returns the movement since the previous one and resets it, so a second reader of
  // this function would take movement away from the game.
  Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
  // SDL_GetRelativeMouseState's buttons follow the focused window; the
  // global state also sees a button held while the pointer left it.
  buttons |= SDL_GetGlobalMouseState(nullptr, nullptr);
  sample->dx = dx;
  sample->dy = dy;
  // The window has already scaled the wheel to 120 units a notch; taking the units removes them,
  // so a turn is reported once.
  sample->wheel = window_->TakeWheel();
  sample->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? kInputHeld : 0;
  sample->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? kInputHeld : 0;
  sample->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? kInputHeld : 0;
  return true;
}
