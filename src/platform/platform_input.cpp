/*
 * Turns key identities into one-byte key codes and fills keyboard and mouse state for two input
 * sources that share one interface. The real source walks SDL's table of held keys and passes each
 * one through DikFromSdlScancode, while the virtual source hands out arrays that its setters have
 * changed. Both report failure while inactive and leave the caller's buffers as they were. Wheel
 * turns reach the real source through its window, which gathers them while pumping events, and SDL
 * refreshes its key table at the same time, so events have to be pumped before a poll sees
 * anything new.
 */
#include "platform/platform_input.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "platform/platform_window.h"

// SDL scancodes name physical positions, not printed characters, so the result doesn't depend on
// the keyboard layout: the key right of Tab gives kDikQ even where it is labelled A. The two
// numberings follow no common formula, hence one case per key. 0 can serve as "no code" because
// the key codes start at 0x01.
uint8_t DikFromSdlScancode(int sdl_scancode) {
  switch (sdl_scancode) {
    case SDL_SCANCODE_ESCAPE: return kDikEscape;
    case SDL_SCANCODE_1: return kDik1;
    case SDL_SCANCODE_2: return kDik2;
    case SDL_SCANCODE_3: return kDik3;
    case SDL_SCANCODE_4: return kDik4;
    case SDL_SCANCODE_5: return kDik5;
    case SDL_SCANCODE_6: return kDik6;
    case SDL_SCANCODE_7: return kDik7;
    case SDL_SCANCODE_8: return kDik8;
    case SDL_SCANCODE_9: return kDik9;
    case SDL_SCANCODE_0: return kDik0;
    case SDL_SCANCODE_MINUS: return kDikMinus;
    case SDL_SCANCODE_EQUALS: return kDikEquals;
    case SDL_SCANCODE_BACKSPACE: return kDikBack;
    case SDL_SCANCODE_TAB: return kDikTab;
    case SDL_SCANCODE_Q: return kDikQ;
    case SDL_SCANCODE_W: return kDikW;
    case SDL_SCANCODE_E: return kDikE;
    case SDL_SCANCODE_R: return kDikR;
    case SDL_SCANCODE_T: return kDikT;
    case SDL_SCANCODE_Y: return kDikY;
    case SDL_SCANCODE_U: return kDikU;
    case SDL_SCANCODE_I: return kDikI;
    case SDL_SCANCODE_O: return kDikO;
    case SDL_SCANCODE_P: return kDikP;
    case SDL_SCANCODE_LEFTBRACKET: return kDikLBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return kDikRBracket;
    case SDL_SCANCODE_RETURN: return kDikReturn;
    case SDL_SCANCODE_LCTRL: return kDikLControl;
    case SDL_SCANCODE_A: return kDikA;
    case SDL_SCANCODE_S: return kDikS;
    case SDL_SCANCODE_D: return kDikD;
    case SDL_SCANCODE_F: return kDikF;
    case SDL_SCANCODE_G: return kDikG;
    case SDL_SCANCODE_H: return kDikH;
    case SDL_SCANCODE_J: return kDikJ;
    case SDL_SCANCODE_K: return kDikK;
    case SDL_SCANCODE_L: return kDikL;
    case SDL_SCANCODE_SEMICOLON: return kDikSemicolon;
    case SDL_SCANCODE_APOSTROPHE: return kDikApostrophe;
    case SDL_SCANCODE_GRAVE: return kDikGrave;
    case SDL_SCANCODE_LSHIFT: return kDikLShift;
    case SDL_SCANCODE_BACKSLASH: return kDikBackslash;
    case SDL_SCANCODE_NONUSHASH: return kDikBackslash;  // the same key on ISO boards
    case SDL_SCANCODE_Z: return kDikZ;
    case SDL_SCANCODE_X: return kDikX;
    case SDL_SCANCODE_C: return kDikC;
    case SDL_SCANCODE_V: return kDikV;
    case SDL_SCANCODE_B: return kDikB;
    case SDL_SCANCODE_N: return kDikN;
    case SDL_SCANCODE_M: return kDikM;
    case SDL_SCANCODE_COMMA: return kDikComma;
    case SDL_SCANCODE_PERIOD: return kDikPeriod;
    case SDL_SCANCODE_SLASH: return kDikSlash;
    case SDL_SCANCODE_RSHIFT: return kDikRShift;
    case SDL_SCANCODE_KP_MULTIPLY: return kDikMultiply;
    case SDL_SCANCODE_LALT: return kDikLMenu;
    case SDL_SCANCODE_SPACE: return kDikSpace;
    case SDL_SCANCODE_CAPSLOCK: return kDikCapital;
    case SDL_SCANCODE_F1: return kDikF1;
    case SDL_SCANCODE_F2: return kDikF2;
    case SDL_SCANCODE_F3: return kDikF3;
    case SDL_SCANCODE_F4: return kDikF4;
    case SDL_SCANCODE_F5: return kDikF5;
    case SDL_SCANCODE_F6: return kDikF6;
    case SDL_SCANCODE_F7: return kDikF7;
    case SDL_SCANCODE_F8: return kDikF8;
    case SDL_SCANCODE_F9: return kDikF9;
    case SDL_SCANCODE_F10: return kDikF10;
    case SDL_SCANCODE_NUMLOCKCLEAR: return kDikNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return kDikScroll;
    // Keypad keys keep these codes whether Num Lock is on or off, since the scancode names the key
    // and not what it types.
    case SDL_SCANCODE_KP_7: return kDikNumpad7;
    case SDL_SCANCODE_KP_8: return kDikNumpad8;
    case SDL_SCANCODE_KP_9: return kDikNumpad9;
    case SDL_SCANCODE_KP_MINUS: return kDikSubtract;
    case SDL_SCANCODE_KP_4: return kDikNumpad4;
    case SDL_SCANCODE_KP_5: return kDikNumpad5;
    case SDL_SCANCODE_KP_6: return kDikNumpad6;
    case SDL_SCANCODE_KP_PLUS: return kDikAdd;
    case SDL_SCANCODE_KP_1: return kDikNumpad1;
    case SDL_SCANCODE_KP_2: return kDikNumpad2;
    case SDL_SCANCODE_KP_3: return kDikNumpad3;
    case SDL_SCANCODE_KP_0: return kDikNumpad0;
    case SDL_SCANCODE_KP_PERIOD: return kDikDecimal;
    case SDL_SCANCODE_NONUSBACKSLASH: return kDikOem102;
    case SDL_SCANCODE_F11: return kDikF11;
    case SDL_SCANCODE_F12: return kDikF12;
    case SDL_SCANCODE_F13: return kDikF13;
    case SDL_SCANCODE_F14: return kDikF14;
    case SDL_SCANCODE_F15: return kDikF15;
    case SDL_SCANCODE_INTERNATIONAL2: return kDikKana;
    case SDL_SCANCODE_INTERNATIONAL1: return kDikAbntC1;
    case SDL_SCANCODE_INTERNATIONAL4: return kDikConvert;
    case SDL_SCANCODE_INTERNATIONAL5: return kDikNoConvert;
    case SDL_SCANCODE_INTERNATIONAL3: return kDikYen;
    case SDL_SCANCODE_KP_EQUALS: return kDikNumpadEquals;
    case SDL_SCANCODE_AUDIOPREV: return kDikPrevTrack;
    case SDL_SCANCODE_AUDIONEXT: return kDikNextTrack;
    // Keypad Enter is distinct from the main Return key: 0x1C with 0x80 added gives 0x9C. A caller
    // that accepts either has to test both codes.
    case SDL_SCANCODE_KP_ENTER: return kDikNumpadEnter;
    case SDL_SCANCODE_RCTRL: return kDikRControl;
    case SDL_SCANCODE_MUTE: return kDikMute;
    case SDL_SCANCODE_CALCULATOR: return kDikCalculator;
    case SDL_SCANCODE_AUDIOPLAY: return kDikPlayPause;
    case SDL_SCANCODE_AUDIOSTOP: return kDikMediaStop;
    case SDL_SCANCODE_VOLUMEDOWN: return kDikVolumeDown;
    case SDL_SCANCODE_VOLUMEUP: return kDikVolumeUp;
    case SDL_SCANCODE_AC_HOME: return kDikWebHome;
    case SDL_SCANCODE_KP_COMMA: return kDikNumpadComma;
    case SDL_SCANCODE_KP_DIVIDE: return kDikDivide;
    case SDL_SCANCODE_PRINTSCREEN: return kDikSysRq;
    case SDL_SCANCODE_RALT: return kDikRMenu;
    case SDL_SCANCODE_PAUSE: return kDikPause;
    case SDL_SCANCODE_HOME: return kDikHome;
    case SDL_SCANCODE_UP: return kDikUp;
    case SDL_SCANCODE_PAGEUP: return kDikPrior;
    case SDL_SCANCODE_LEFT: return kDikLeft;
    case SDL_SCANCODE_RIGHT: return kDikRight;
    case SDL_SCANCODE_END: return kDikEnd;
    case SDL_SCANCODE_DOWN: return kDikDown;
    case SDL_SCANCODE_PAGEDOWN: return kDikNext;
    case SDL_SCANCODE_INSERT: return kDikInsert;
    case SDL_SCANCODE_DELETE: return kDikDelete;
    case SDL_SCANCODE_LGUI: return kDikLWin;
    case SDL_SCANCODE_RGUI: return kDikRWin;
    case SDL_SCANCODE_APPLICATION: return kDikApps;
    case SDL_SCANCODE_POWER: return kDikPower;
    case SDL_SCANCODE_SLEEP: return kDikSleep;
    case SDL_SCANCODE_AC_SEARCH: return kDikWebSearch;
    case SDL_SCANCODE_AC_BOOKMARKS: return kDikWebFavorites;
    case SDL_SCANCODE_AC_REFRESH: return kDikWebRefresh;
    case SDL_SCANCODE_AC_STOP: return kDikWebStop;
    case SDL_SCANCODE_AC_FORWARD: return kDikWebForward;
    case SDL_SCANCODE_AC_BACK: return kDikWebBack;
    case SDL_SCANCODE_COMPUTER: return kDikMyComputer;
    case SDL_SCANCODE_MAIL: return kDikMail;
    case SDL_SCANCODE_MEDIASELECT: return kDikMediaSelect;
    // Keys without a case end here, and the keyboard poll skips them.
    default: return 0;
  }
}

// Lowers the name, looks up single letters by index and searches the table for the rest. *code is
// written only on success, so a caller's default survives an unknown name. An empty name matches
// nothing and gives false.
bool DikFromKeyName(const std::string& name, uint8_t* code) {
  struct Named {
    const char* name;
    uint8_t code;
  };
  // Entries must be written in lower case, because they are compared with the lowered name; an
  // entry such as "Esc" could never match. Several names may share one code, as "ctrl" and "lctrl"
  // do.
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
  // Indexed by letter, so the order must stay alphabetical. The codes themselves follow the
  // keyboard rows (A is 0x1E, B is 0x30, C is 0x2E) and can't be computed from the letter.
  static const uint8_t kLetters[26] = {kDikA, kDikB, kDikC, kDikD, kDikE, kDikF, kDikG, kDikH, kDikI,
                                       kDikJ, kDikK, kDikL, kDikM, kDikN, kDikO, kDikP, kDikQ, kDikR,
                                       kDikS, kDikT, kDikU, kDikV, kDikW, kDikX, kDikY, kDikZ};
  std::string lower;
  // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can be;
  // the cast to unsigned char keeps the argument in range.
  for (char c : name) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  // "Q" becomes "q", index 16, which is kDikQ. Single digits fail this test and are found in the
  // table below.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
    *code = kLetters[lower[0] - 'a'];
    return true;
  }
  for (const Named& n : kNames) {
    // Compares the whole text, so "kp" alone does not match "kp0".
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
  // The size has to come from the member array. The parameter keys is really a pointer, and its
  // sizeof would copy only a few bytes.
  memcpy(keys, keys_, sizeof(keys_));
  return true;
}

// Buttons are reported as they stand and stay held, while movement and wheel are handed over once.
// While the source is inactive nothing is cleared, so movement added in that time is delivered by
// the next successful poll.
bool CVirtualInputSource::PollMouse(MouseSample* sample) {
  if (!active_) return false;
  sample->dx = dx_;
  sample->dy = dy_;
  sample->wheel = wheel_;
  memcpy(sample->buttons, buttons_, sizeof(buttons_));
  // Without this reset the same movement would be reported again on every poll.
  dx_ = dy_ = wheel_ = 0;
  return true;
}

void CVirtualInputSource::SetButton(int button, bool down) {
  // The range test keeps the write inside the three-element array.
  if (button >= 0 && button < 3) buttons_[button] = down ? kInputHeld : 0;
}

// Moves add up until a poll takes them: from (100, 50) to (130, 40) adds 30 and -10, and going
// back before the poll cancels it out. The first call is measured from (0, 0). The old position
// must be used before it is overwritten.
void CVirtualInputSource::SetPointer(int x, int y) {
  dx_ += x - pointer_x_;
  dy_ += y - pointer_y_;
  pointer_x_ = x;
  pointer_y_ = y;
}

// Clears held keys and buttons only. The pointer position, movement and wheel not yet polled, and
// the active flag are kept.
void CVirtualInputSource::ReleaseAll() {
  memset(keys_, 0, sizeof(keys_));
  memset(buttons_, 0, sizeof(buttons_));
}

// --- SDL source -------------------------------------------------------------------

bool CSdlInputSource::PollKeyboard(uint8_t keys[256]) {
  // A source without a window fails just like one in the background.
  if (!window_ || !window_->IsActive()) return false;
  int count = 0;
  // The array belongs to SDL, is indexed by scancode and must not be freed; count receives its
  // length.
  const Uint8* state = SDL_GetKeyboardState(&count);
  // The loop below only sets bytes, so a released key would stay held without this clearing. The
  // size is written out because keys is a pointer here.
  memset(keys, 0, 256);
  for (int sc = 0; sc < count; ++sc) {
    if (!state[sc]) continue;
    uint8_t code = DikFromSdlScancode(sc);
    // Holding A sets keys[0x1E] to 0x80. Code 0 is skipped, so keys[0] stays 0. Where two
    // scancodes share a code, as with kDikBackslash, either one being down is enough.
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
  // SDL returns the movement since the previous call and resets it, so a second caller elsewhere
  // would take movement away from this one.
  Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
  // SDL_GetRelativeMouseState's buttons follow the focused window; the
  // global state also sees a button held while the pointer left it.
  buttons |= SDL_GetGlobalMouseState(nullptr, nullptr);
  sample->dx = dx;
  sample->dy = dy;
  // Takes whole units and resets them in the window, so each turn is reported once.
  sample->wheel = window_->TakeWheel();
  // SDL numbers the buttons left, middle, right, whereas the sample wants left, right, middle;
  // each is therefore tested by its own mask instead of copying bits in order.
  sample->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? kInputHeld : 0;
  sample->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? kInputHeld : 0;
  sample->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? kInputHeld : 0;
  return true;
}
