// Writes 0x00RRGGBB pixels (top-down rows) as an 8-bit RGB PNG file.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

bool WritePng(const char* path, const std::vector<uint32_t>& pixels, int width, int height, std::string* error);
