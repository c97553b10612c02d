// The video renderer of the movie player: it accepts only uncompressed
// 24-bit video (bottom row first, bytes blue, green, red), and copies each
// new frame into one of two power-of-two textures, alternating between
// them, so the one drawn is always the last complete frame.
//
// Textures: the smallest power of two, from 2 up, that holds the video in
// each direction (a 350x200 video gets 512x256); only the part the video
// covers is shown (the player's extents). Both start black. The rows are
// copied in the order they come (not turned over): the movie quad takes
// the top of the screen from the texture row at the v extent and the
// bottom from row 0, which shows the picture upright.
//
// Frames come from a CMovieDecoder (SetSource). All of this class runs on
// the main thread, which owns the drawing device: once per drawn frame,
// the first of GetFrontTexture and EndFrame moves the decoder on
// (CMovieDecoder::Update), and a front frame that changed is converted
// and uploaded into the write texture, which then becomes the front one.
// The decoding thread only ever fills the decoder's own CPU frames.
#pragma once

#include <cstdint>
#include <vector>

#include "movie/movie_result.h"
#include "platform/gfx_device.h"
#include "platform/movie_decoder.h"
#include "resources/dynamic_texture.h"

// What a video format offer says, as far as the renderer looks at it.
enum class MovieMajorType { kVideo, kAudio, kOther };
enum class MovieSubtype { kRgb24, kOther };
enum class MovieFormatBlock { kVideoInfo, kNone };

struct MovieMediaType {
  MovieMajorType major = MovieMajorType::kVideo;
  MovieSubtype subtype = MovieSubtype::kRgb24;
  MovieFormatBlock format = MovieFormatBlock::kVideoInfo;
  // From the format block: the picture's width and height; a negative
  // height describes top-down rows (its absolute value is the height).
  int32_t width = 0;
  int32_t height = 0;
};

// The offer of a decoder's frames: 24-bit video, bottom row first.
MovieMediaType MovieMediaTypeOf(const CMovieInfo& info);

// The smallest power of two that is at least size, starting from 2.
int32_t MovieTextureSize(int32_t size);

// One row of width 24-bit pixels (B, G, R) into X8R8G8B8 texels
// (0xFF000000 + R x 65536 + G x 256 + B), four pixels per step, then the
// rest one by one.
void ConvertMovieRow32(const uint8_t* src, uint32_t* dst, int32_t width);
// The same into A1R5G5B5 texels (0x8000 + R/8 x 1024 + G/8 x 32 + B/8).
void ConvertMovieRow16(const uint8_t* src, uint16_t* dst, int32_t width);

class CMovieTexture {
 public:
  // Both textures empty, no device, write index 0; *status (if given)
  // becomes kOk.
  explicit CMovieTexture(MovieResult* status = nullptr);
  ~CMovieTexture();
  CMovieTexture(const CMovieTexture&) = delete;
  CMovieTexture& operator=(const CMovieTexture&) = delete;

  // The device the textures are made on (not owned).
  void SetDevice(CGfxDevice* device) { device_ = device; }

  // kNullPointer for no type; kInvalidArg without a video format block;
  // kOk for 24-bit RGB video; kFailed for anything else.
  MovieResult CheckMediaType(const MovieMediaType* type) const;
  // Takes the video size and makes the two textures (logging "movie
  // texture size(%d x %d)"). Failures show their message box: kTextureFailed
  // when the textures cannot be made, kTypeNotAccepted when they got a
  // format other than X8R8G8B8 or A1R5G5B5.
  MovieResult SetMediaType(const MovieMediaType* type);
  // Converts the frame into the write texture, uploads it and flips the
  // write index. kNullPointer for no sample; kFailed (the index does not
  // flip) before SetMediaType, for a frame of another size and when the
  // upload fails.
  MovieResult DoRenderSample(const CMovieFrame* sample);

  // The texture holding the last complete frame (null before the textures
  // exist). Moves the decoder on first, once per drawn frame (see above).
  CDynamicTexture* GetFrontTexture();
  // The same without moving anything.
  CDynamicTexture* FrontTexture();
  void GetVideoSize(int32_t* width, int32_t* height, int32_t* pitch) const;

  // The decoder the frames come from (not owned; nullptr detaches it).
  void SetSource(CMovieDecoder* source);
  // Ends the drawn frame: moves the decoder on if GetFrontTexture has not
  // done so since the last EndFrame, and reports the decoder's status.
  MovieStatus EndFrame();

  int32_t GetTextureWidth() const { return texture_width_; }
  int32_t GetTextureHeight() const { return texture_height_; }
  GfxFormat GetTextureFormat() const { return texture_format_; }
  int32_t GetWriteIndex() const { return write_index_; }
  // Frames copied into a texture so far.
  int64_t RenderedFrames() const { return rendered_frames_; }

 private:
  // One step of the decoder and the upload of a changed front frame.
  void Pump();
  void ReleaseTextures();

  CGfxDevice* device_ = nullptr;
  CDynamicTexture textures_[2];
  GfxFormat texture_format_ = GfxFormat::X8R8G8B8;
  int32_t video_width_ = 0;
  int32_t video_height_ = 0;
  int32_t source_pitch_ = 0;
  int32_t texture_width_ = 0;
  int32_t texture_height_ = 0;
  int32_t write_index_ = 0;

  // The converted frame, video width x height texels, made once.
  std::vector<uint32_t> staging32_;
  std::vector<uint16_t> staging16_;
  int64_t rendered_frames_ = 0;

  CMovieDecoder* source_ = nullptr;
  MovieStatus status_ = MovieStatus::kNotRunning;
  bool pumped_ = false;
};
