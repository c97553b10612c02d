// The interpreter on the game object: the input is the story script
// (SCP\fuzz.scp of the system archive, so that @load and the choices may
// come back to it), run statement by statement for a number of frames as
// the story frame calls it. No drawing device exists: the commands that
// need one fail as they do when a picture is missing.
#include <cstdint>
#include <string>

#include "app/adv.h"
#include "base/frame_context.h"
#include "fuzz_support.h"
#include "platform/platform_clock.h"
#include "resources/pack_file.h"

namespace {

constexpr int kFrames = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (FuzzOpenPack(&FuzzArchives().system, "system.pkd", {{"SCP\\fuzz.scp", text}})) {
    CADV& adv = FuzzFreshGame();
    CInterpreter& interpreter = adv.Story().Interpreter();
    if (interpreter.LoadScript("SCP\\fuzz.scp")) {
      for (int frame = 0; frame < kFrames && interpreter.Tokens().GetIndex() <= interpreter.Tokens().GetCount();
           ++frame) {
        // What the story frame hands over: the frame's input, the clock.
        const FrameContext context{adv.Device(),   adv.FrameInput(),     adv.Settings().Record(),
                                   adv.FrameMs(), adv.Links().LayerClock().NowMs(), adv.FrameStamp()};
        interpreter.RunScript(adv.Links().ScriptAreas(context));
      }
    }
  }
  FuzzEndInput();
  return 0;
}
