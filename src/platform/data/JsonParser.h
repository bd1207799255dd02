// A fast reader of JSON text into nlohmann's json value, for the game's data files: one pass over the bytes
// that builds the value in place. Whatever it does not accept it declines, leaving the text to nlohmann,
// so what it gives is always what nlohmann would give: the same values and the same number types.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Each reader of a value writes `out` first and then only the container it holds, so `out` may be a slot
    // of `pending`, which moves when a nested array grows the stack.
    [[nodiscard]] bool Value(nlohmann::json& out, int depth);
    [[nodiscard]] bool Object(nlohmann::json& out, int depth);
    [[nodiscard]] bool Array(nlohmann::json& out, int depth);
    [[nodiscard]] bool Number(nlohmann::json& out);
    [[nodiscard]] bool Fraction(nlohmann::json& out, const char* start, bool negative, std::uint64_t digits);
    // The string at the cursor: a view of the text, or of `decoded` when it has escapes.
    [[nodiscard]] bool String(std::string_view& out);
    // Steps over plain characters and well-formed UTF-8; false on ill-formed UTF-8.
    [[nodiscard]] bool SkipCharacters();
    [[nodiscard]] bool Escaped(std::string& out);
    [[nodiscard]] bool CodePoint(std::uint32_t& out);
    [[nodiscard]] bool Hex4(std::uint32_t& out);
    [[nodiscard]] bool Word(std::string_view word);
    [[nodiscard]] bool Take(char c);
    void SkipSpace();
    void SkipIndentation();

    const char* at;
    const char* end;
    // Elements of the arrays being read, the innermost last.
    std::vector<nlohmann::json> pending;
    std::string decoded;
};

}  // namespace kolibri
