// Placeholder until buffered byte files are built.
#include "platform/bytefile.h"

namespace platform {
void open_read(InFile&, const std::string&) {}
bool at_end(InFile&) { return true; }
uint8_t read_byte(InFile&) { return 0; }
void step_back(InFile&) {}
void close(InFile&) {}
void create(OutFile&, const std::string&) {}
void write_byte(OutFile&, uint8_t) {}
void flush(OutFile&) {}
void close(OutFile&) {}
}  // namespace platform
