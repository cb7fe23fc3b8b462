// spriteview: the sprites of a sprite file or library as pictures.
#include "sprite/runtime_error.h"
#include "viewer/spriteview.h"

int main(int argc, char** argv) { return sprite::close_standard_output(viewer::run_spriteview(argc, argv, 1, 2)); }
