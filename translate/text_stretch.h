// Where a stretch of program text ends: the copy of a Pascal source takes
// program text and string literals in stretches, straight from the source's
// buffer, up to the next byte that needs a look of its own.
#pragma once

#include <cstddef>

#include "platform/bytefile.h"

// The position of the first byte from in.pos on that ends a stretch of
// program text, or in.end: a "{", a "(" before a "*" or a "/" before a "/"
// outside string literals, or a byte 0 or 1 (which EmitChar writes as line
// ends) anywhere. literal is whether a string literal is open, before and
// after (a quote opens or closes one). A "(" or "/" in the buffer's last
// byte ends a stretch too: whether it opens a comment is seen after the
// refill.
size_t FindStretchEnd(const platform::InFile& in, bool& literal);
