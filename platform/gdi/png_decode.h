// PNG files decoded with libpng into straight-alpha 0xAARRGGBB pixels.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

bool DecodePngFile(const std::string& hostPath, std::vector<uint32_t>* argb, int* width, int* height);
bool DecodePngMemory(const uint8_t* bytes, size_t size, std::vector<uint32_t>* argb, int* width, int* height);
