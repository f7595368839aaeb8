// The implementations of the header-only libraries the backends use (stb's image reader, writer,
// rectangle packer and font rasteriser; tinygltf with its JSON reader), which the desktop takes
// from Debian's prebuilt libraries. Built without exceptions, as the rest of the web build.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NOEXCEPTION
#define JSON_NOEXCEPTION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <tiny_gltf.h>
