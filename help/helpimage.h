// The built-in help image, generated from help/topics at build time.
#pragma once

#include <cstddef>

extern const unsigned char helpimagedata[];
extern const std::size_t helpimagesize;
