// Decimal numbers written straight into a character buffer.
#pragma once

#include <cstdint>
#include <string>

namespace dumper {

// v in decimal without leading blanks or zeros; returns the end.
char* put_unsigned(char* p, std::uint64_t v);
// v in decimal, a minus sign in front of a negative value.
char* put_signed(char* p, std::int64_t v);

// N(v) and N4(v) as texts: N4 is right-aligned in 4 characters, or wider.
std::string number_text(std::int64_t v);
std::string number_text4(std::int64_t v);

}  // namespace dumper
