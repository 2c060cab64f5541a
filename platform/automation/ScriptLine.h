#pragma once
// One line of a driver script, split into its command word and arguments. Words are separated
// by spaces or tabs; a word written in double quotes may hold spaces (`\"` and `\\` inside).
// Scripts come from files and pipes that anyone can write, so nothing here trusts its input:
// numbers are checked to the last character and must be finite.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class ScriptLine {
public:
    // Splits a trimmed, non-empty line. On failure Error() says why and the words are empty.
    static ScriptLine Split(std::string_view line);

    const std::string& Command() const { return _command; }
    const std::vector<std::string>& Args() const { return _args; }
    // Everything after the command word, as written (trimmed): `expect` reads its value from it.
    const std::string& Rest() const { return _rest; }
    const std::string& Error() const { return _error; }

    // A decimal number ("12", "-0.5", "+3", "1e3"); nothing else: no hex, inf, nan or spaces.
    static std::optional<double> Number(std::string_view text);
    // A whole decimal number that fits in 64 bits ("60", "-2").
    static std::optional<int64_t> Whole(std::string_view text);
    // The line without leading and trailing spaces, tabs and carriage returns.
    static std::string_view Trim(std::string_view line);

private:
    std::string _command;
    std::vector<std::string> _args;
    std::string _rest;
    std::string _error;
};

}  // namespace ecto
