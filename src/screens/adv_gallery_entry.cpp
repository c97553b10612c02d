// Entering the galleries from a story that ends. The gallery screens are
// not built yet: each entry logs that and the mode change of its caller
// shows the (empty) gallery mode.
#include "app/adv.h"
#include "app/log.h"

void CADV::CGMODE_Enter() { LogMessage(0, "CGMODE_Enter: not built yet"); }

void CADV::OMOIDEMODE_Init() { LogMessage(0, "OMOIDEMODE_Init: not built yet"); }
