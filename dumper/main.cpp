// keldrix: lists a sprite file or sprite library as assembler source.
#include "dumper/keldrix.h"
#include "sprite/runtime_error.h"

int main(int argc, char** argv) { return sprite::close_standard_output(dumper::run_keldrix(argc, argv, 1)); }
