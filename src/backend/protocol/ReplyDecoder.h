// Decoding of reply bodies: Base64 ciphertext to plain reply text, and reply text to the reply records.
// Each decoder returns an empty optional when the text is not a JSON object; within an object it is lenient
// (see ReplyDecoder.cpp) so that a backend sending "30" for 30 or 12 for "12" still works.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/protocol/MessageCipher.h"
#include "backend/protocol/ServerReply.h"

namespace Vantor {

// The body with surrounding white space removed, decrypted; empty optional when it is not Base64 or fails to
// decrypt (the request then ends without a callback).
[[nodiscard]] std::optional<std::string> DecryptReplyBody(std::string_view body, const MessageCipher& cipher);

// True when the reply text is one JSON object, the shape every reply record is read from. Checked without
// building the value, so that no depth of nesting costs more than its length.
[[nodiscard]] bool IsReplyRecord(std::string_view json);

[[nodiscard]] std::optional<ServerReply> DecodeServerReply(std::string_view json);
[[nodiscard]] std::optional<LoadData> DecodeLoadData(std::string_view json);
[[nodiscard]] std::optional<AdData> DecodeAdData(std::string_view json);
[[nodiscard]] std::optional<AdMgrCallResult> DecodeAdMgrCallResult(std::string_view json);
[[nodiscard]] std::optional<AdMgrSSVResult> DecodeAdMgrSSVResult(std::string_view json);

}  // namespace Vantor
