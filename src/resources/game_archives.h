// The four archives of the game directory, opened by the start-up in the
// order system.pkd, thumb.pkd, bg.pkd, chr.pkd and read by the set-up, the
// layers, the interpreter and the screens, each handed only the archive it
// reads. Whoever builds the program owns them and opens them; the game
// object and its areas only read them.
#pragma once

#include "resources/pack_file.h"

struct GameArchives {
  CPackFile system;  // system.pkd: scripts, interface pictures, configuration
  CPackFile bg;      // bg.pkd: the backgrounds
  CPackFile chr;     // chr.pkd: the character pictures
  CPackFile thumb;   // thumb.pkd: the galleries' thumbnails
};
