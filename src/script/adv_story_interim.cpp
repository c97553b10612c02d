// The story's procedure until the story frame exists: it lets the story
// run through the waits of the text and window commands without input, so
// that a story plays to its end (and a headless run follows it). Each page
// is typed whole and passed as if clicked through; window fades and cell
// effects end at once; a timed wait runs its length.
#include "app/adv.h"

void CADV::SCRIPT_Proc() {
  // A movie holds the story until it has finished.
  if (movie_playing != 0 && movie_finished == 0) return;
  movie_finished = 0;
  if (wait_active != 0) {
    wait_elapsed += static_cast<int32_t>(frame_ms);
    if (wait_elapsed < wait_length) return;
    wait_active = 0;
  }
  switch (ScriptState) {
    case 1:  // typing: the whole page, every pause sign passed
    case 2:  // at a pause sign
      while ((last_typing_result = textbox.PutText(1)) == 2) {
      }
      ScriptState = 0;
      break;
    case 3:  // page complete, or @keywait
      ScriptState = 0;
      break;
    case 12:  // the window vanishes
    case 14:
      window_hidden_by_script = 1;
      window_hidden_by_player = 0;
      textbox.PutText(-1);
      textbox.ShowNameWindow(0);
      ScriptState = 0;
      break;
    case 13:  // the window appears
    case 15:
      window_alpha = 255.0f;
      textbox.SetAlpha(255);
      ScriptState = 0;
      break;
    default:
      break;
  }
  if (ScriptState == 0) RunScript();
}
