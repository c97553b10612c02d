/*
 * Checks the key code tables, the scripted input source and the headless window. The two table
 * tests compare lookups with literal codes. The input test drives CVirtualInputSource through its
 * setters and reads the result back through PollKeyboard and PollMouse, so the order of sets,
 * polls and activity changes matters. The window test builds a CHeadlessWindow on such a source,
 * takes its messages from PeekMessage one per call, and sees the source's pointer position through
 * the window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <set>

#include "platform/platform_input.h"
#include "platform/platform_window.h"

namespace {

TEST(KeyCodeTest, SdlScancodesMapToTheGameKeyCodes) {
  struct Case {
    SDL_Scancode scancode;
    // Some pairs differ only in the top bit: keypad 9 is 0x49 and Page Up is 0xC9, which is 0x49 +
    // 0x80. A table that dropped the bit would merge the two keys.
    uint8_t code;
  };
  // Every key the game reads, then a sample of the rest of the board.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_2, 0x03},
      {SDL_SCANCODE_3, 0x04},        {SDL_SCANCODE_4, 0x05},        {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_TAB, 0x0F},      {SDL_SCANCODE_W, 0x11},        {SDL_SCANCODE_S, 0x1F},
      {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_LCTRL, 0x1D},    {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_KP_9, 0x49},
      {SDL_SCANCODE_PAGEUP, 0xC9},   {SDL_SCANCODE_KP_3, 0x51},     {SDL_SCANCODE_PAGEDOWN, 0xD1},
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_M, 0x32},        {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F10, 0x44},
      {SDL_SCANCODE_F11, 0x57},      {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
      {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_END, 0xCF},      {SDL_SCANCODE_INSERT, 0xD2},
      {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_GRAVE, 0x29},    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
      {SDL_SCANCODE_LGUI, 0xDB},     {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_PAUSE, 0xC5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DikFromSdlScancode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  }
  EXPECT_EQ(DikFromSdlScancode(SDL_SCANCODE_UNKNOWN), 0);
  // No two keys share a code, except the ISO board's hash key, which sits
  // where the backslash is.
  std::map<uint8_t, int> seen;
  int mapped = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    uint8_t code = DikFromSdlScancode(sc);
    // Code 0 means that the scancode has no key code. Without this skip the second unmapped
    // scancode would already look like a duplicate.
    if (!code || sc == SDL_SCANCODE_NONUSHASH) continue;
    ++mapped;
    EXPECT_EQ(seen.count(code), 0u) << "code 0x" << std::hex << int(code) << " twice: scancodes " << std::dec
                                    << seen[code] << " and " << sc;
    seen[code] = sc;
  }
  EXPECT_GE(mapped, 104);  // a full-size board
}

TEST(KeyCodeTest, ScriptedKeyNames) {
  struct Case {
    const char* name;
    uint8_t code;
  };
  // Plain Ctrl, Alt and Shift stand for the left-hand keys (0x1D, 0x38, 0x2A), while RCtrl and
  // RAlt give 0x9D and 0xB8. "Esc" and "esc" both give 0x01.
  const Case cases[] = {{"Esc", 0x01},  {"Enter", 0x1C},  {"KPEnter", 0x9C}, {"Space", 0x39}, {"Backspace", 0x0E},
                        {"Tab", 0x0F},  {"Ctrl", 0x1D},   {"Alt", 0x38},     {"Shift", 0x2A}, {"Up", 0xC8},
                        {"Down", 0xD0}, {"Left", 0xCB},   {"Right", 0xCD},   {"PgUp", 0xC9},  {"PgDn", 0xD1},
                        {"KP9", 0x49},  {"KP3", 0x51},    {"S", 0x1F},       {"W", 0x11},     {"1", 0x02},
                        {"2", 0x03},    {"3", 0x04},      {"4", 0x05},       {"esc", 0x01},   {"RCtrl", 0x9D},
                        {"RAlt", 0xB8}, {"x", 0x2D},      {"F5", 0x3F}};
  for (const Case& c : cases) {
    uint8_t code = 0;
    EXPECT_TRUE(DikFromKeyName(c.name, &code)) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  uint8_t code = 0xAA;
  // Near misses must fail too: a letter too many, a prefix with no key after it, a function key
  // past F12, two digits in a row. The 0xAA set beforehand shows that a failed lookup leaves the
  // output alone; a start value of 0 could not be told from a written 0.
  for (const char* bad : {"", "Enterr", "KP", "F13", "11", "\x83\x41"}) {
    EXPECT_FALSE(DikFromKeyName(bad, &code)) << bad;
  }
  EXPECT_EQ(code, 0xAA);
}

TEST(VirtualInputTest, StateIsPolledAndFailsWhileInactive) {
  CVirtualInputSource input;
  input.SetKey(kDikReturn, true);
  input.SetKey(kDikLMenu, true);
  input.SetButton(0, true);
  input.SetButton(7, true);  // ignored
  input.AddWheel(120);
  input.AddWheel(120);
  input.SetPointer(100, 50);

  uint8_t keys[256];
  // The fill differs from the 0 expected of released keys, so an entry that the poll did not write
  // would fail the loop below.
  memset(keys, 0x11, sizeof(keys));
  ASSERT_TRUE(input.PollKeyboard(keys));
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(keys[k], (k == kDikReturn || k == kDikLMenu) ? kInputHeld : 0) << k;
  }
  MouseSample mouse;
  ASSERT_TRUE(input.PollMouse(&mouse));
  EXPECT_EQ(mouse.buttons[0], kInputHeld);
  EXPECT_EQ(mouse.buttons[1], 0);
  EXPECT_EQ(mouse.wheel, 240);
  // The first poll reports the pointer's move to (100, 50) as movement. The next one gives 0,
  // since the pointer was not set again in between.
  EXPECT_EQ(mouse.dx, 100);
  EXPECT_EQ(mouse.dy, 50);
  // The wheel and the movement are consumed; held state stays.
  ASSERT_TRUE(input.PollMouse(&mouse));
  EXPECT_EQ(mouse.wheel, 0);
  EXPECT_EQ(mouse.dx, 0);
  EXPECT_EQ(mouse.buttons[0], kInputHeld);

  // In the background a poll fails and leaves the caller's state alone.
  input.SetActive(false);
  // This release arrives while polls fail. It must still be recorded, because the first poll after
  // SetActive(true) expects Return to read 0.
  input.SetKey(kDikReturn, false);
  uint8_t before[256];
  memcpy(before, keys, sizeof(keys));
  EXPECT_FALSE(input.PollKeyboard(keys));
  EXPECT_EQ(memcmp(before, keys, sizeof(keys)), 0);
  MouseSample untouched;
  untouched.wheel = 42;
  EXPECT_FALSE(input.PollMouse(&untouched));
  EXPECT_EQ(untouched.wheel, 42);
  input.SetActive(true);
  ASSERT_TRUE(input.PollKeyboard(keys));
  EXPECT_EQ(keys[kDikReturn], 0);
  input.ReleaseAll();
  ASSERT_TRUE(input.PollKeyboard(keys));
  EXPECT_EQ(keys[kDikLMenu], 0);
}

TEST(HeadlessWindowTest, MessagesInLoopOrder) {
  CVirtualInputSource input;
  CHeadlessWindow window(&input);
  WindowMessage message;
  EXPECT_FALSE(window.PeekMessage(&message));
  EXPECT_FALSE(window.IsActive());
  window.Show();
  window.Show();  // only one activation
  ASSERT_TRUE(window.PeekMessage(&message));
  EXPECT_EQ(message.type, WindowMessageType::kActivate);
  EXPECT_TRUE(message.active);
  EXPECT_FALSE(window.PeekMessage(&message));
  EXPECT_TRUE(window.IsActive());

  input.SetPointer(-5, 640);
  int x = 0, y = 0;
  window.GetPointer(&x, &y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 640);
  EXPECT_TRUE(window.SetFullscreen(true));
  EXPECT_TRUE(window.IsFullscreen());

  window.Destroy();
  window.Destroy();  // once
  ASSERT_TRUE(window.PeekMessage(&message));
  EXPECT_EQ(message.type, WindowMessageType::kDestroy);
  // Destroy queues kDestroy alone. kQuit needs this separate call, as in a message loop that quits
  // when it handles the destroy message.
  window.PostQuit(0);
  ASSERT_TRUE(window.PeekMessage(&message));
  EXPECT_EQ(message.type, WindowMessageType::kQuit);
  EXPECT_EQ(message.exit_code, 0);
  EXPECT_FALSE(window.PeekMessage(&message));
}

}  // namespace
