// spritegen: writes a sprite file or library made of sprites of the given
// shapes and pictures, for examples, tests, benchmarks and edited sprites.
//
// spritegen examples/HERO.LIB hero        the bundled example
// spritegen big.LIB 'max*1000'            1000 sprites of the largest size
// spritegen TILES.COD 4x16:tiles          the 256 colours, one tile
// spritegen WALK.LIB walk-0.png walk-1.png   a sprite of each picture
#include "tools/spritegen_run.h"

int main(int argc, char** argv) { return tools::run_spritegen(argc, argv, 1, 2); }
