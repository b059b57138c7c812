/*
 * Turns the arguments into one mode and its settings in a single pass, then checks the
 * combination. Each argument is matched first against the mode options and then against the
 * options that take a value; the first error stops the parse. Which options go together is judged
 * after the loop, when the mode is known, so they may come in any order. Demo names are resolved
 * to catalog indexes during the pass.
 */
#include "app/CommandLine.h"

#include <cstring>

#include "app/DemoCatalog.h"

namespace {

// Options that choose what the program does; at most one per command line.
struct CModeOption {
    const char* name;
    CCommandLine::Mode mode;
};
constexpr CModeOption kModeOptions[] = {
    {"--help", CCommandLine::Mode::kHelp},     {"--version", CCommandLine::Mode::kVersion},
    {"--demo", CCommandLine::Mode::kDialog},   {"--render", CCommandLine::Mode::kRender},
    {"--benchmark", CCommandLine::Mode::kBenchmark},
};

// A whole decimal number from 1 to limit, digits only.
bool ParseCount(const std::string& text, int limit, int& value)
{
    // Nine digits at most, so the sum stays below 1,000,000,000 and cannot overflow even a 32-bit
    // long. Leading zeros count as digits: "007" is 7.
    if (text.empty() || text.size() > 9)
        return false;
    long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > limit)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x: "622x427" gives 622 and 427. In "6x4x2" the second part is "4x2",
    // which ParseCount refuses, as it does an empty part.
    const std::string::size_type x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), CCommandLine::kMaxEdge, width) &&
           ParseCount(text.substr(x + 1), CCommandLine::kMaxEdge, height);
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    // Strictly longer than the suffix, so a bare ".png" without a name is refused. The comparison
    // is case-sensitive.
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

bool CCommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
    *this = CCommandLine();
    // The mode option seen so far, for the messages; null means that the default dialog mode still
    // stands.
    const char* modeOption = nullptr;
    // The indexes follow kValueOptions below and the cases of the switch; all three must keep the
    // same order.
    const char* given[4] = {};   // --map, --frames, --size, --output when given
    auto fail = [&error](const std::string& reason) {
        error = reason;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const CModeOption* chosen = nullptr;
        for (const CModeOption& each : kModeOptions)
            if (option == each.name)
                chosen = &each;
        if (chosen) {
            // This also refuses the same mode option given twice.
            if (modeOption)
                return fail(option + " cannot go with " + modeOption);
            modeOption = chosen->name;
            mode = chosen->mode;
            const bool takesName = mode == Mode::kDialog || mode == Mode::kRender;
            // The name after --benchmark is optional, so an argument starting with a dash is left
            // for the next round: "--benchmark --map 2" keeps demo at -1 and sets map to 2.
            const bool mayTakeName = mode == Mode::kBenchmark && i + 1 < argc && argv[i + 1][0] != '-';
            if (!takesName && !mayTakeName)
                continue;
            // Reached without a next argument by --demo and --render alone, since mayTakeName has
            // already checked for one.
            if (i + 1 >= argc)
                return fail(option + " needs a demo name (" + CDemoCatalog::NameList() + ")");
            demo = CDemoCatalog::Find(argv[++i]);
            if (demo < 0)
                return fail(std::string("unknown demo: ") + argv[i] + " (one of " + CDemoCatalog::NameList() + ")");
            continue;
        }
        static const char* const kValueOptions[] = {"--map", "--frames", "--size", "--output"};
        int which = -1;
        for (int k = 0; k < 4; ++k)
            if (option == kValueOptions[k])
                which = k;
        if (which < 0)
            return fail(option.rfind("-", 0) == 0 ? "unknown option: " + option : "unexpected argument: " + option);
        if (given[which])
            return fail(option + " given twice");
        if (i + 1 >= argc)
            return fail(option + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--map --frames"
        // fails as a bad map number.
        const std::string value = argv[++i];
        given[which] = argv[i];
        switch (which) {
        case 0:
            if (!ParseCount(value, kMapCount, map))
                return fail("--map needs a map number from 1 to 5: " + value);
            break;
        case 1:
            if (!ParseCount(value, kMaxFrames, frames))
                return fail("--frames needs a whole number from 1 to 100000: " + value);
            break;
        case 2:
            if (!ParseSize(value, width, height))
                return fail("--size needs WIDTHxHEIGHT, each from 1 to 4096: " + value);
            break;
        default:
            if (!EndsWith(value, ".png"))
                return fail("--output needs a file name ending in .png: " + value);
            output = value;
            break;
        }
    }

    const bool offscreen = mode == Mode::kRender || mode == Mode::kBenchmark;
    const bool alone = mode == Mode::kHelp || mode == Mode::kVersion;
    // With argc above 2 something stands beside the option, even if it was valid by itself.
    // modeOption is set here, because these modes come only from an option.
    if (alone && argc > 2)
        return fail(std::string(modeOption) + " takes no other options");
    if (!offscreen && (given[1] || given[2]))
        return fail(std::string(given[1] ? "--frames" : "--size") + " goes with --render or --benchmark");
    if (mode != Mode::kRender && given[3])
        return fail("--output goes with --render");
    if (mode == Mode::kRender && !given[3])
        return fail("--render needs --output FILE.png");
    // Filled in last because the default depends on the mode, which may follow the other options.
    if (!given[1])
        frames = mode == Mode::kBenchmark ? kDefaultBenchmarkFrames : kDefaultRenderFrames;
    return true;
}

const char* CCommandLine::Usage()
{
    // Static, so the pointer returned by c_str() stays valid after the call.
    static const std::string usage =
        std::string("usage: orvane [--demo NAME] [--map N]\n"
                    "       orvane --render NAME [--map N] [--frames N] [--size WxH] --output FILE.png\n"
                    "       orvane --benchmark [NAME] [--map N] [--frames N] [--size WxH]\n"
                    "       orvane --help | --version\n"
                    "  --demo NAME     open the dialog with this demo running, as if its button were pressed\n"
                    "  --map N         check \"Map N\" (1 to 5) first\n"
                    "  --render NAME   draw the demo offscreen with its clock stepped 20 ms a frame and write\n"
                    "                  the last frame as PNG (--frames default 60, --size default 622x427)\n"
                    "  --benchmark     run every demo (or NAME) offscreen and print frames per second and\n"
                    "                  milliseconds per frame (--frames measured, default 300)\n"
                    "  NAME is one of: ") +
        CDemoCatalog::NameList() + "\n";
    return usage.c_str();
}

const char* CCommandLine::Version()
{
    // ORVANE_VERSION has to be a string literal for the pieces to join at compile time.
    return "orvane " ORVANE_VERSION "\n";
}
