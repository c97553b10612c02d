// The movie gallery (GameMode 11): the nine movies of the story, listed
// once the story has loaded them, played full screen with their sound
// from "DATA\1\" (or "DATA\2\" at the low movie resolution). It shares the
// control buttons and the input rules of the sound gallery; the music that
// played when it was entered goes on under the list and the movies.
#include <cstdio>
#include <string>

#include "app/adv.h"
#include "base/frame_context.h"
#include "base/log.h"
#include "movie/movie_player.h"
#include "platform/game_path.h"
#include "platform/sjis_literal.h"
#include "resources/text_layout.h"
#include "screens/movie_gallery.h"
#include "sound/sound_device.h"

namespace {

// The movies' names in the list, by entry.
constexpr const char* kMovieTitles[CADV::kMovieGalleryEntries] = {
    SJIS("ムービー１"), SJIS("ムービー２"), SJIS("ムービー３"), SJIS("ムービー４"), SJIS("ムービー５"),
    SJIS("ムービー６"), SJIS("ムービー７"), SJIS("ムービー８"), SJIS("ムービー９"),
};

constexpr float kTile = 32;
constexpr int kTileColumns = 25;
constexpr int kTileRows = 19;
constexpr int kHeadingItem = 4;  // the title's menu item whose picture heads the list

constexpr float kListX = 64;
constexpr float kListY = 64;
constexpr float kListW = 670;
constexpr float kListH = 440;
constexpr float kRowX = 70;
constexpr float kRowY = 68;
constexpr int32_t kRowPitch = 22;
constexpr float kHighlightW = 664;
constexpr float kHighlightH = 16;
constexpr uint32_t kHighlightColour = 0xA0A0FF;
constexpr int32_t kTitleRight = 422;

}  // namespace

CMovieGallery::CMovieGallery(CADV& adv) : adv_(adv) {}

std::string CMovieGallery::MovieModePath(int32_t entry) const {
  char path[32];
  std::snprintf(path, sizeof path, "DATA\\%s\\f%dadd", adv_.Settings().Record().movie_full_res != 0 ? "1" : "2",
                entry + 1);
  return path;
}

void CMovieGallery::Open() {
  adv_.SetupGalleryButtons();
  moviemode_hover_kind = CADV::kGalleryHoverItem;
  moviemode_action = CADV::kGalleryPrevious;
  moviemode_phase = 0;
  moviemode_selection = 0;
}

void CMovieGallery::PlayMovieModeEntry() {
  if (moviemode_selection < 0 || moviemode_selection >= CADV::kMovieGalleryEntries ||
      adv_.GalleryRecord().Flags().movies[moviemode_selection] == 0)
    return;
  const std::string path = MovieModePath(moviemode_selection);
  FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) {
    LogWrite(2, SJIS("指定されたファイル(") + path + SJIS(")がありません。"), "CADV::MOVIEMODE_Proc", 0);
    return;
  }
  std::fclose(file);

  // The list is shown only without a player. A movie that does not open
  // leaves none (its message box, if any, has been shown) and the list
  // stays.
  if (adv_.OpenMoviePlayer(path)) adv_.RunMoviePlayer();
}

void CMovieGallery::Proc(FrameContext& frame) {
  if (adv_.movie_playing != 0) {
    // A right click or Esc takes the movie away and shows the list again;
    // it does not count as a movie that finished.
    if (adv_.SkipMovieRequested()) {
      adv_.DeleteMoviePlayer();
      adv_.movie_playing = 0;
    }
    return;
  }

  bool over_something = false;
  if (!frame.input.DialogOpen()) over_something = adv_.HitGalleryButtons(&moviemode_hover_kind, &moviemode_action);

  if (frame.input.CheckDecideCancel(kCancel, nullptr)) {
    adv_.LeaveGalleryForTitle(true);
    return;
  }
  if (!frame.input.PointerOrKeyDecided(over_something)) return;

  moviemode_phase = 0;
  if (moviemode_hover_kind == CADV::kGalleryHoverBack) {
    adv_.LeaveGalleryForTitle(true);
    return;
  }
  if (moviemode_hover_kind != CADV::kGalleryHoverItem) return;
  switch (moviemode_action) {
    case CADV::kGalleryPrevious:
      moviemode_selection = moviemode_selection <= 0 ? CADV::kMovieGalleryEntries - 1 : moviemode_selection - 1;
      break;
    case CADV::kGalleryNext:
      moviemode_selection = moviemode_selection >= CADV::kMovieGalleryEntries - 1 ? 0 : moviemode_selection + 1;
      break;
    case CADV::kGalleryPlay:
      PlayMovieModeEntry();
      break;
    case CADV::kGalleryStop:
      // Nothing plays while the list takes the input: a playing movie is
      // taken away by a right click or Esc.
      break;
    default:
      break;
  }
}

void CMovieGallery::Flip(FrameContext& frame) {
  if (adv_.movie_playing != 0) {
    adv_.MOVIEPLAY_Flip();
    return;
  }

  for (int c = 0; c < kTileColumns; ++c) {
    for (int r = 0; r < kTileRows; ++r)
      adv_.Kit().MovieGalleryPiece().Draw(frame.device, kTile * static_cast<float>(c), kTile * static_cast<float>(r),
                                          kTile, kTile);
  }
  for (int n = 0; n < CADV::kTitleItemCols; ++n) {
    for (int m = 0; m < CADV::kTitleItemRows; ++m) {
      CSprite& tile = adv_.Title().ItemTile(kHeadingItem, n, m);
      tile.SetColor(0xFFFFFF);
      tile.SetBlendMode(0);
      tile.Draw(frame.device, static_cast<float>(CADV::kLayerCell * n), static_cast<float>(CADV::kLayerCell * m),
                CADV::kLayerCell, CADV::kLayerCell);
    }
  }
  adv_.Kit().DrawFrameBoxBordered(frame.device, kListX, kListY, kListW, kListH, 0x333333, 0xA0A0FF);
  adv_.DrawGalleryButtons(moviemode_hover_kind, moviemode_action, false);
  adv_.DrawGalleryHighlight(&moviemode_phase, kHighlightColour, kRowX,
                            kRowY + static_cast<float>(kRowPitch * moviemode_selection), kHighlightW, kHighlightH);
  for (int32_t k = 0; k < CADV::kMovieGalleryEntries; ++k) {
    if (adv_.GalleryRecord().Flags().movies[k] == 0) continue;
    const int32_t top = static_cast<int32_t>(kRowY) + kRowPitch * k;
    const TextRect rect = {static_cast<int32_t>(kRowX), top, kTitleRight, top + kRowPitch};
    adv_.Kit().Font(kFontMedium).DrawText(kMovieTitles[k], rect, 0xFFFFFFFF, DT_LEFT | DT_TOP);
  }
}
