// Runs one command line ("@chr_setpos A,2") through its row of the
// interpreter's command table, as a script does, for benchmarks that set
// up the story's layers.
#pragma once

#include <string>

#include "app/adv.h"
#include "base/frame_context.h"
#include "platform/platform_clock.h"
#include "script/script_command.h"

namespace bench {

// A frame of ms milliseconds that does no game work, as during a device
// reset: the frame time that the parts driven directly step by.
inline void TakeFrameTime(CADV& adv, uint32_t ms) {
  const bool ready = adv.Ready();
  adv.SetReady(false);
  adv.Frame(ms, adv.Links().LayerClock().NowMs());
  adv.SetReady(ready);
}

inline void StoryCommand(CADV& adv, const std::string& line) {
  adv.Story().Interpreter().Tokens().LoadText("SCP\\bench.scp", line);
  std::string token = adv.Story().Interpreter().Tokens().NextToken();
  const ScriptCommandRow* row = FindScriptCommand(token);
  if (row == nullptr || row->handler == nullptr) return;
  // What the story frame hands over: the frame's input and the clock.
  const FrameContext frame{adv.Device(),  adv.FrameInput(),           adv.Settings().Record(),
                           adv.FrameMs(), adv.Links().LayerClock().NowMs(), adv.FrameStamp()};
  row->handler(adv.Links().ScriptAreas(frame), token);
}

// The letter of a character slot, as the commands name it.
inline std::string ChrSlot(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

}  // namespace bench
