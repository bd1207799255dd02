// Bad scene or template data: the message names the file, the object and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace kolibri {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kolibri
