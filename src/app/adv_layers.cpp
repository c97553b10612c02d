// The game object's layer set-up.
#include "app/adv.h"
#include "platform/platform_clock.h"

void CADV::BGCHR_Init() {
  layer_pictures_.Init(device, clock_, Story());

  // The message window: its page cleared, placed across the bottom of the
  // screen, its name plate off; shown by neither side.
  MessageWindow().StartState();
  Story().State().SetScript(CStoryState::kScriptTimedChoice);

  // The movie quad covers the screen; the movie texture's rows run
  // bottom-up, so the top of the screen takes its last row.
  const float xs[4] = {0, kScreenWidth, 0, kScreenWidth};
  const float ys[4] = {0, 0, kScreenHeight, kScreenHeight};
  const float us[4] = {0, 1, 0, 1};
  const float vs[4] = {1, 1, 0, 0};
  const float z = device->SpriteDepth();
  for (int i = 0; i < 4; ++i)
    MovieFrame().SetQuadCorner(i, SpriteVertex{xs[i], ys[i], z, 1.0f, 0xFFFFFFFFu, 0, us[i], vs[i]});

  Story().History().SetRollbackEnabled(true);
}
