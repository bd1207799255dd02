// Random text from the operating system's cryptographic generator, for secrets,
// keys and identifiers that must not be guessable.
#pragma once

#include <cstddef>
#include <string>

namespace kolibri::net {

// Letters A-Z, a-z and digits, each equally likely.
std::string RandomAlphanumeric(std::size_t length);

// Lower-case hexadecimal digits.
std::string RandomHex(std::size_t length);

}  // namespace kolibri::net
