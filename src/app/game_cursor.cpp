/*
 * Turns a character drawing of an arrow into 32-bit pixels on the first request and hands the same
 * picture to later callers.
 */
#include "app/game_cursor.h"

#include <cstring>

namespace {

// '#' outline, 'o' fill, anything else transparent.
constexpr const char* kArrow[] = {
    "#           ",
    "##          ",
    "#o#         ",
    "#oo#        ",
    "#ooo#       ",
    "#oooo#      ",
    "#ooooo#     ",
    "#oooooo#    ",
    "#ooooooo#   ",
    "#oooooooo#  ",
    "#ooooooooo# ",
    "#oooooo#####",
    "#ooo#oo#    ",
    "#oo# #oo#   ",
    "#o#  #oo#   ",
    "##    #oo#  ",
    "#     #oo#  ",
    "       #oo# ",
    "       #oo# ",
    "        ##  ",
};

CursorPicture Draw() {
  CursorPicture picture;
  picture.height = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);
  // The first row sets the width for the whole drawing (12 here, with 20 rows), so a changed row
  // must keep that length or the loop below reads past its end.
  picture.width = static_cast<int>(std::strlen(kArrow[0]));
  picture.argb.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint32_t pixel = 0;
      if (kArrow[y][x] == '#') pixel = 0xFF000000u;
      if (kArrow[y][x] == 'o') pixel = 0xFFFFFFFFu;
      picture.argb[static_cast<size_t>(y) * picture.width + x] = pixel;
    }
  }
  return picture;
}

}  // namespace

const CursorPicture& GameCursorPicture() {
  // Built once; the returned reference stays valid until the static objects are destroyed at exit.
  static const CursorPicture picture = Draw();
  return picture;
}
