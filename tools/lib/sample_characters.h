// The sample game's character pictures, drawn by code: three characters
// (A, B and C) with two expressions each, 512x600 RGBA, members
// "CHR\chara_a1.png" .. "CHR\chara_c2.png" of chr.pkd.
//
// Each picture shows a figure in the character's own colours, standing on
// the bottom edge, surrounded by fully transparent pixels; its edges are
// anti-aliased and a scarf across the shoulders is half transparent, so
// alpha blending shows on a screenshot. The chest carries the character's
// letter and the expression's digit, so a picture is known at a glance;
// the two expressions differ in their eyes, mouth and clothes shade, so a
// cross-fade between them is visible.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int kSampleCharacterWidth = 512;
constexpr int kSampleCharacterHeight = 600;
constexpr int kSampleCharacterCount = 3;     // A, B, C
constexpr int kSampleCharacterExpressions = 2;

// The file name as a script names it ("chara_a1.png"); character 0..2,
// expression 1..2.
std::string SampleCharacterFile(int character, int expression);

// The RGBA bytes (rows top first) of one picture.
std::vector<uint8_t> DrawSampleCharacter(int character, int expression);

// Every picture as a member of chr.pkd: "CHR\" + file name, PNG bytes.
// False when encoding fails.
bool BuildSampleCharacters(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
