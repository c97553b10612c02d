// Save slots: the files of one saved game and the summary the save/load
// screen shows of it.
//
// Slot n (0..24: five pages of five) is two files in the folder SAVE of
// the game directory:
//   SAVE\<n>.dat  the 6,640 bytes of the scene record (script/scene_record.h)
//                 exactly as serialized, no header, no checksum, not
//                 scrambled; its version (bytes 0..3, little-endian) must
//                 be 1000
//   SAVE\<n>.bmp  the thumbnail: a 160x120 32-bit BMP as CDIB::SaveBMP
//                 writes it (resources/dib.h), screen pixel (5x, 5y) at
//                 thumbnail (x, y), the top screen row stored first
// n is written in decimal without leading zeros. Both files are found
// through the game-path resolver, so a folder "save" or "Save" of a copied
// game directory is used as it is; they are written atomically.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "resources/dynamic_texture.h"
#include "script/scene_record.h"

class CDIB;

constexpr int kSaveSlotCount = 25;       // slots 0..24
constexpr int kSaveSlotRecords = 48;     // summaries the game object holds (the first 25 used)
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailStep = 5;        // screen pixels per thumbnail pixel, both ways

// What the save/load screen knows of one slot. All zero at start: no
// picture, empty label, never found, not valid.
struct SaveSlotInfo {
  // 256x256 X8R8G8B8 (made by the screen's set-up); the thumbnail fills its
  // top-left 160x120 texels.
  CDynamicTexture thumbnail;
  // Modification time of the data file, seconds since 1970; 0 while the
  // slot has never been found.
  int64_t modified_time = 0;
  // The text beside the thumbnail (at most 255 bytes, Shift-JIS).
  std::string label;
  // 1 when the data file was found with version 1000.
  uint8_t valid = 0;
};

// "SAVE\<slot>.<extension>" (extension "dat" or "bmp").
std::string SaveSlotMember(int slot, const char* extension);

// Makes sure the folder SAVE exists in the game directory (an existing one,
// in any letter case, is kept). False when it neither exists nor can be
// made (a file of that name, a read-only game directory).
bool MakeSaveFolder();

// The real path of a slot file: false when the slot lies outside 0..24, or
// the file (for_create: its folder) cannot be found.
bool SaveSlotPath(int slot, const char* extension, std::string* path, bool for_create);

enum class SlotReadResult {
  kOk,
  kMissing,  // no such file, or it cannot be opened
  kRefused,  // a version other than 1000, or shorter than one record
};

// Reads slot's data file into *record (only kOk changes it). A file longer
// than one record gives its first 6,640 bytes, as the game reads it. A
// text field without its terminator (a damaged file) is cut at its last
// byte; the record is still taken.
SlotReadResult ReadSaveSlot(int slot, SaveRecord* record);

// Writes record as slot's data file, replacing the old one atomically, the
// SAVE folder made first. False (old file untouched) when it cannot be
// written.
bool WriteSaveSlot(int slot, const SaveRecord& record);

// The data file's modification time into *seconds; false when the file
// cannot be read (path: the real path, for the log line).
bool SaveSlotFileTime(int slot, int64_t* seconds, std::string* path);

// The labels of a slot saved at the local time t. The scan's label, four
// lines: "2010/01/20(水)\n09:05:07\n\n" and the slot comment. The short
// one that a save shows until the scan after it: "10/01/20 09:05:07(水)".
// Both are cut at 255 bytes.
std::string SaveSlotLabel(const std::tm& t, const std::string& comment);
std::string SaveSlotShortLabel(const std::tm& t);
// The local time of seconds since 1970.
std::tm SaveSlotLocalTime(int64_t seconds);

// Fills a 160x120 canvas from the 800x600 screen (800 * 600 words, B, G, R,
// X in memory, top row first, as the device reads its back buffer):
// canvas row y (the y-th row stored in the file) holds screen row 5y, each
// pixel the nearest screen pixel without filtering, its fourth byte 0 as a
// GDI copy leaves it. False (canvas untouched) unless the canvas is
// 160x120.
bool ReduceScreenToThumbnail(const uint32_t* screen, CDIB* canvas);
