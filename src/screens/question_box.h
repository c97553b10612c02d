// The yes/no question box the confirm dialog draws, as the save/load
// screen asks it for its overwrite question.
#pragma once

#include <cstdint>

class IQuestionBox {
 public:
  virtual ~IQuestionBox() = default;
  // The button the pointer box overlaps into *choice (0 yes, 1 no; a later
  // match wins); true when it is over one.
  virtual bool HitQuestionButtons(int32_t* choice) = 0;
  // The 320x128 box in colour, the two buttons with the chosen one lit
  // (neither drawn for another choice), the question centred above.
  virtual void DrawQuestionBox(const char* question, uint32_t colour, int32_t choice) = 0;
};
