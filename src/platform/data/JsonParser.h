// A fast reader of JSON text into nlohmann's json value, for the game's data files: one pass over the bytes
// that builds the value in place. Whatever it does not accept it declines, leaving the text to nlohmann,
// so what it gives is always what nlohmann would give: the same values and the same number types.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kolibri {

class JsonParser {
  public:
    // Arrays and objects nested deeper than this are declined rather than read with deeper recursion.
    static constexpr int MAX_DEPTH = 512;

    // The value of the whole text, or nullopt for text that is not JSON, and for JSON it leaves to
    // nlohmann: numbers beyond 64-bit integers or doubles, a byte-order mark, nesting beyond MAX_DEPTH.
    // Never throws for any text.
    static std::optional<nlohmann::json> Parse(std::string_view text);

  private:
    explicit JsonParser(std::string_view text);

    [[nodiscard]] bool Value(nlohmann::json& out, int depth);
    [[nodiscard]] bool Object(nlohmann::json& out, int depth);
    [[nodiscard]] bool Array(nlohmann::json& out, int depth);
    [[nodiscard]] bool Number(nlohmann::json& out);
    [[nodiscard]] bool Fraction(nlohmann::json& out, const char* start);
    [[nodiscard]] bool String(std::string& out);
    [[nodiscard]] bool Escaped(std::string& out);
    [[nodiscard]] bool CodePoint(std::uint32_t& out);
    [[nodiscard]] bool Hex4(std::uint32_t& out);
    [[nodiscard]] bool Word(std::string_view word);
    [[nodiscard]] bool Take(char c);
    void SkipSpace();

    const char* at;
    const char* end;
};

}  // namespace kolibri
