// Results of the movie player and its renderer. 0 is success; every other
// value names a failure. The messages of the movie code print the value as
// "hr=0x%x".
#pragma once

#include <cstdint>

enum class MovieResult : int32_t {
  kOk = 0,
  kFailed = 1,           // a general failure
  kNullPointer = 2,      // a required pointer was null
  kInvalidArg = 3,       // a media type without a video format block
  kTypeNotAccepted = 4,  // the renderer refuses the video or texture format
  kNotFound = 5,         // the movie file is missing or cannot be read
  kNotAMovie = 6,        // the file is not an MPEG stream
  kNoVideo = 7,          // the file has no video stream (sound only)
  kUnsupportedVideo = 8, // a video stream that is not MPEG-1/2 or has no usable size
  kDecoderFailed = 9,    // the video decoder or the picture converter could not start
  kTextureFailed = 10,   // the device could not make the frame textures
  kNotReady = 11,        // not opened, already running, or no thread could be started
};

inline bool MovieSucceeded(MovieResult r) { return r == MovieResult::kOk; }

// The value printed after "hr=0x" in the messages.
inline unsigned MovieResultCode(MovieResult r) { return static_cast<unsigned>(r); }
