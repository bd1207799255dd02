// Bodies of the fuzz targets, shared by the libFuzzer executables and by the corpus replay test so that every
// seed also runs under the ordinary test build. Each returns false when one of its invariants is broken.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "backend/protocol/AsciiText.h"
#include "backend/protocol/JsonText.h"
#include "backend/protocol/LogMask.h"
#include "backend/protocol/MessageCipher.h"
#include "backend/protocol/ReplyDecoder.h"
#include "backend/protocol/RequestParams.h"
#include "backend/protocol/UrlEscape.h"
#include "backend/protocol/Utf8Reader.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Base64.h"

namespace kolibri::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline bool IsSevenBit(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

inline bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Vantor::CodePoint point = Vantor::ReadCodePoint(text, pos);
        if (!point.valid) {
            return false;
        }
        pos += point.length;
    }
    return true;
}

inline bool MaskedJsonHidesLocalParts(const std::string& maskedJson) {
    const nlohmann::json values = nlohmann::json::parse(maskedJson, nullptr, false);
    if (values.is_discarded()) {
        return false;
    }
    for (const nlohmann::json& value : values) {
        if (!value.is_string()) {
            continue;
        }
        const std::string& text = value.get_ref<const std::string&>();
        const std::size_t at = text.find('@');
        if (at != std::string::npos && at != 0 && text.compare(0, at, "***") != 0) {
            return false;
        }
    }
    return true;
}

// Parameter string -> JSON: agrees with the key/value form, is 7-bit valid JSON whose values read back as
// sent; masking and escaping keep their shapes.
inline bool FuzzParamParser(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::optional<Vantor::RequestParams> params = Vantor::ParseParamString(text);
    const std::optional<std::string> json = Vantor::ParamStringToJson(text);
    if (params.has_value() != json.has_value()) {
        return false;
    }
    if (json) {
        if (!IsSevenBit(*json) || Vantor::ParamsToJson(*params) != *json) {
            return false;
        }
        const nlohmann::json parsed = nlohmann::json::parse(*json, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return false;
        }
        std::set<std::string> keys;
        for (const Vantor::RequestParam& p : *params) {
            keys.insert(p.key);
        }
        if (keys.size() == params->size() && parsed.size() == params->size()) {
            for (const Vantor::RequestParam& p : *params) {
                const auto value = parsed.find(p.key);
                if (IsValidUtf8(p.key) && value == parsed.end()) {
                    return false;
                }
                if (value == parsed.end()) {
                    continue;
                }
                if (Vantor::IsBareJsonInt32(p.value) != value->is_number_integer()) {
                    return false;
                }
                if (value->is_string() && IsValidUtf8(p.value) && value->get<std::string>() != p.value) {
                    return false;
                }
            }
        }
    }
    // Masking keeps every '@' and changes nothing when done again; the parameters' JSON stays valid JSON, and
    // of each value nothing before its first '@' is left but the mask.
    const std::string masked = Vantor::MaskEmails(text);
    if (std::count(masked.begin(), masked.end(), '@') != std::count(text.begin(), text.end(), '@') ||
        Vantor::MaskEmails(masked) != masked) {
        return false;
    }
    if (json && !MaskedJsonHidesLocalParts(Vantor::MaskEmails(*json))) {
        return false;
    }
    const std::string escaped = Vantor::PercentEscape(text);
    return std::all_of(escaped.begin(), escaped.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_' || c == '.' || c == '~' || c == '%';
    });
}

// Input: 16 key bytes, 16 IV bytes, one mode byte, then the ciphertext (raw for an even mode, Base64 text for
// an odd one). Whatever decrypts must encrypt back to exactly the same input, and Base64 must be canonical.
inline bool FuzzDecrypt(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    if (const std::optional<std::string> bytes = crypto::Base64Decode(text)) {
        if (crypto::Base64Encode(*bytes) != text) {
            return false;
        }
    }
    constexpr std::size_t HEADER = crypto::AES128_KEY_BYTES + crypto::AES_BLOCK_BYTES + 1;
    if (size < HEADER) {
        return true;
    }
    const crypto::AesKey key = crypto::AesKey::FromBytes(text.substr(0, crypto::AES128_KEY_BYTES)).value();
    const crypto::AesIv iv =
        crypto::AesIv::FromBytes(text.substr(crypto::AES128_KEY_BYTES, crypto::AES_BLOCK_BYTES)).value();
    const bool base64Mode = (data[HEADER - 1] & 1) != 0;
    const std::string_view cipherText = text.substr(HEADER);
    if (!base64Mode) {
        const std::optional<std::string> plain = crypto::Decrypt(cipherText, key, iv);
        return !plain || crypto::Encrypt(*plain, key, iv) == cipherText;
    }
    const std::optional<std::string> plain = Vantor::MessageCipher(key, iv).Decrypt(cipherText);
    if (!plain) {
        return true;
    }
    const std::optional<std::string> raw = crypto::Base64Decode(cipherText);
    return IsSevenBit(*plain) && raw && crypto::Decrypt(*raw, key, iv).has_value();
}

// Reply text -> records: every decoder agrees on whether the text is an object and on the base fields; a body
// behind a key and IV (same layout as FuzzDecrypt, Base64 text) decodes without crashing.
inline bool FuzzReplyDecoding(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const auto server = Vantor::DecodeServerReply(text);
    const auto load = Vantor::DecodeLoadData(text);
    const auto ads = Vantor::DecodeAdData(text);
    const auto call = Vantor::DecodeAdMgrCallResult(text);
    const auto ssv = Vantor::DecodeAdMgrSSVResult(text);
    const bool object = server.has_value();
    if (load.has_value() != object || ads.has_value() != object || call.has_value() != object ||
        ssv.has_value() != object) {
        return false;
    }
    if (object && (load->success != server->success || ads->success != server->success ||
                   call->success != server->success || ssv->success != server->success ||
                   ads->message != server->message || ssv->path != server->path)) {
        return false;
    }
    constexpr std::size_t KEYS = crypto::AES128_KEY_BYTES + crypto::AES_BLOCK_BYTES;
    if (size >= KEYS) {
        const Vantor::MessageCipher cipher(
            crypto::AesKey::FromBytes(text.substr(0, crypto::AES128_KEY_BYTES)).value(),
            crypto::AesIv::FromBytes(text.substr(crypto::AES128_KEY_BYTES, crypto::AES_BLOCK_BYTES)).value());
        if (const std::optional<std::string> reply = Vantor::DecryptReplyBody(text.substr(KEYS), cipher)) {
            (void)Vantor::DecodeAdData(*reply);
        }
    }
    return true;
}

}  // namespace kolibri::fuzz
