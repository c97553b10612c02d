/*
 * Delivers an OK box by the first route that applies: the sink if one is set, else an SDL box when
 * a display is present and headless mode is off, else stderr, with the sink and the headless flag
 * shared under one mutex.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

#include "platform/platform_window.h"
#include "platform/text_convert.h"

namespace {

std::mutex gBoxMutex;
bool gHeadless = false;
MessageBoxSink gSink;

}  // namespace

void SetMessageBoxHeadless(bool headless) {
  std::lock_guard<std::mutex> lock(gBoxMutex);
  gHeadless = headless;
}

void SetMessageBoxSink(MessageBoxSink sink) {
  std::lock_guard<std::mutex> lock(gBoxMutex);
  gSink = std::move(sink);
}

std::string MessageBoxConsoleText(const std::string& caption_sjis, const std::string& text_sjis) {
  std::string caption = SjisToUtf8(caption_sjis);
  std::string text = SjisToUtf8(text_sjis);
  return caption.empty() ? text + "\n" : caption + ": " + text + "\n";
}

void ShowMessageBox(const std::string& caption_sjis, const std::string& text_sjis, MessageBoxIcon icon) {
  MessageBoxSink sink;
  bool headless;
  {
    // Copied under the lock and used after it, so that a sink may itself call the setters without
    // blocking on this mutex.
    std::lock_guard<std::mutex> lock(gBoxMutex);
    sink = gSink;
    headless = gHeadless;
  }
  if (sink) {
    sink(caption_sjis, text_sjis, icon);
    return;
  }
  if (!headless && HaveDisplay()) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageBoxIcon::kStop) flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MessageBoxIcon::kWarning) flags = SDL_MESSAGEBOX_WARNING;
    std::string caption = SjisToUtf8(caption_sjis);
    std::string text = SjisToUtf8(text_sjis);
    // SDL returns 0 once the box was shown; a failure falls through to stderr.
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0) return;
  }
  std::string line = MessageBoxConsoleText(caption_sjis, text_sjis);
  fputs(line.c_str(), stderr);
  fflush(stderr);
}
