// koven: splits a sprite library into KOVEN000.COD, KOVEN001.COD, ...
#include "splitter/koven.h"

int main(int argc, char** argv) { return splitter::run_koven(argc, argv, 1); }
