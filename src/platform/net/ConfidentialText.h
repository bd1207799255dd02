// Holds a secret value (shared secret, cipher key, IV) so that it cannot reach a log
// by accident: no stream operator, no implicit conversion, only an explicit Reveal().
#pragma once

#include <string>
#include <string_view>

namespace kolibri::net {

class ConfidentialText {
  public:
    ConfidentialText() = default;
    explicit ConfidentialText(std::string value);
    ConfidentialText(const ConfidentialText&) = default;
    ConfidentialText(ConfidentialText&&) = default;
    ConfidentialText& operator=(const ConfidentialText&) = default;
    ConfidentialText& operator=(ConfidentialText&&) = default;
    ~ConfidentialText();

    // Only where the value is used for its purpose (a request header, the cipher, the settings file).
    std::string_view Reveal() const { return value_; }
    bool Empty() const { return value_.empty(); }

  private:
    std::string value_;
};

}  // namespace kolibri::net
