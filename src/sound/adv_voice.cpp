// The game object's side of the voice queue.
#include "app/adv.h"
#include "platform/game_path.h"

void CADV::PlayQueuedVoice() {
  voice_queue.PlayQueuedVoice(VoicePlaySettingsOf(Settings().Record(), Story().State().SkipKey(), GetWorkDir()));
}
