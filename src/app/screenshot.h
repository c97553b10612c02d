// Writing the back buffer as a PNG file (the runner's --shot).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: width x height words as CGfxDevice::ReadBackBuffer gives them
// (B, G, R, X bytes in memory), top row first. Writes an 8-bit RGB PNG,
// atomically. False with the reason.
bool WriteScreenshotPng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height,
                        std::string* error);
