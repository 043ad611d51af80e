#include "cli/options.h"

#include "cli/messages.h"
#include "exact/exact_number.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>

namespace basecalc {

namespace {

// The toolkit's own options, which the window's application object reads
// (Qt 6 Gui, Widgets and Core, and the X11 platform). Each also comes with a
// second leading "-". Those with a value take the next argument.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
// clang-format off
constexpr std::array kToolkitOptions = {
    ToolkitOption{"-platform", true},       ToolkitOption{"-platformpluginpath", true},
    ToolkitOption{"-platformtheme", true},  ToolkitOption{"-plugin", true},
    ToolkitOption{"-qwindowgeometry", true}, ToolkitOption{"-qwindowicon", true},
    ToolkitOption{"-qwindowtitle", true},   ToolkitOption{"-session", true},
    ToolkitOption{"-style", true},          ToolkitOption{"-stylesheet", true},
    ToolkitOption{"-qmljsdebugger", true},  ToolkitOption{"-reverse", false},
    ToolkitOption{"-testability", false},   ToolkitOption{"-widgetcount", false},
    // The X11 platform's.
    ToolkitOption{"-display", true},        ToolkitOption{"-geometry", true},
    ToolkitOption{"-title", true},          ToolkitOption{"-icon", true},
    ToolkitOption{"-name", true},           ToolkitOption{"-visual", true},
    ToolkitOption{"-nograb", false},        ToolkitOption{"-dograb", false},
};
// clang-format on
// The options that are also written -name=VALUE.
constexpr std::array<std::string_view, 3> kToolkitJoined = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// The toolkit option that argument is, with one leading "-" dropped from
// "--name"; nullopt when it is none.
std::optional<ToolkitOption> FindToolkitOption(std::string_view argument) {
    if (argument.starts_with("--")) argument.remove_prefix(1);
    for (const std::string_view joined : kToolkitJoined)
        if (argument.starts_with(joined)) return ToolkitOption{argument, false};
    for (const ToolkitOption& option : kToolkitOptions)
        if (argument == option.name) return option;
    return std::nullopt;
}

// Our options. A short name takes its value joined ("-f16") or as the next
// argument; a long one after "=" or as the next argument.
enum class Option { Help, Version, From, To, Digits, Bits, Lower, Prefix, AsWindow };
struct OptionName {
    std::string_view shortName; // empty when there is none
    std::string_view longName;
    Option option;
    bool takesValue;
};
constexpr std::array kOptions = {
    OptionName{"-h", "--help", Option::Help, false},
    OptionName{"", "--version", Option::Version, false},
    OptionName{"-f", "--from", Option::From, true},
    OptionName{"-t", "--to", Option::To, true},
    OptionName{"", "--digits", Option::Digits, true},
    OptionName{"", "--bits", Option::Bits, true},
    OptionName{"", "--lower", Option::Lower, false},
    OptionName{"", "--prefix", Option::Prefix, false},
    OptionName{"", "--as-window", Option::AsWindow, false},
};

// An argument that is one of our options: which, the name as written, and
// the value joined to it, when there is one.
struct Found {
    const OptionName* option;
    std::string_view name;
    std::optional<std::string_view> joined;
};

std::optional<Found> FindOption(std::string_view argument) {
    for (const OptionName& option : kOptions) {
        if (argument == option.longName || (!option.shortName.empty() && argument == option.shortName))
            return Found{&option, argument, {}};
        if (argument.starts_with(option.longName) && argument.substr(option.longName.size()).starts_with('='))
            return Found{&option, option.longName, argument.substr(option.longName.size() + 1)};
        // Only a short option with a value takes one joined: "-f16", "-thex".
        if (option.takesValue && !option.shortName.empty() && argument.starts_with(option.shortName))
            return Found{&option, option.shortName, argument.substr(option.shortName.size())};
    }
    return std::nullopt;
}

// A base by its radix or its name.
std::optional<int> BaseFromName(std::string_view name) {
    struct Named {
        std::string_view radix;
        std::string_view word;
        int base;
    };
    constexpr std::array kNames = {Named{"2", "bin", 2}, Named{"8", "oct", 8}, Named{"10", "dec", 10},
                                   Named{"16", "hex", 16}};
    for (const Named& named : kNames)
        if (name == named.radix || name == named.word) return named.base;
    return std::nullopt;
}

// A whole decimal number from `low` to `high`, digits only.
std::optional<std::size_t> CountFromText(std::string_view text, std::size_t low, std::size_t high) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] < '0' || text[0] > '9' || stop != end || error != std::errc{})
        return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Whether c is a digit of `base` (hexadecimal ones in either case).
bool IsDigitOf(char c, int base) {
    int value = 0;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else {
        return false;
    }
    return value < base;
}

// Whether an argument that starts with "-" and is no option of ours or the
// toolkit's is a negative number: "-" followed by what a number goes on
// with. A decimal digit counts in every base, since no option starts with
// one, so that "-5" in binary is refused as a number, not as an option.
bool IsNegativeNumber(std::string_view argument, int from, char localePoint) {
    const char next = argument[1];
    return (next >= '0' && next <= '9') || IsDigitOf(next, from) || next == '.' || next == localePoint;
}

// The source base that decides which arguments are negative numbers: the
// last valid -f/--from before "--", wherever it stands, so that
// "-FF --from 16" reads as "--from 16 -FF" does.
int SourceBaseOf(const std::vector<std::string_view>& arguments) {
    int base = 10;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (argument == "--") break;
        if (const auto found = FindOption(argument)) {
            if (!found->option->takesValue || found->joined) {
                if (found->option->option == Option::From && found->joined)
                    base = BaseFromName(*found->joined).value_or(base);
                continue;
            }
            if (at + 1 < arguments.size() && found->option->option == Option::From)
                base = BaseFromName(arguments[at + 1]).value_or(base);
            ++at; // the value
        } else if (const auto toolkit = FindToolkitOption(argument); toolkit && toolkit->takesValue) {
            ++at;
        }
    }
    return base;
}

// Step by step through the arguments; the first misuse ends the reading.
class Parser {
public:
    Parser(const std::vector<std::string_view>& arguments, char localePoint)
        : arguments_(arguments), localePoint_(localePoint), source_(SourceBaseOf(arguments)) {}

    CommandLine Run() {
        bool convert = false;
        bool optionsEnded = false;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string_view argument = arguments_[next_++];
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
                continue;
            }
            // Before "--", an argument that starts with "-" (and is not "-"
            // alone) is an option, ours or the toolkit's, or else a negative
            // number or an unknown option; every other one is a number.
            if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
                if (const auto found = FindOption(argument)) {
                    if (!Apply(*found)) return Finish(CommandLine::Mode::Misuse);
                    if (found->option->option == Option::Help) return Finish(CommandLine::Mode::Help);
                    if (found->option->option == Option::Version) return Finish(CommandLine::Mode::Version);
                    convert = true;
                    continue;
                }
                if (const auto toolkit = FindToolkitOption(argument)) {
                    if (toolkit->takesValue && !SkipToolkitValue(argument))
                        return Finish(CommandLine::Mode::Misuse);
                    if (toolkit->name == "-platform" || toolkit->name == "-display")
                        result_.displayChosen = true;
                    continue;
                }
                if (!IsNegativeNumber(argument, source_, localePoint_)) {
                    Refuse("unknown option", argument);
                    return Finish(CommandLine::Mode::Misuse);
                }
            }
            result_.numbers.emplace_back(argument);
        }
        if (!convert && result_.numbers.empty()) return Finish(CommandLine::Mode::Window);
        if (result_.asWindow && !RefuseBesideWindow()) return Finish(CommandLine::Mode::Misuse);
        return Finish(CommandLine::Mode::Convert);
    }

private:
    // Reads an option's value into the result; false after a misuse.
    bool Apply(const Found& found) {
        const OptionName& option = *found.option;
        if (!option.takesValue) {
            if (found.joined)
                return Refuse("option " + std::string(option.longName) + " takes no value:",
                              arguments_[next_ - 1]);
            if (option.option == Option::Lower) result_.lower = true;
            if (option.option == Option::Prefix) result_.prefix = true;
            if (option.option == Option::AsWindow) result_.asWindow = true;
            return true;
        }
        std::string_view value;
        if (found.joined) {
            value = *found.joined;
        } else if (next_ < arguments_.size()) {
            value = arguments_[next_++];
        } else {
            const bool base = option.option == Option::From || option.option == Option::To;
            return Refuse("option " + std::string(found.name) + (base ? " needs a base" : " needs a number"),
                          {});
        }
        switch (option.option) {
        case Option::From:
        case Option::To: {
            const auto base = BaseFromName(value);
            if (!base) return Invalid(value, found.name, "2, 8, 10, 16, bin, oct, dec or hex");
            (option.option == Option::From ? result_.from : result_.to) = *base;
            if (option.option == Option::From) result_.fromGiven = true;
            return true;
        }
        case Option::Digits: {
            const auto digits = CountFromText(value, exact::kMinFractionDigits, exact::kMaxFractionDigits);
            if (!digits) return Invalid(value, found.name, "a whole number from 1 to 1000000");
            result_.digits = *digits;
            return true;
        }
        case Option::Bits: {
            const auto bits = CountFromText(value, static_cast<std::size_t>(exact::kMinBits),
                                            static_cast<std::size_t>(exact::kMaxBits));
            if (!bits) return Invalid(value, found.name, "a whole number from 1 to 65536");
            result_.bits = static_cast<int>(*bits);
            return true;
        }
        default: return true;
        }
    }

    // --as-window reads and writes as the window does, so the options of the
    // exact form would be dropped without a word beside it: refused instead.
    bool RefuseBesideWindow() {
        std::string_view other;
        if (result_.digits != CommandLine{}.digits) {
            other = "--digits";
        } else if (result_.lower) {
            other = "--lower";
        } else if (result_.prefix) {
            other = "--prefix";
        } else if (result_.bits != 0) {
            other = "--bits";
        } else {
            return true;
        }
        return Refuse("--as-window writes as the window does, without " + std::string(other), {});
    }

    bool Invalid(std::string_view value, std::string_view name, std::string_view allowed) {
        return Refuse("invalid value", value,
                      " for " + std::string(name) + " (" + std::string(allowed) + ")");
    }

    bool SkipToolkitValue(std::string_view argument) {
        if (next_ < arguments_.size()) {
            ++next_;
            return true;
        }
        return Refuse("option", argument, " needs a value");
    }

    // The misuse's message: `what`, then the argument quoted when there is
    // one, then `after`. False, for the callers to return.
    bool Refuse(std::string_view what, std::optional<std::string_view> argument,
                std::string_view after = "") {
        std::string line(what);
        if (argument) {
            line += ' ';
            AppendQuoted(line, *argument);
        }
        line += after;
        result_.message = MisuseMessage(line);
        return false;
    }

    CommandLine Finish(CommandLine::Mode mode) {
        result_.mode = mode;
        if (mode != CommandLine::Mode::Convert) result_.numbers.clear();
        if (mode != CommandLine::Mode::Misuse) result_.message.clear();
        return result_;
    }

    const std::vector<std::string_view>& arguments_;
    char localePoint_;
    int source_;
    std::size_t next_ = 0;
    CommandLine result_;
};

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, char localePoint) {
    return Parser(arguments, localePoint).Run();
}

} // namespace basecalc
