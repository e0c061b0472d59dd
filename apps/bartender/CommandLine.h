#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's command line: flags ("--headless") and options with a value ("--frames 600").
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    bool Has(std::string_view flag) const;
    std::optional<std::string> Value(std::string_view option) const;
    // An option's value as a whole number; nothing when absent, false in ok when malformed.
    std::optional<long long> Number(std::string_view option, bool& ok) const;
    const std::vector<std::string>& Args() const { return m_args; }

private:
    std::vector<std::string> m_args;
};
