// The sample game's timed-choice panel, drawn by code: the member
// "SYSTEM\battle_select.png" of system.pkd, 704x192 RGBA (44 x 12 cells
// of 16x16), shown with its top-left corner at (48, 172) of the screen.
//
// A dark translucent plate whose tint runs across and down (so a cell
// drawn in another's place breaks the gradient), each 16x16 cell a little
// lighter or darker than its neighbours in a checker, a light border with
// an orientation notch in the top-left corner, the word TIME before a
// black trough under the gauge (screen x 186 to 481, y 191 to 206), and a
// faint rule with the row's number above each of the four choice rows
// (screen y 218 + 32 i).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int kSampleBattlePanelWidth = 704;
constexpr int kSampleBattlePanelHeight = 192;

// RGBA bytes (rows top first).
std::vector<uint8_t> DrawSampleBattlePanel();

// The panel as a member of system.pkd: name and PNG bytes. False when
// encoding fails.
bool BuildSampleChoicePictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
