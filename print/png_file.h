// PNG files of palette pictures (one colour index a pixel), with libpng.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace thermo {

using Rgb = std::array<std::uint8_t, 3>;

struct PalettePicture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> pixels;  // row by row from the top left
};

// The file image of a picture whose indices all have a colour in `palette`.
// A failure of libpng is error 57.
std::string palettePng(unsigned width, unsigned height, const std::uint8_t* pixels,
                       std::span<const Rgb> palette);

// The colour indices of a palette PNG as they stand in the file; nothing for
// any other or a damaged file. Both load libpng at their first call; one
// that is missing is error 57.
std::optional<PalettePicture> readPalettePng(std::string_view bytes);

}  // namespace thermo
