// How the save/load and rollback screens turn a scene record back into the
// running story: a saved slot (and the story going on from it) or a
// rollback entry.
#pragma once

class ISceneRestore {
 public:
  virtual ~ISceneRestore() = default;
  // Reads slot's file and restores it; false, with nothing changed, when
  // the file is missing, short or of another version.
  virtual bool ReadSlot(int slot) = 0;
  // After a slot has been restored: the story goes on from it as a normal
  // one (the system menu closed, auto and skip off, GameMode 2).
  virtual void EnterLoaded() = 0;
  // Restores rollback history entry index (0..49; anything else does
  // nothing).
  virtual void RestoreRollback(int index) = 0;
};
