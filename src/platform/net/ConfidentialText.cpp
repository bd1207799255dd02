// Wipes the secret's buffer on destruction so it does not linger in freed memory.
#include "platform/net/ConfidentialText.h"

#include <openssl/crypto.h>

#include <utility>

namespace kolibri::net {

ConfidentialText::ConfidentialText(std::string value) : value_(std::move(value)) {}

ConfidentialText::~ConfidentialText() {
    // Growing to the capacity first also covers characters left behind by a shorter
    // assignment or by a move out of the small-string buffer.
    value_.resize(value_.capacity());
    OPENSSL_cleanse(value_.data(), value_.size());
}

}  // namespace kolibri::net
