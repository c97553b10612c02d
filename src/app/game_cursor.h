// The game's pointer picture: a white arrow with a black outline, drawn by
// code (the picture the window shows while the pointer is on the screen).
#pragma once

#include <cstdint>
#include <vector>

struct CursorPicture {
  int width = 0;
  int height = 0;
  int hot_x = 0;  // the arrow's tip
  int hot_y = 0;
  std::vector<uint32_t> argb;  // rows top first, 0xAARRGGBB
};

const CursorPicture& GameCursorPicture();
