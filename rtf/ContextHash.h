#pragma once
// The hash that a compiled help file keeps in place of each context string. The help compiler
// rejects two different context strings with the same hash, so a help source must avoid them;
// strings that differ only in letter case hash alike, being the same context string.

#include <cstdint>
#include <string_view>

namespace scrivet::rtf {

// h = h * 43 + t[b] over the bytes of the string (unsigned 32-bit, wrapping), t folding letter
// case; the empty string hashes to 1.
std::uint32_t ContextHash(std::string_view context);

}  // namespace scrivet::rtf
