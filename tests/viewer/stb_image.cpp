// The second PNG decoder of the tests: stb_image (Debian's libstb-dev),
// compiled here once.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
