#include "platform/movie_library.h"

#include <gtest/gtest.h>

namespace {

// The program takes the media library's functions from the shared objects
// it loads when the first movie opens. This test program is linked with the
// library, so what the loader finds must be the very functions linked here:
// a wrong object name, a second copy of the library or a function taken
// from the wrong object would show as a different address.
TEST(MovieLibrary, FindsTheFunctionsOfTheLibraryTheProgramWasBuiltWith) {
  const MovieLibrary* library = LoadMovieLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(LoadedMovieLibrary(), library);
  EXPECT_EQ(LoadMovieLibrary(), library) << "it is loaded once";
  EXPECT_EQ(library->av_malloc, &av_malloc);
  EXPECT_EQ(library->av_channel_layout_compare, &av_channel_layout_compare);
  EXPECT_EQ(library->avcodec_open2, &avcodec_open2);
  EXPECT_EQ(library->avcodec_receive_frame, &avcodec_receive_frame);
  EXPECT_EQ(library->avformat_open_input, &avformat_open_input);
  EXPECT_EQ(library->avio_alloc_context, &avio_alloc_context);
  EXPECT_EQ(library->sws_getCachedContext, &sws_getCachedContext);
  EXPECT_EQ(library->sws_scale, &sws_scale);
  EXPECT_EQ(library->swr_alloc_set_opts2, &swr_alloc_set_opts2);
  EXPECT_EQ(library->swr_convert, &swr_convert);
}

}  // namespace
