// Points over the control buttons and the back button of the sound and
// movie galleries (each well inside its hit box).
#pragma once

constexpr int kButtonY = 528 + 20;
constexpr int kPreviousX = 272 + 10;
constexpr int kPlayX = 304 + 10;
constexpr int kStopX = 400 + 10;
constexpr int kNextX = 496 + 10;
constexpr int kBackX = 740;
constexpr int kBackY = 540;
