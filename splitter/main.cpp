// koven: splits a sprite library into KOVEN000.COD, KOVEN001.COD, ...
#include "splitter/koven.h"
#include "sprite/runtime_error.h"

int main(int argc, char** argv) { return sprite::close_standard_output(splitter::run_koven(argc, argv, 1)); }
