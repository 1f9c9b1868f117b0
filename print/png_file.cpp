#include "print/png_file.h"

#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "common/text/errors.h"

namespace thermo {

namespace {

// libpng, loaded at the first picture and not at the start: the print
// module starts at every print, and most prints have none. Loading libpng
// and zlib with the module took a twentieth of the print round trip.
#define THERMO_PNG_FUNCTIONS(F) \
  F(png_sig_cmp)                \
  F(png_create_read_struct)     \
  F(png_create_info_struct)     \
  F(png_destroy_read_struct)    \
  F(png_set_read_fn)            \
  F(png_set_user_limits)        \
  F(png_read_info)              \
  F(png_get_color_type)         \
  F(png_set_packing)            \
  F(png_set_interlace_handling) \
  F(png_read_update_info)       \
  F(png_get_image_width)        \
  F(png_get_image_height)       \
  F(png_get_rowbytes)           \
  F(png_read_image)             \
  F(png_set_longjmp_fn)         \
  F(png_longjmp)                \
  F(png_get_io_ptr)             \
  F(png_error)                  \
  F(png_image_write_to_memory)

struct Libpng {
#define THERMO_PNG_POINTER(name) decltype(&::name) name = nullptr;
  THERMO_PNG_FUNCTIONS(THERMO_PNG_POINTER)
#undef THERMO_PNG_POINTER
};

#define THERMO_STRING(x) #x
#define THERMO_SONAME(dll, so) "libpng" THERMO_STRING(dll) ".so." THERMO_STRING(so)
constexpr const char* kLibpng = THERMO_SONAME(PNG_LIBPNG_VER_DLLNUM, PNG_LIBPNG_VER_SONUM);

// A libpng that is missing or lacks a function is error 57, at the first picture.
const Libpng& libpng() {
  static const Libpng loaded = [] {
    void* library = dlopen(kLibpng, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) fail(kDeviceIoError, std::string("Grafik nicht möglich: ") + kLibpng + " fehlt");
    Libpng functions;
#define THERMO_PNG_LOOKUP(name)                                                       \
  functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name)); \
  if (functions.name == nullptr)                                                      \
    fail(kDeviceIoError, std::string("Grafik nicht möglich: ") + kLibpng + " ohne " #name);
    THERMO_PNG_FUNCTIONS(THERMO_PNG_LOOKUP)
#undef THERMO_PNG_LOOKUP
    return functions;
  }();
  return loaded;
}

// png_jmpbuf through the loaded library.
#define THERMO_PNG_JMPBUF(png) (*libpng().png_set_longjmp_fn((png), longjmp, sizeof(jmp_buf)))

// Larger pictures than a page at print resolution are no picture of ours.
constexpr png_uint_32 kMaxSide = 8192;

struct MemoryInput {
  std::string_view bytes;
  std::size_t pos = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<MemoryInput*>(libpng().png_get_io_ptr(png));
  if (in->bytes.size() - in->pos < n) libpng().png_error(png, "file ends early");
  std::memcpy(out, in->bytes.data() + in->pos, n);
  in->pos += n;
}

// Whether every chunk that libpng holds whole, up to the image data, lies
// within the bytes. libpng takes the memory for a chunk such as sPLT as its
// length says, before it reads it: a file of a hundred bytes could make it
// take gigabytes. The image data it reads piece by piece.
bool chunksWithin(std::string_view bytes) {
  for (std::size_t pos = 8; bytes.size() - pos >= 8;) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[pos + i]));
    };
    const std::uint64_t length = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    if (bytes.substr(pos + 4, 4) == "IDAT") break;
    if (length + 8 > bytes.size() - pos) return false;
    pos += static_cast<std::size_t>(std::min<std::uint64_t>(length + 12, bytes.size() - pos));
  }
  return true;
}

// A damaged file is no picture; libpng's own words are not for the screen.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
  libpng().png_longjmp(png, 1);
  std::abort();  // png_longjmp does not return; through a pointer the compiler cannot know
}
void quietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: the two steps below hold no C++ object
// of their own, so that nothing is skipped.
bool readHeader(png_structp png, png_infop info, MemoryInput* in, png_uint_32* width, png_uint_32* height) {
  if (setjmp(THERMO_PNG_JMPBUF(png))) return false;
  libpng().png_set_read_fn(png, in, readFromMemory);
  libpng().png_set_user_limits(png, kMaxSide, kMaxSide);
  libpng().png_read_info(png, info);
  if (libpng().png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
  libpng().png_set_packing(png);  // 1, 2 and 4 bits a pixel become one byte each
  libpng().png_set_interlace_handling(png);
  libpng().png_read_update_info(png, info);
  *width = libpng().png_get_image_width(png, info);
  *height = libpng().png_get_image_height(png, info);
  return libpng().png_get_rowbytes(png, info) == *width;
}

bool readRows(png_structp png, png_bytepp rows) {
  if (setjmp(THERMO_PNG_JMPBUF(png))) return false;
  libpng().png_read_image(png, rows);
  return true;
}

}  // namespace

std::string palettePng(unsigned width, unsigned height, const std::uint8_t* pixels,
                       std::span<const Rgb> palette) {
  std::vector<png_byte> colours;
  for (const Rgb& rgb : palette) colours.insert(colours.end(), rgb.begin(), rgb.end());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  const auto failed = [&image]() {
    fail(kDeviceIoError, std::string("Grafik kann nicht geschrieben werden: ") + image.message);
  };
  png_alloc_size_t size = 0;
  if (!libpng().png_image_write_to_memory(&image, nullptr, &size, 0, pixels, static_cast<png_int_32>(width),
                                          colours.data()))
    failed();
  std::string bytes(size, '\0');
  if (!libpng().png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels,
                                          static_cast<png_int_32>(width), colours.data()))
    failed();
  bytes.resize(size);
  return bytes;
}

std::optional<PalettePicture> readPalettePng(std::string_view bytes) {
  if (bytes.size() < 8 || libpng().png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0 ||
      !chunksWithin(bytes))
    return std::nullopt;
  png_structp png = libpng().png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (png == nullptr) return std::nullopt;
  png_infop info = libpng().png_create_info_struct(png);
  if (info == nullptr) {
    libpng().png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  MemoryInput in{bytes};
  png_uint_32 width = 0, height = 0;
  std::optional<PalettePicture> picture;
  if (readHeader(png, info, &in, &width, &height)) {
    PalettePicture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<std::size_t>(width) * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = p.pixels.data() + static_cast<std::size_t>(y) * width;
    if (readRows(png, rows.data())) picture = std::move(p);
  }
  libpng().png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace thermo
