// E-mail masking for log lines.
#include "backend/protocol/LogMask.h"

#include <algorithm>

#include "backend/protocol/Utf8Reader.h"

namespace Vantor {
namespace {

constexpr char AT = '@';
constexpr std::string_view MASK = "***";
constexpr std::string_view LOCAL_PUNCTUATION = ".!#$%*+^_`{|}~-\\";

bool IsLocalPartByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           LOCAL_PUNCTUATION.find(c) != std::string_view::npos;
}

}  // namespace

std::string MaskEmails(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(AT); at != std::string_view::npos; at = text.find(AT, at + 1)) {
        std::size_t start = at;
        while (start > copied && IsLocalPartByte(text[start - 1])) {
            --start;
        }
        if (start == at) {
            continue;
        }
        const std::size_t firstLength = std::min(ReadCodePoint(text, start).length, at - start);
        out.append(text.substr(copied, start - copied));
        out.append(text.substr(start, firstLength));
        out.append(MASK);
        copied = at;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace Vantor
