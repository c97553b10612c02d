// The sample game's option screen picture (see the header).
#include "sample_option.h"

#include "png_writer.h"
#include "sample_build.h"
#include "sample_screen_picture.h"

// A const array at namespace scope is normally private to its source file; the extern declaration
// in the included header is what lets other files link to it.
const char kSampleOptionPictureName[] = "CONFIG\\OPTION.png";

std::vector<uint8_t> DrawSampleOptionPicture() { return DrawSampleScreenPicture("OPTION", 0x70); }

// Appends one member, and only once encoding has succeeded, so a failure leaves the vector as it
// was.
bool BuildSampleOptionPicture(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  std::vector<uint8_t> png;
  if (!EncodePng(MakeRgbaPicture(kSampleScreenWidth, kSampleScreenHeight, DrawSampleOptionPicture()), &png))
    return false;
  members->emplace_back(kSampleOptionPictureName, std::move(png));
  return true;
}

namespace {

bool GenerateOptionPicture(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleOptionPicture(&members)) {
    *error = "cannot encode the option screen picture";
    return false;
  }
  // Index 0 exists here because a successful build has put exactly one member into the empty
  // vector.
  return game.AddMember("system", members[0].first, std::move(members[0].second), error);
}

}  // namespace

ADV_SAMPLE_GENERATOR(option_picture, GenerateOptionPicture);
