// The sample game's interface pictures, drawn by code: the three system
// pictures "SYSTEM\systex1.png".."SYSTEM\systex3.png" and the shared
// interface picture "SYSTEM\dialog_base1.png", each 256x256 RGBA.
//
// Every texel rectangle the engine cuts from them has its own colour, a
// label or shape and an orientation mark (a white notch in its top-left
// corner), and every texel nobody addresses is a magenta and black
// checker, so a wrong texture coordinate shows at once on a screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How a rectangle is drawn.
enum class SampleShape {
  kButton,       // fill, border, label, orientation notch
  kLitButton,    // the same with a white border (the lit state)
  kCorner,       // white quarter disc, opaque inside the rounding (tinted by the sprite)
  kRing,         // white quarter ring 3 texels wide (tinted by the sprite)
  kArrowUp,      // an upward arrow on the fill
  kDial,         // a disc with a pointer to the top (drawn turned)
  kTile,         // a seamless tile: fill with a diagonal line
};

struct SampleRegion {
  int picture;        // 0..3: systex1, systex2, systex3, dialog_base1
  int x, y, w, h;     // texel rectangle in the 256x256 picture
  uint32_t rgb;       // fill colour 0xRRGGBB
  SampleShape shape;
  const char* label;  // A-Z, 0-9, < > * and blanks; may be empty
  const char* use;    // what the engine draws from it
};

// The member names in system.pkd, indexed like SampleRegion::picture.
extern const char* const kSampleSystemPictureNames[4];

// The rectangles, in painting order: a later rectangle is painted over an
// earlier one where they share texels.
const std::vector<SampleRegion>& SampleSystemPictureRegions();

// The RGBA bytes (rows top first) of picture 0..3.
std::vector<uint8_t> DrawSampleSystemPicture(int picture);

// Every picture as a PNG member: name (as above) and file bytes. False
// when encoding fails.
bool BuildSampleSystemPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
