// The yes/no question box: the confirm dialog's and the save/load screen's
// overwrite question. A 320x128 frame box with the question centred above
// two 128x32 buttons, "yes" at 256, 332 and "no" at 416, 332.
#pragma once

#include <cstdint>

class CFrameInput;
class CGfxDevice;
class CInterfaceKit;

// The question box as the save/load screen asks it for its overwrite
// question, on the frame's input and device.
class IQuestionBox {
 public:
  virtual ~IQuestionBox() = default;
  // The button the pointer box overlaps into *choice (0 yes, 1 no; a later
  // match wins); true when it is over one.
  virtual bool HitButtons(const CFrameInput& input, int32_t* choice) const = 0;
  // The 320x128 box in colour, the two buttons with the chosen one lit
  // (neither drawn for another choice), the question centred above.
  virtual void Draw(CGfxDevice* device, const char* question, uint32_t colour, int32_t choice) const = 0;
};

class CQuestionBox final : public IQuestionBox {
 public:
  explicit CQuestionBox(CInterfaceKit& kit) : kit_(kit) {}

  bool HitButtons(const CFrameInput& input, int32_t* choice) const override;
  void Draw(CGfxDevice* device, const char* question, uint32_t colour, int32_t choice) const override;

 private:
  CInterfaceKit& kit_;
};
