/*
 * Encodes interleaved 16-bit samples as one Ogg Vorbis stream in a byte vector. The header packets
 * go out first, then the samples are fed in chunks. After each chunk DrainEncoder() moves finished
 * blocks through rate control into packets, and packets into pages appended to the output. A write
 * of zero frames ends the stream, after which the remaining pages are drained.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

// Runs the analysis of every block the encoder has ready and appends the
// pages it completes (all of them at the end of the stream).
void DrainEncoder(vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream,
                  std::vector<uint8_t>* out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(dsp, block) == 1) {
    vorbis_analysis(block, nullptr);
    vorbis_bitrate_addblock(block);
    while (vorbis_bitrate_flushpacket(dsp, &packet) == 1) {
      // A packet may stay inside the stream until enough data has gathered for a page, so one
      // packet can yield no page at all.
      ogg_stream_packetin(stream, &packet);
      while (ogg_stream_pageout(stream, &page) != 0) AppendPage(page, out);
    }
  }
}

}  // namespace

bool EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>* out) {
  out->clear();
  if (channels < 1 || channels > 2 || rate <= 0) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial number only has to differ between chained streams.
  ogg_stream_init(&stream, 0x5EED);

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  // The three headers must go in this order, ahead of the audio. The flush below ends their last
  // page, so audio starts on a new one, as Vorbis in Ogg requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  constexpr size_t kChunk = 1024;
  for (size_t done = 0; done < frames;) {
    // n is at least 1 here, which matters because writing 0 frames would end the stream early.
    // 2500 frames go in as 1024, 1024 and 452.
    const size_t n = frames - done < kChunk ? frames - done : kChunk;
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) {
        // The encoder wants one float array per channel, from -1.0 to just under 1.0. In stereo,
        // done 1024, i 2, c 1 reads samples[2053].
        buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    DrainEncoder(&dsp, &block, &stream, out);
    done += n;
  }
  vorbis_analysis_wrote(&dsp, 0);
  DrainEncoder(&dsp, &block, &stream, out);
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  // The block and the DSP state are cleared before info, which the DSP state refers to.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return !out->empty();
}
