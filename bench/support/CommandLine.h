#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace bench_support {

/// A scenario benchmark's command line: the parts it names ("a", "b", ...) run, and all of them
/// when it names none; any other word is a flag.
class CommandLine {
public:
    CommandLine(int argc, char** argv, std::initializer_list<std::string_view> parts) {
        for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
        all = std::none_of(parts.begin(), parts.end(), [this](std::string_view part) { return Has(part); });
    }

    /// Whether `part` runs.
    bool Runs(std::string_view part) const { return all || Has(part); }
    /// Whether `word` stands on the command line.
    bool Has(std::string_view word) const {
        return std::find(words.begin(), words.end(), word) != words.end();
    }

private:
    std::vector<std::string_view> words;
    bool all = false;
};

}  // namespace bench_support
