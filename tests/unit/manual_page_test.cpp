#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CommandLineOption.h"

namespace {

// The options the manual page describes: the "-x" and "--name" at the start of each
// paragraph term (the line after .TP), unescaped.
std::set<std::string> ManualPageOptions(const std::string& path)
{
    std::ifstream file(path);
    std::set<std::string> options;
    std::string line;
    bool term = false;
    while (std::getline(file, line)) {
        if (term) {
            std::string plain;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-')
                    continue;
                if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f')
                    i += 2;   // a font change
                else
                    plain += line[i];
            }
            std::istringstream words(plain);
            for (std::string word; words >> word;) {
                if (word.back() == ',')
                    word.pop_back();
                if (word.size() > 1 && word[0] == '-')
                    options.insert(word);
            }
        }
        term = line == ".TP";
    }
    return options;
}

// The parser's answer to a command line of one option with a value where it takes one.
std::string ParseReason(const CCommandLineOption& option, const std::string& spelling)
{
    std::vector<const char*> argv = {"orvane", spelling.c_str()};
    if (option.value)
        argv.push_back("1");
    CCommandLine line;
    std::string error;
    line.Parse(static_cast<int>(argv.size()), argv.data(), error);
    return error;
}

TEST(ManualPage, ListsEveryOptionTheParserTakesAndNoOther)
{
    const std::set<std::string> listed = ManualPageOptions(ORVANE_MANUAL_PAGE);
    std::set<std::string> table;
    for (const CCommandLineOption& option : CCommandLineOption::Table()) {
        table.insert(option.LongName());
        if (option.letter)
            table.insert(std::string("-") + option.letter);
    }
    EXPECT_EQ(listed, table);
    EXPECT_GE(listed.size(), 9u);
    // Each listed spelling is one the parser knows, and a spelling it does not know is
    // told apart.
    for (const CCommandLineOption& option : CCommandLineOption::Table())
        for (const std::string& spelling : listed)
            if (spelling == option.LongName() || (option.letter && spelling == std::string("-") + option.letter)) {
                EXPECT_EQ(ParseReason(option, spelling).find("unknown option"), std::string::npos) << spelling;
            }
    EXPECT_EQ(ParseReason(CCommandLineOption::Table()[0], "--no-such-option"), "unknown option: --no-such-option");
}

}  // namespace
