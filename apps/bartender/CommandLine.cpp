/*
 * Keeps the arguments after the program name and searches them afresh on each query, so the order
 * of options is free and the first match wins.
 */
#include "apps/bartender/CommandLine.h"

#include <charconv>

// Skips the program name, so argc must be at least 1.
CommandLine::CommandLine(int argc, char** argv) : m_args(argv + 1, argv + argc) {}

bool CommandLine::Has(std::string_view flag) const {
    for (const std::string& a : m_args)
        if (a == flag) return true;
    return false;
}

std::optional<std::string> CommandLine::Value(std::string_view option) const {
    // Stops one short of the end, so an option in last place has no value. The next argument is
    // taken whatever it looks like: "--seed --dev" gives "--dev", which Number() then rejects.
    for (size_t i = 0; i + 1 < m_args.size(); ++i)
        if (m_args[i] == option) return m_args[i + 1];
    return std::nullopt;
}

std::optional<long long> CommandLine::Number(std::string_view option, bool& ok) const {
    std::optional<std::string> text = Value(option);
    if (!text) {
        // No value is fine when the option is absent, but an error when it stands last with
        // nothing after it.
        ok = !Has(option);
        return std::nullopt;
    }
    long long value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up: "60" passes, "60s" and an empty text do not, nor does a
    // number too large for long long.
    ok = error == std::errc() && end == text->data() + text->size();
    return ok ? std::optional<long long>(value) : std::nullopt;
}
