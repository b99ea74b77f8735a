// The stb image reader and writer the desktop takes from Debian's libstb, compiled here from
// the same Debian headers for the web build.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
