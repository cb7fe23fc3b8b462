// keldrix: lists a sprite file or sprite library as assembler source.
#include "dumper/keldrix.h"

int main(int argc, char** argv) { return dumper::run_keldrix(argc, argv, 1); }
