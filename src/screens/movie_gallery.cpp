// The movie gallery (GameMode 11): the nine movies of the story, listed
// once the story has loaded them, played full screen with their sound
// from "DATA\1\" (or "DATA\2\" at the low movie resolution). It shares the
// control buttons and the input rules of the sound gallery; the music that
// played when it was entered goes on under the list and the movies.
#include <cstdio>
#include <string>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "base/navigator.h"
#include "base/settings.h"
#include "movie/movie_screen.h"
#include "platform/game_path.h"
#include "platform/sjis_literal.h"
#include "resources/font_table.h"
#include "resources/interface_kit.h"
#include "resources/sprite.h"
#include "resources/text_layout.h"
#include "screens/gallery_kit.h"
#include "screens/movie_gallery.h"
#include "screens/title_screen.h"
#include "script/gallery_record.h"

namespace {

// The movies' names in the list, by entry.
constexpr const char* kMovieTitles[CMovieGallery::kEntries] = {
    SJIS("ムービー１"), SJIS("ムービー２"), SJIS("ムービー３"), SJIS("ムービー４"), SJIS("ムービー５"),
    SJIS("ムービー６"), SJIS("ムービー７"), SJIS("ムービー８"), SJIS("ムービー９"),
};

constexpr float kTile = 32;
constexpr int kTileColumns = 25;
constexpr int kTileRows = 19;
constexpr int kHeadingItem = 4;  // the title's menu item whose picture heads the list
constexpr float kHeadingTile = 16;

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

CMovieGallery::CMovieGallery(CGalleryKit& gallery, CTitleScreen& title, INavigator& navigator, CMovieScreen& movie,
                             CInterfaceKit& kit, const CGalleryRecord& record)
    : gallery_(gallery), title_(title), navigator_(navigator), movie_(movie), kit_(kit), record_(record) {}

std::string CMovieGallery::MovieModePath(const SettingsBlock& settings, int32_t entry) {
  char path[32];
  std::snprintf(path, sizeof path, "DATA\\%s\\f%dadd", settings.movie_full_res != 0 ? "1" : "2", entry + 1);
  return path;
}

void CMovieGallery::Open() {
  gallery_.SetupGalleryButtons();
  moviemode_hover_kind = CGalleryKit::kGalleryHoverItem;
  moviemode_action = CGalleryKit::kGalleryPrevious;
  moviemode_phase = 0;
  moviemode_selection = 0;
}

void CMovieGallery::PlayMovieModeEntry(const SettingsBlock& settings) {
  if (moviemode_selection < 0 || moviemode_selection >= kEntries || record_.Flags().movies[moviemode_selection] == 0)
    return;
  const std::string path = MovieModePath(settings, moviemode_selection);
  FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) {
    LogWrite(2, SJIS("指定されたファイル(") + path + SJIS(")がありません。"), "CADV::MOVIEMODE_Proc", 0);
    return;
  }
  std::fclose(file);

  // The list is shown only without a player. A movie that does not open
  // leaves none (its message box, if any, has been shown) and the list
  // stays.
  if (movie_.OpenPlayer(path)) movie_.RunPlayer();
}

void CMovieGallery::Proc(FrameContext& frame) {
  if (movie_.Playing()) {
    // A right click or Esc takes the movie away and shows the list again;
    // it does not count as a movie that finished.
    if (CMovieScreen::SkipRequested(frame.input)) {
      movie_.DeletePlayer();
      movie_.StopShowing();
    }
    return;
  }

  bool over_something = false;
  if (!frame.input.DialogOpen()) over_something = gallery_.HitGalleryButtons(frame.input, &moviemode_hover_kind, &moviemode_action);

  if (frame.input.CheckDecideCancel(kCancel, nullptr)) {
    navigator_.LeaveGalleryForTitle(true);
    return;
  }
  if (!frame.input.PointerOrKeyDecided(over_something)) return;

  moviemode_phase = 0;
  if (moviemode_hover_kind == CGalleryKit::kGalleryHoverBack) {
    navigator_.LeaveGalleryForTitle(true);
    return;
  }
  if (moviemode_hover_kind != CGalleryKit::kGalleryHoverItem) return;
  switch (moviemode_action) {
    case CGalleryKit::kGalleryPrevious:
      moviemode_selection = moviemode_selection <= 0 ? kEntries - 1 : moviemode_selection - 1;
      break;
    case CGalleryKit::kGalleryNext:
      moviemode_selection = moviemode_selection >= kEntries - 1 ? 0 : moviemode_selection + 1;
      break;
    case CGalleryKit::kGalleryPlay:
      PlayMovieModeEntry(frame.settings);
      break;
    case CGalleryKit::kGalleryStop:
      // Nothing plays while the list takes the input: a playing movie is
      // taken away by a right click or Esc.
      break;
    default:
      break;
  }
}

void CMovieGallery::Flip(FrameContext& frame) {
  if (movie_.Playing()) {
    movie_.Flip(frame);
    return;
  }

  for (int c = 0; c < kTileColumns; ++c) {
    for (int r = 0; r < kTileRows; ++r)
      kit_.MovieGalleryPiece().Draw(frame.device, kTile * static_cast<float>(c), kTile * static_cast<float>(r), kTile,
                                    kTile);
  }
  for (int n = 0; n < CTitleScreen::kTitleItemCols; ++n) {
    for (int m = 0; m < CTitleScreen::kTitleItemRows; ++m) {
      CSprite& tile = title_.ItemTile(kHeadingItem, n, m);
      tile.SetColor(0xFFFFFF);
      tile.SetBlendMode(0);
      tile.Draw(frame.device, kHeadingTile * static_cast<float>(n), kHeadingTile * static_cast<float>(m), kHeadingTile,
                kHeadingTile);
    }
  }
  kit_.DrawFrameBoxBordered(frame.device, kListX, kListY, kListW, kListH, 0x333333, 0xA0A0FF);
  gallery_.DrawGalleryButtons(frame.device, moviemode_hover_kind, moviemode_action, false);
  gallery_.DrawGalleryHighlight(frame.device, frame.ms, &moviemode_phase, kHighlightColour, kRowX,
                                kRowY + static_cast<float>(kRowPitch * moviemode_selection), kHighlightW, kHighlightH);
  for (int32_t k = 0; k < kEntries; ++k) {
    if (record_.Flags().movies[k] == 0) continue;
    const int32_t top = static_cast<int32_t>(kRowY) + kRowPitch * k;
    const TextRect rect = {static_cast<int32_t>(kRowX), top, kTitleRight, top + kRowPitch};
    kit_.Font(kFontMedium).DrawText(kMovieTitles[k], rect, 0xFFFFFFFF, DT_LEFT | DT_TOP);
  }
}
