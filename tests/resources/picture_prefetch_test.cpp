// Pictures decoded ahead: what a load takes from the prefetch is what it
// would have decoded itself, in every outcome, whichever thread got to it.
#include "resources/picture_prefetch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_fixture.h"
#include "png_writer.h"
#include "resources/image.h"
#include "temp_dir.h"

namespace {

// Returns the encoded file as a string because that is how the pack members carry their data.
std::string Png(const PngPicture& picture) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng(picture, &bytes));
  return std::string(bytes.begin(), bytes.end());
}

// The bytes step by 13 and wrap at 256, so neighbouring pixels and channels differ, alpha
// included, and a shifted or swapped result shows. The seed sets pictures apart.
std::string Rgba(int w, int h, uint8_t seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13 + seed);
  return Png(MakeRgbaPicture(w, h, rgba));
}

// Two bytes per sample, both 0x34, so each sample is 0x3434 in either byte order.
std::string Grey16(int w, int h) {
  PngPicture p;
  p.width = w;
  p.height = h;
  p.colour = PngColour::kGrey;
  p.bit_depth = 16;
  p.rows.assign(static_cast<size_t>(w) * h * 2, 0x34);
  return Png(p);
}

// Equality covers the return value, the size and all pixels, so a failed load must also leave the
// picture in the same state in both runs.
struct Outcome {
  int result;
  int width, height;
  std::vector<uint8_t> pixels;
  bool operator==(const Outcome&) const = default;
};

// The call is the same with and without a prefetch: LoadPngFromPack turns to the one made active
// by SetActive, if there is one, and otherwise decodes the member itself.
template <class Picture>
Outcome Load(const std::string& member, const CPackFile& pack) {
  // A picture with something in it already, so that "left as it was" shows.
  Picture picture;
  picture.Create(3, 2);
  picture.Fill(0x77);
  const int result = picture.LoadPngFromPack(member, pack);
  const uint8_t* p = picture.GetPixels();
  return {result, picture.GetWidth(), picture.GetHeight(),
          p == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(p, p + picture.GetByteSize())};
}

class PicturePrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string damaged = Rgba(40, 30, 1);
    // The end chunk takes the last 12 bytes of the file and the CRC of the chunk before it 4 more,
    // so size - 20 lies four bytes ahead of that CRC. The CRC is not renewed and no longer
    // matches.
    damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x21);  // inside the image data
    const std::string grey8 = Png([] {
      PngPicture p;
      p.width = 4;
      p.height = 4;
      p.colour = PngColour::kGrey;
      p.rows.assign(16, 9);
      return p;
    }());
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd",
                         {{"A.png", Rgba(40, 30, 1)},
                          {"B.png", Rgba(800, 600, 2)},
                          {"damaged.png", damaged},
                          {"grey.png", grey8},
                          {"table.png", Grey16(8, 8)},
                          {"text.png", "not a picture"}},
                         &pack_));
  }

  // The requests hold the address of pack_, so a prefetch must be gone before the fixture is; the
  // tests keep theirs as local variables.
  TempDir dir_;
  CPackFile pack_;
};

TEST_F(PicturePrefetchTest, ATakenPictureIsWhatDecodingItThereGives) {
  // A.png is listed twice, once for each kind of picture, so the prefetch has to tell requests
  // apart by kind as well as by name. Failing members are listed too, since their outcome must
  // also match.
  struct Case {
    const char* member;
    bool grey16;
  } cases[] = {
      {"A.png", false},       {"B.png", false},     {"damaged.png", false}, {"grey.png", false},
      {"text.png", false},    {"missing.png", false}, {"table.png", true},  {"A.png", true},
  };
  // The reference results are made before any prefetch is active; later they would come from the
  // code under test.
  std::vector<Outcome> direct;
  for (const Case& c : cases)
    direct.push_back(c.grey16 ? Load<CImage16>(c.member, pack_) : Load<CImage32>(c.member, pack_));

  // One worker and several, the pictures taken in the order asked for and
  // backwards (then this thread decodes those no worker has begun).
  for (int workers : {1, 4}) {
    for (bool backwards : {false, true}) {
      SCOPED_TRACE(testing::Message() << workers << " workers" << (backwards ? ", backwards" : ""));
      std::vector<CPicturePrefetch::Request> requests;
      for (const Case& c : cases) requests.push_back({&pack_, c.member, c.grey16});
      CPicturePrefetch prefetch(requests, workers);
      CPicturePrefetch::SetActive(&prefetch);
      for (size_t k = 0; k < std::size(cases); ++k) {
        // With eight cases, k = 0 takes case 7 when going backwards.
        const size_t i = backwards ? std::size(cases) - 1 - k : k;
        SCOPED_TRACE(cases[i].member);
        const Outcome taken =
            cases[i].grey16 ? Load<CImage16>(cases[i].member, pack_) : Load<CImage32>(cases[i].member, pack_);
        EXPECT_EQ(taken, direct[i]);
      }
      // The prefetch dies at the end of this loop body, so it must stop being the active one
      // first.
      CPicturePrefetch::SetActive(nullptr);
    }
  }
}

// The three refusals must not use up the request, because the matching Take after them still has
// to succeed. That one does use it up, and the same call then fails.
TEST_F(PicturePrefetchTest, OnlyWhatWasAskedForIsTakenAndOnlyOnce) {
  CPicturePrefetch prefetch({{&pack_, "A.png", false}}, 2);
  CImage32 picture;
  // Starts at 1 so that the 0 checked below must have been written by Take.
  int result = 1;
  EXPECT_FALSE(prefetch.Take("B.png", pack_, &picture, &result)) << "not asked for";
  CPackFile other;
  EXPECT_FALSE(prefetch.Take("A.png", other, &picture, &result)) << "another archive";
  CImage16 grey;
  EXPECT_FALSE(prefetch.Take("A.png", pack_, &grey, &result)) << "another kind of picture";
  ASSERT_TRUE(prefetch.Take("A.png", pack_, &picture, &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(picture.GetWidth(), 40);
  EXPECT_FALSE(prefetch.Take("A.png", pack_, &picture, &result)) << "taken already";
}

TEST_F(PicturePrefetchTest, PicturesNotTakenAreDroppedWithTheWorkers) {
  // Nothing is taken: the destructor waits for the workers and frees all.
  std::vector<CPicturePrefetch::Request> requests;
  // Twenty pictures of 800 x 600 x 4 = 1,920,000 bytes for four workers, so work is likely still
  // waiting or running when the test ends.
  for (int i = 0; i < 20; ++i) requests.push_back({&pack_, "B.png", false});
  CPicturePrefetch prefetch(requests, 4);
  CPicturePrefetch::SetActive(&prefetch);
  EXPECT_EQ(Load<CImage32>("B.png", pack_).result, 0);
  CPicturePrefetch::SetActive(nullptr);
}

}  // namespace
