/*
 * Converts between save files and readable values in both directions: a dump prints a save as one
 * line of JSON, a write builds a save from options. Options are first gathered as text by name,
 * then converted one by one into a SaveData, and the file is written only once all of them are
 * valid. Results go to stdout and errors to stderr. The exit code is 0 for success, 1 for a file
 * that cannot be read or written and 2 for bad usage.
 */
#include "apps/bartender/SaveCommand.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SaveSystem.h"

namespace {

constexpr int kUsageError = 2;

void PrintUsage() {
    std::cerr << "usage: bartender save dump FILE\n"
                 "       bartender save write FILE [--lock A,B,..] [--procces A,B,..] --day N "
                 "--daily N --money N\n"
                 "An omitted --lock or --procces writes a null array; an empty list an empty "
                 "one.\n";
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12x", "+5", "" and "2147483648" are all
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<int32_t>> ParseList(std::string_view text) {
    std::vector<int32_t> values;
    // An empty text is an empty list, not an error; an empty item within a list is one, so "1,"
    // and "1,,2" fail.
    if (text.empty()) return values;
    for (;;) {
        const size_t comma = text.find(',');
        // For "3,7" the comma is at 1, so 3 is read and two characters are dropped. "7" then has
        // no comma, substr takes all of it, and the list ends there.
        const std::optional<int32_t> value = ParseInt32(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

nlohmann::ordered_json ArrayJson(const std::optional<std::vector<int32_t>>& array) {
    // Keeps an absent array (null) apart from an empty one ([]).
    return array ? nlohmann::ordered_json(*array) : nlohmann::ordered_json(nullptr);
}

int Dump(const std::string& path) {
    std::string reason;
    const std::optional<game::SaveData> save = game::SaveSystem::ReadFile(path, reason);
    if (!save) {
        std::cerr << path << ": no usable save: " << reason << "\n";
        return 1;
    }
    // The ordered type prints the keys in the order they are added here.
    nlohmann::ordered_json json;
    json["drinksLockData"] = ArrayJson(save->drinksLockData);
    json["drinkProccesData"] = ArrayJson(save->drinkProccesData);
    json["day"] = save->day;
    json["dailyCustomer"] = save->dailyCustomer;
    json["totalMoney"] = save->totalMoney;
    std::cout << json.dump() << "\n";
    return 0;
}

// Reads "--name value" pairs; false on an unknown option or a missing value.
bool ReadOptions(int argc, char** argv, int first, std::map<std::string, std::string>& options) {
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        const bool known = name == "--lock" || name == "--procces" || name == "--day" ||
                           name == "--daily" || name == "--money";
        // The value is not looked at yet, so a negative number such as "-5" is accepted as one.
        if (!known || i + 1 >= argc) {
            std::cerr << "bad option " << name << "\n";
            return false;
        }
        // A repeated option replaces the earlier value.
        options[name] = argv[i + 1];
    }
    return true;
}

bool ReadArrayOption(const std::map<std::string, std::string>& options, const std::string& name,
                     std::optional<std::vector<int32_t>>& out) {
    const auto found = options.find(name);
    // Leaving the option out is valid and leaves `out` untouched, so in Write() the array stays
    // absent.
    if (found == options.end()) return true;
    out = ParseList(found->second);
    if (!out) std::cerr << name << " needs a comma-separated list of 32-bit integers\n";
    return out.has_value();
}

bool ReadNumberOption(const std::map<std::string, std::string>& options, const std::string& name,
                      int32_t& out) {
    const auto found = options.find(name);
    // Unlike the lists, the numbers are required: an absent option fails in the same way as a
    // malformed one.
    const std::optional<int32_t> value =
        found == options.end() ? std::nullopt : ParseInt32(found->second);
    if (!value) std::cerr << name << " needs a 32-bit integer\n";
    out = value.value_or(0);
    return value.has_value();
}

int Write(int argc, char** argv) {
    std::map<std::string, std::string> options;
    game::SaveData save;
    // Options begin at index 4, after the program, "save", "write" and FILE. The chain stops at
    // the first failure, so one error is printed, followed by the usage.
    const bool valid = ReadOptions(argc, argv, 4, options) &&
                       ReadArrayOption(options, "--lock", save.drinksLockData) &&
                       ReadArrayOption(options, "--procces", save.drinkProccesData) &&
                       ReadNumberOption(options, "--day", save.day) &&
                       ReadNumberOption(options, "--daily", save.dailyCustomer) &&
                       ReadNumberOption(options, "--money", save.totalMoney);
    if (!valid) {
        PrintUsage();
        return kUsageError;
    }
    if (!game::SaveSystem::WriteFile(argv[3], save)) {
        std::cerr << argv[3] << ": cannot write the save\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunSaveCommand(int argc, char** argv) {
    // With nothing after "save" the command is empty, matches neither name and ends in the usage
    // text.
    const std::string_view command = argc > 2 ? argv[2] : "";
    if (argc == 4 && command == "dump") return Dump(argv[3]);
    // FILE alone gets through here, but Write() then refuses it because the numbers are missing.
    if (argc >= 4 && command == "write") return Write(argc, argv);
    PrintUsage();
    return kUsageError;
}
