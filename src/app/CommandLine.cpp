/*
 * Reads the command line into a CCommandLine and writes the usage and help texts, both from the
 * one option table, so a new row there shows up in parsing and help alike. Parse turns the table
 * into getopt_long's form, lets each row store its own value, then takes the operands, checks
 * which options go together and fills in the default frame count last. At the first mistake it
 * returns false with the reason in error, leaving the object partly filled. getopt_long keeps its
 * state in globals, so two threads must not parse at once.
 */
#include "app/CommandLine.h"

#include <getopt.h>
#include <cctype>
#include <unistd.h>

#include <vector>

#include "app/CommandLineOption.h"
#include "app/DemoCatalog.h"
#include "app/PngWriter.h"

namespace {

using Option = CCommandLineOption;

// Above any character value, so a long option's code cannot be mistaken for a letter, '?' or ':'.
// Row 3 has code 259.
constexpr int kFirstLongCode = 256;   // getopt_long's code of the table's row i is this + i
constexpr size_t kHelpColumn = 24;   // where the options' descriptions start in --help
constexpr size_t kUsageIndent = 9;   // a usage's further lines, under its first option
constexpr size_t kHelpWidth = 79;

// Joins a relative path to folder, or to the working directory when folder is empty. Empty paths,
// absolute ones and the name for standard output pass unchanged. The join is plain text: "a.png"
// in "/maps" gives "/maps/a.png", and ".." is not resolved.
std::string Absolute(const std::string& path, const std::string& folder)
{
    if (path.empty() || path[0] == '/' || path == CPngWriter::kStandardOutput)
        return path;
    std::string base = folder;
    char working[4096];
    if (base.empty() && getcwd(working, sizeof(working)))
        base = working;
    // The working directory could not be read either, so the path stays relative.
    if (base.empty())
        return path;
    return base.back() == '/' ? base + path : base + "/" + path;
}

// The row getopt_long answered with code (a long code or a short letter); nullptr when none.
const Option* RowOfCode(int code)
{
    const std::vector<Option>& table = Option::Table();
    if (code >= kFirstLongCode && code - kFirstLongCode < static_cast<int>(table.size()))
        return &table[code - kFirstLongCode];
    // Rows without a letter are passed over, so code 0, which getopt_long leaves in optopt for an
    // unknown long option, finds no row.
    for (const Option& option : table)
        if (option.letter && option.letter == code)
            return &option;
    return nullptr;
}

// The reason for an argument getopt_long did not know: text is the argument.
std::string UnknownOption(const char* text, int letter)
{
    if (letter)
        return std::string("unknown option: -") + static_cast<char>(letter);
    std::string name = text;
    // Drops an attached value, so "--ma=3" is looked up as "--ma".
    name = name.substr(0, name.find('='));
    std::string matches;
    // Collects the long names that begin with what was typed. The length test keeps a bare "--"
    // from matching every one of them.
    for (const Option& option : Option::Table())
        if (name.size() > 2 && option.LongName().compare(0, name.size(), name) == 0)
            matches += (matches.empty() ? "" : ", ") + option.LongName();
    // A comma appears only from the second match on, so it tells an ambiguous beginning, such as
    // --ma for --map and --map-file, from an unknown name.
    if (matches.find(',') != std::string::npos)
        return "ambiguous option: " + name + " (" + matches + ")";
    return "unknown option: " + name;
}

// "--render or --benchmark": the options choosing the runs in runs.
std::string RunNames(unsigned runs)
{
    std::string names;
    // runs is a set of bits, one or more modes at a time; only rows that choose a mode can be
    // named.
    for (const Option& option : Option::Table())
        if (option.choosesMode && (runs & Option::Runs(option.mode)))
            names += (names.empty() ? "" : " or ") + option.LongName();
    return names;
}

// text broken at spaces outside brackets into lines of at most kHelpWidth columns (a
// longer word stays whole): the first line starts with lead and a space, the others with indent spaces.
std::string Wrapped(const std::string& lead, const std::string& text, size_t indent)
{
    std::string result;
    std::string line = lead;
    bool fresh = false;   // line holds only the indentation of a further line
    for (size_t start = 0; start < text.size();) {
        // A bracketed option ("[--size WxH]") stays on one line.
        size_t end = start;
        // A space ends the word only outside brackets, where depth is 0.
        for (int depth = 0; end < text.size() && (depth > 0 || text[end] != ' '); ++end)
            depth += text[end] == '[' ? 1 : text[end] == ']' ? -1 : 0;
        const std::string word = text.substr(start, end - start);
        // The 1 is the joining space: after 70 columns a word of 8 still fits in 79, one of 9
        // starts a new line. A fresh line takes its word whatever the length, as breaking again
        // would leave a line of bare indentation.
        if (!fresh && line.size() + 1 + word.size() > kHelpWidth) {
            result += line + "\n";
            line.assign(indent, ' ');
            fresh = true;
        }
        line += (fresh ? "" : " ") + word;
        fresh = false;
        // Steps over the one space that ended the word.
        start = end + 1;
    }
    return result + line + "\n";
}

}  // namespace

bool CCommandLine::Parse(int argc, const char* const* argv, std::string& error, const std::string& folder)
{
    *this = CCommandLine();
    const std::vector<Option>& table = Option::Table();
    std::vector<option> longOptions;
    std::string letters = ":";   // a leading colon: a missing value is told apart from an unknown option
    for (size_t i = 0; i < table.size(); ++i) {
        const int code = kFirstLongCode + static_cast<int>(i);
        // With a null flag pointer getopt_long returns the code itself, which leads back to the
        // row. The value's name in the table also decides whether a value is required.
        longOptions.push_back({table[i].name, table[i].value ? required_argument : no_argument, nullptr, code});
        if (table[i].letter)
            letters += std::string(1, table[i].letter) + (table[i].value ? ":" : "");
    }
    // getopt_long finds the end of the array by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});
    // getopt_long reorders the arguments, never the strings.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(const_cast<char*>(argv[i]));
    arguments.push_back(nullptr);

    auto fail = [&error](const std::string& reason) {
        error = reason;
        return false;
    };
    std::vector<bool> given(table.size(), false);
    const Option* run = nullptr;
    std::string reason;
    optind = 0;   // starts a new scan
    // Keeps getopt_long from printing messages of its own; the reasons go to the caller through
    // error.
    opterr = 0;
    for (int code; (code = getopt_long(argc, arguments.data(), letters.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (code == '?') {
            // For a value given to a long option that takes none, optopt holds that option's code.
            // For unknown or ambiguous long names it is 0, and for an unknown short option it is
            // the letter.
            const Option* row = RowOfCode(optopt);
            if (row && optopt >= kFirstLongCode)
                return fail(row->LongName() + " takes no value");
            // The scan has already stepped past an unknown long option, so its text is one before
            // optind.
            return fail(UnknownOption(arguments[optind - 1], optopt));
        }
        if (code == ':') {
            // A missing value is reported only for an option in the table, so the row is there.
            const Option* row = RowOfCode(optopt);
            return fail(row->LongName() + " needs " + row->value);
        }
        const Option& option = *RowOfCode(code);
        // RowOfCode returns a pointer into this same table, which is what makes the subtraction a
        // valid index.
        const size_t index = static_cast<size_t>(&option - table.data());
        // Only one mode may be chosen; even the same mode option twice is refused here, not by the
        // check below.
        if (option.choosesMode) {
            if (run)
                return fail(option.LongName() + " cannot go with " + run->LongName());
            run = &option;
            mode = option.mode;
        } else if (given[index]) {
            return fail(option.LongName() + " given twice");
        }
        given[index] = true;
        const std::string value = optarg ? optarg : "";
        // The row's reader stores the value in this object, or gives the reason it cannot. Paths
        // are made absolute first.
        if (option.read && !option.read(*this, option.paths ? Absolute(value, folder) : value, reason))
            return fail(reason);
    }

    const int operandCount = argc - optind;
    // A negative maximum means any number of operands. Without a mode option none are accepted.
    const int most = run ? run->maxOperands : 0;
    if (most >= 0 && operandCount > most)
        return fail(std::string("unexpected argument: ") + arguments[optind + most]);
    if (run && operandCount < run->minOperands)
        return fail(run->LongName() + " needs " + run->operands);
    // run cannot be null inside the loop: without one, any operand has already been refused above.
    for (int i = optind; i < argc; ++i)
        if (!run->readOperand(*this, run->paths ? Absolute(arguments[i], folder) : arguments[i], reason))
            return fail(reason);

    // Without a mode option, mode still has its default value, and the row belonging to it is
    // looked up for the messages below.
    const Option* chosen = run ? run : Option::Choosing(mode);
    // Checked only after the whole scan, when the mode is settled, so an option may stand before
    // the mode it goes with.
    for (size_t i = 0; i < table.size(); ++i) {
        const Option& option = table[i];
        if (!given[i] || option.choosesMode)
            continue;
        if (chosen->alone)
            return fail(chosen->LongName() + " takes no other options");
        if (!(option.goesWith & Option::Runs(mode)))
            return fail(option.LongName() + " goes with " + RunNames(option.goesWith));
    }
    for (size_t i = 0; i < table.size(); ++i)
        if (!given[i] && (table[i].neededBy & Option::Runs(mode)))
            return fail(chosen->LongName() + " needs " + table[i].Synopsis(false));
    // 0 frames stands for not given. The default is filled in further down, and doing so earlier
    // would make each replay fail here.
    if (!replay.empty() && frames != 0)
        return fail("--frames cannot go with --replay: a replay draws the frames it recorded");
    if (every > 0 && output == CPngWriter::kStandardOutput)
        return fail("--every needs a file name for --output, not -");
    if (mode == Mode::kRender && !IsPngOutput(output))
        return fail("--output needs a file name ending in .png, or -: " + output);
    if (map > 0 && !mapFile.empty())
        return fail("--map-file cannot go with --map");
    if (frames == 0)
        frames = mode == Mode::kBenchmark ? kDefaultBenchmarkFrames : kDefaultRenderFrames;
    return true;
}

// Looks only at the part after the last slash and wants something before the suffix: "out/A.PNG"
// passes, "out/.png" does not.
bool CCommandLine::IsPngOutput(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string suffix = file.size() > 4 ? file.substr(file.size() - 4) : std::string();
    // tolower is undefined for negative values, which a plain char can hold; hence the cast.
    for (char& c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path == CPngWriter::kStandardOutput || suffix == ".png";
}

std::vector<std::string> CCommandLine::Usages()
{
    const std::vector<Option>& table = Option::Table();
    std::vector<std::string> usages;
    std::string alone;
    for (const Option& run : table) {
        if (!run.choosesMode)
            continue;
        // Modes that take neither options nor operands share one last line, joined by bars.
        if (run.alone && !run.operands) {
            alone += (alone.empty() ? "" : " | ") + run.LongName();
            continue;
        }
        std::string usage = run.Synopsis(run.mode == Mode::kDialog);
        // Options the mode cannot do without are asked for with false, the others with true, using
        // the same masks that Parse checks.
        for (const Option& option : table)
            if (!option.choosesMode && (option.goesWith & Option::Runs(run.mode)))
                usage += " " + option.Synopsis(!(option.neededBy & Option::Runs(run.mode)));
        usages.push_back(usage);
    }
    usages.push_back(alone);
    return usages;
}

const char* CCommandLine::Help()
{
    // Built on the first call and kept, so the returned pointer stays valid.
    static const std::string help = [] {
        std::string text = "Usage:\n";
        for (const std::string& usage : Usages())
            text += Wrapped("  orvane", usage, kUsageIndent);
        text += "\nOptions:\n";
        for (const Option& option : Option::Table()) {
            // Both beginnings are six columns wide, so the long names line up with or without a
            // letter.
            std::string lead = std::string(option.letter ? "  -" + std::string(1, option.letter) + ", " : "      ") +
                               option.Synopsis(false);
            // Wrapped adds one space after the lead, so a lead of up to 22 characters is padded to
            // 23 and its description starts at column 24. A longer lead gets a line of its own,
            // above an empty one.
            if (lead.size() >= kHelpColumn - 1) {
                text += lead + "\n";
                lead.clear();
            }
            lead.resize(kHelpColumn - 1, ' ');
            text += Wrapped(lead, option.help, kHelpColumn);
        }
        return text + "\nNAME is one of:\n" + Wrapped(" ", CDemoCatalog::NameList(), 2);
    }();
    return help.c_str();
}

const char* CCommandLine::Version()
{
    // CBenchmarkRun::Run takes off the last character to get the bare name, so the text must keep
    // ending in one newline.
    return "orvane " ORVANE_VERSION "\n";
}

std::string CCommandLine::Mistake(const std::string& reason)
{
    return "orvane: " + reason + "\nTry 'orvane --help' for more information.\n";
}
