// Message boxes with an OK button. Texts are Shift-JIS, shown as UTF-8.
// Without a display, or once headless mode is set, the box is printed to
// stderr as "caption: text" instead.
#pragma once

#include <functional>
#include <string>

enum class MessageBoxIcon { kNone, kStop, kInformation, kWarning };

// Shows the box and returns when it is closed.
void ShowMessageBox(const std::string& caption_sjis, const std::string& text_sjis,
                    MessageBoxIcon icon = MessageBoxIcon::kNone);

// Headless runs print every box to stderr.
void SetMessageBoxHeadless(bool headless);

// Tests: every box goes to the sink instead (nullptr restores showing).
using MessageBoxSink =
    std::function<void(const std::string& caption_sjis, const std::string& text_sjis, MessageBoxIcon icon)>;
void SetMessageBoxSink(MessageBoxSink sink);

// The stderr form of a box, UTF-8, ending in a line feed.
std::string MessageBoxConsoleText(const std::string& caption_sjis, const std::string& text_sjis);
