// Input sources for the input devices of the game object: the keyboard as
// a 256-byte held state indexed by the classic PC scan codes (the codes
// below), the mouse as three buttons and a relative wheel movement in
// 120-per-notch units. A poll fails while the window is in the background;
// the caller then keeps its previous state.
#pragma once

#include <cstdint>
#include <string>

// Key codes (scan-code set 1; extended keys have 0x80 added).
enum : uint8_t {
  kDikEscape = 0x01,
  kDik1 = 0x02, kDik2 = 0x03, kDik3 = 0x04, kDik4 = 0x05, kDik5 = 0x06,
  kDik6 = 0x07, kDik7 = 0x08, kDik8 = 0x09, kDik9 = 0x0A, kDik0 = 0x0B,
  kDikMinus = 0x0C, kDikEquals = 0x0D, kDikBack = 0x0E, kDikTab = 0x0F,
  kDikQ = 0x10, kDikW = 0x11, kDikE = 0x12, kDikR = 0x13, kDikT = 0x14,
  kDikY = 0x15, kDikU = 0x16, kDikI = 0x17, kDikO = 0x18, kDikP = 0x19,
  kDikLBracket = 0x1A, kDikRBracket = 0x1B, kDikReturn = 0x1C, kDikLControl = 0x1D,
  kDikA = 0x1E, kDikS = 0x1F, kDikD = 0x20, kDikF = 0x21, kDikG = 0x22,
  kDikH = 0x23, kDikJ = 0x24, kDikK = 0x25, kDikL = 0x26,
  kDikSemicolon = 0x27, kDikApostrophe = 0x28, kDikGrave = 0x29, kDikLShift = 0x2A,
  kDikBackslash = 0x2B,
  kDikZ = 0x2C, kDikX = 0x2D, kDikC = 0x2E, kDikV = 0x2F, kDikB = 0x30,
  kDikN = 0x31, kDikM = 0x32,
  kDikComma = 0x33, kDikPeriod = 0x34, kDikSlash = 0x35, kDikRShift = 0x36,
  kDikMultiply = 0x37, kDikLMenu = 0x38, kDikSpace = 0x39, kDikCapital = 0x3A,
  kDikF1 = 0x3B, kDikF2 = 0x3C, kDikF3 = 0x3D, kDikF4 = 0x3E, kDikF5 = 0x3F,
  kDikF6 = 0x40, kDikF7 = 0x41, kDikF8 = 0x42, kDikF9 = 0x43, kDikF10 = 0x44,
  kDikNumLock = 0x45, kDikScroll = 0x46,
  kDikNumpad7 = 0x47, kDikNumpad8 = 0x48, kDikNumpad9 = 0x49, kDikSubtract = 0x4A,
  kDikNumpad4 = 0x4B, kDikNumpad5 = 0x4C, kDikNumpad6 = 0x4D, kDikAdd = 0x4E,
  kDikNumpad1 = 0x4F, kDikNumpad2 = 0x50, kDikNumpad3 = 0x51, kDikNumpad0 = 0x52,
  kDikDecimal = 0x53, kDikOem102 = 0x56, kDikF11 = 0x57, kDikF12 = 0x58,
  kDikF13 = 0x64, kDikF14 = 0x65, kDikF15 = 0x66,
  kDikKana = 0x70, kDikAbntC1 = 0x73, kDikConvert = 0x79, kDikNoConvert = 0x7B,
  kDikYen = 0x7D, kDikAbntC2 = 0x7E, kDikNumpadEquals = 0x8D,
  kDikPrevTrack = 0x90, kDikNextTrack = 0x99,
  kDikNumpadEnter = 0x9C, kDikRControl = 0x9D,
  kDikMute = 0xA0, kDikCalculator = 0xA1, kDikPlayPause = 0xA2, kDikMediaStop = 0xA4,
  kDikVolumeDown = 0xAE, kDikVolumeUp = 0xB0, kDikWebHome = 0xB2,
  kDikNumpadComma = 0xB3, kDikDivide = 0xB5, kDikSysRq = 0xB7, kDikRMenu = 0xB8,
  kDikPause = 0xC5, kDikHome = 0xC7, kDikUp = 0xC8, kDikPrior = 0xC9,
  kDikLeft = 0xCB, kDikRight = 0xCD, kDikEnd = 0xCF, kDikDown = 0xD0,
  kDikNext = 0xD1, kDikInsert = 0xD2, kDikDelete = 0xD3,
  kDikLWin = 0xDB, kDikRWin = 0xDC, kDikApps = 0xDD, kDikPower = 0xDE, kDikSleep = 0xDF,
  kDikWebSearch = 0xE5, kDikWebFavorites = 0xE6, kDikWebRefresh = 0xE7,
  kDikWebStop = 0xE8, kDikWebForward = 0xE9, kDikWebBack = 0xEA,
  kDikMyComputer = 0xEB, kDikMail = 0xEC, kDikMediaSelect = 0xED,
};

// The key code of an SDL scancode (an SDL_Scancode value); 0 for keys that
// have none.
uint8_t DikFromSdlScancode(int sdl_scancode);

// The key code of a key name as scripted input writes it: Esc, Enter,
// KPEnter, Space, Backspace, Tab, Ctrl (left), RCtrl, Alt (left), RAlt,
// Shift (left), RShift, Up, Down, Left, Right, PgUp, PgDn, Home, End,
// Insert, Delete, KP0..KP9, F1..F12, A..Z, 0..9. Names match without
// regard to letter case. False for an unknown name.
bool DikFromKeyName(const std::string& name, uint8_t* code);

// Held values in a keyboard state and in MouseSample::buttons.
constexpr uint8_t kInputHeld = 0x80;

struct MouseSample {
  int32_t dx = 0;     // relative movement since the last poll
  int32_t dy = 0;
  int32_t wheel = 0;  // +120 per notch forward (away from the player)
  uint8_t buttons[3] = {0, 0, 0};  // 0 left, 1 right, 2 middle: kInputHeld or 0
};

class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // Fills 256 bytes, kInputHeld for every key that is down. False (state
  // untouched) while the window is in the background.
  virtual bool PollKeyboard(uint8_t keys[256]) = 0;
  // False (sample untouched) while the window is in the background; wheel
  // turns made meanwhile are dropped by the real source.
  virtual bool PollMouse(MouseSample* sample) = 0;
};

// A source whose state is set directly: by tests and by the headless
// runner's scripted input. Set the state for a frame before the frame's
// poll; held keys and buttons stay held until released, the wheel and the
// movement are consumed by the poll.
class CVirtualInputSource : public IInputSource {
 public:
  bool PollKeyboard(uint8_t keys[256]) override;
  bool PollMouse(MouseSample* sample) override;

  void SetKey(uint8_t code, bool down) { keys_[code] = down ? kInputHeld : 0; }
  bool IsKeySet(uint8_t code) const { return keys_[code] != 0; }
  // button 0 left, 1 right, 2 middle; others are ignored.
  void SetButton(int button, bool down);
  bool IsButtonSet(int button) const { return button >= 0 && button < 3 && buttons_[button] != 0; }
  void AddWheel(int32_t units) { wheel_ += units; }
  // Sets the pointer in 800x600 screen coordinates and adds the move to the
  // relative movement.
  void SetPointer(int x, int y);
  int PointerX() const { return pointer_x_; }
  int PointerY() const { return pointer_y_; }
  // While inactive, polls fail (a window in the background).
  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }
  void ReleaseAll();

 private:
  uint8_t keys_[256] = {};
  uint8_t buttons_[3] = {};
  int32_t wheel_ = 0;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  bool active_ = true;
};

class CSdlWindow;
// The real keyboard and mouse of an SDL window (see platform_window.h).
class CSdlInputSource : public IInputSource {
 public:
  explicit CSdlInputSource(CSdlWindow* window) : window_(window) {}
  bool PollKeyboard(uint8_t keys[256]) override;
  bool PollMouse(MouseSample* sample) override;

 private:
  CSdlWindow* window_;
};
