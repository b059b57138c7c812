/*
 * Holds the table of command-line options and the readers that turn an option's text into a field
 * of CCommandLine. Table() builds its rows once, each from Choosing or Qualifying followed by
 * setters that return changed copies. A row carries its reader as a function pointer, so the text
 * can be stored without a case for each option. A reader that can refuse its text writes the
 * reason whether or not it does, so reason means something only after a false result. Runs are
 * sets of bits, one bit for each CCommandLine::Mode.
 */
#include "app/CommandLineOption.h"

#include <cctype>

#include "app/DemoCatalog.h"
#include "app/PngWriter.h"

namespace {

using Mode = CCommandLine::Mode;

// A whole decimal number from 1 to limit, digits only.
bool ReadCount(const std::string& text, int limit, int& value)
{
    // Nine digits at most keep the sum below within 999999999, which fits even a 32-bit long. The
    // length counts leading zeros too: 007 reads as 7, but ten digits are refused whatever their
    // value.
    if (text.empty() || text.size() > 9)
        return false;
    long number = 0;
    for (char c : text) {
        // Signs, spaces and points end the reading here, so -5, +5 and 1.5 are all refused.
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    // Zero is refused here, so a reader that allows it must take it before calling.
    if (number < 1 || number > limit)
        return false;
    // Written only on success; on a refusal the caller's field keeps what it had.
    value = static_cast<int>(number);
    return true;
}

// Shared by --demo, --render and the operand of --benchmark, which all end up in line.demo. When
// --benchmark has no operand this is not called, and demo stays -1 for every demo.
bool ReadDemo(CCommandLine& line, const std::string& text, std::string& reason)
{
    line.demo = CDemoCatalog::Find(text.c_str());
    reason = "unknown demo: " + text + " (one of " + CDemoCatalog::NameList() + ")";
    return line.demo >= 0;
}

// Stores the number as typed, from 1, unlike the dialog's start map, which counts from 0. The
// range in the message is written out and must follow kMapCount.
bool ReadMap(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--map needs a map number from 1 to 5: " + text;
    return ReadCount(text, CCommandLine::kMapCount, line.map);
}

bool ReadFrames(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--frames needs a whole number from 1 to 100000: " + text;
    return ReadCount(text, CCommandLine::kMaxFrames, line.frames);
}

bool ReadWarmup(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--warmup needs a whole number from 0 to 100000: " + text;
    // ReadCount starts at 1, so zero, which means measuring right after the first frame, is taken
    // here. It differs from the field's -1, which stands for not given.
    if (text == "0") {
        line.warmup = 0;
        return true;
    }
    return ReadCount(text, CCommandLine::kMaxFrames, line.warmup);
}

// Takes the text as it is and cannot fail, so it gives no reason.
bool ReadReplay(CCommandLine& line, const std::string& text, std::string& /*reason*/)
{
    line.replay = text;
    return true;
}

bool ReadFrameTimes(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--frame-times needs a file name (standard output has the report)";
    line.frameTimes = text;
    // A lone - is refused because the report already goes to standard output, and the two would
    // mix there.
    return !text.empty() && text != CPngWriter::kStandardOutput;
}

// Zero is refused, since the field's 0 already means that only the last frame is written.
bool ReadEvery(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--every needs a whole number from 1 to 100000: " + text;
    return ReadCount(text, CCommandLine::kMaxFrames, line.every);
}

// Reached through Flag, so there is no text to look at; being called at all is what sets the
// field.
bool ReadOverlay(CCommandLine& line, const std::string& /*text*/, std::string& /*reason*/)
{
    line.overlay = true;
    return true;
}

bool ReadFormat(CCommandLine& line, const std::string& text, std::string& reason)
{
    static const struct {
        const char* name;
        BenchmarkFormat format;
    } kFormats[] = {{"text", BenchmarkFormat::kText}, {"csv", BenchmarkFormat::kCsv}, {"json", BenchmarkFormat::kJson}};
    reason = "--format needs text, csv or json: " + text;
    // The match is exact and in lower case; format keeps its default when no name fits.
    for (const auto& each : kFormats)
        if (text == each.name) {
            line.format = each.format;
            return true;
        }
    return false;
}

// Splits at the first x: 622x427 gives 622 and 427. With 1x2x3 the second part is 2x3, which
// ReadCount refuses for its x, and a missing side is refused as empty text.
bool ReadSize(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--size needs WIDTHxHEIGHT, each from 1 to 4096: " + text;
    const std::string::size_type x = text.find('x');
    // Tells a size that was typed from the default one, even when both are 622x427.
    line.sized = true;
    // The width is stored before the height is read, so a wrong height leaves the new width
    // behind; after a false result the fields are not to be used.
    return x != std::string::npos && ReadCount(text.substr(0, x), CCommandLine::kMaxEdge, line.width) &&
           ReadCount(text.substr(x + 1), CCommandLine::kMaxEdge, line.height);
}

// A file name, or - for standard output; --render checks that it names a PNG file
// (CCommandLine::IsPngOutput) once the run is known.
bool ReadOutput(CCommandLine& line, const std::string& text, std::string& reason)
{
    line.output = text;
    return true;
}

// The plan's name is the value of the option that chooses the run, so one option sets both the
// mode and this field.
bool ReadPlan(CCommandLine& line, const std::string& text, std::string& reason)
{
    line.plan = text;
    return true;
}

// ParseRendererKind gets the field itself to fill in, and its result decides whether the text is
// accepted.
bool ReadRenderer(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--renderer needs fixed or shader: " + text;
    return ParseRendererKind(text.c_str(), line.renderer);
}

bool ReadGl(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--gl needs offscreen or window: " + text;
    // Both names are tested first, so that the choice below can treat whatever is not window as
    // offscreen.
    if (text != "offscreen" && text != "window")
        return false;
    line.gl = text == "window" ? CCommandLine::GlMode::kWindow : CCommandLine::GlMode::kOffscreen;
    return true;
}

bool ReadMapFile(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--map-file needs a file name";
    line.mapFile = text;
    return !text.empty();
}

// Called once for each operand, so the files gather in the order they were typed. An empty name is
// added too, but the false result then ends the use of the fields.
bool ReadCheckFile(CCommandLine& line, const std::string& text, std::string& reason)
{
    reason = "--check-map needs file names";
    line.checkFiles.push_back(text);
    return !text.empty();
}

// Sets of runs for goesWith. Mode counts from 0, so kRender is bit 3 and kBenchmark bit 4: 8 | 16
// = 24. Reordering Mode is harmless as long as the sets are built with Runs.
constexpr unsigned kOffscreen = CCommandLineOption::Runs(Mode::kRender, Mode::kBenchmark);
// The same two and the dialog, bit 0, which makes 25.
constexpr unsigned kDemoRuns = CCommandLineOption::Runs(Mode::kDialog, Mode::kRender, Mode::kBenchmark);

}  // namespace

// The order of the rows is the order in the help. A new row needs Choosing or Qualifying first;
// the setters after it may come in any sequence, as each sets fields of its own.
const std::vector<CCommandLineOption>& CCommandLineOption::Table()
{
    using O = CCommandLineOption;
    // Built on the first call and never changed afterwards, so references and pointers to its rows
    // stay valid until the program ends.
    static const std::vector<O> table = {
        O::Choosing("help", Mode::kHelp, "print this help and exit").Letter('h').Alone(),
        O::Choosing("version", Mode::kVersion, "print the version and exit").Letter('V').Alone(),
        O::Choosing("demo", Mode::kDialog, "open the dialog with this demo running, as if its button were pressed")
            .Value("NAME", ReadDemo),
        O::Qualifying("map", kDemoRuns, "check \"Map N\" (1 to 5) first").Value("N", ReadMap),
        O::Qualifying("map-file", kDemoRuns,
                      "run \"Portal Map\" in the map file FILE (reloaded when it is saved) instead of a numbered map")
            .Value("FILE", ReadMapFile)
            .Paths(),
        O::Choosing("render", Mode::kRender,
                    "draw the demo offscreen (or --gl window) with its clock stepped 20 ms a frame and write "
                    "the last frame as PNG (--frames default 60, --size default 622x427)")
            .Value("NAME", ReadDemo),
        O::Choosing("benchmark", Mode::kBenchmark,
                    "run every demo (or NAME; portal-map once for each map) offscreen (or --gl window) and "
                    "print the driver, the spread of the frame times and what a frame did (--frames "
                    "measured, default 300)")
            .Operands("[NAME]", 0, 1, ReadDemo),
        O::Choosing("check-map", Mode::kCheckMap,
                    "check each map file with every rule of the format and print its counts or its faults; "
                    "exit status 0 when all are valid")
            .Operands("FILE...", 1, -1, ReadCheckFile)
            .Alone(),
        O::Qualifying("frames", kOffscreen, "frames to draw (1 to 100000)").Value("N", ReadFrames),
        O::Qualifying("size", kOffscreen, "the frame's width and height (each 1 to 4096)").Value("WxH", ReadSize),
        O::Qualifying("warmup", Runs(Mode::kBenchmark),
                      "frames drawn after the first and not measured (0 to 100000, default 100)")
            .Value("N", ReadWarmup),
        O::Qualifying("format", Runs(Mode::kBenchmark), "text (a table, the default), csv or json")
            .Value("FORMAT", ReadFormat),
        O::Qualifying("frame-times", Runs(Mode::kBenchmark),
                      "also write every measured frame's time to FILE as CSV (demo, map, frame, milliseconds), "
                      "replacing it only once complete")
            .Value("FILE", ReadFrameTimes)
            .Paths(),
        O::Qualifying("replay", kOffscreen,
                      "play the input recorded in FILE (F9 in the dialog) instead of the start's, for the "
                      "frames it recorded")
            .Value("FILE", ReadReplay)
            .Paths(),
        O::Qualifying("overlay", Runs(Mode::kRender),
                      "draw the technique overlay (F2 in the dialog) over every frame, into the PNG too")
            .Flag(ReadOverlay),
        O::Qualifying("every", Runs(Mode::kRender),
                      "write every Nth frame, numbered (FILE-000120.png), instead of the last only")
            .Value("N", ReadEvery),
        O::Choosing("compile-plan", Mode::kCompilePlan,
                    "read the floor plan PLAN (docs/plan-format.md) and write the portal map file it makes "
                    "to --output; a fault in the plan is printed as file:line and the status is 1")
            .Value("PLAN", ReadPlan)
            .Paths(),
        O::Qualifying("output", Runs(Mode::kRender, Mode::kCompilePlan),
                      "the file to write: --render's PNG file (FILE.png) or --compile-plan's map file; - "
                      "writes it to standard output")
            .Value("FILE", ReadOutput)
            .Paths()
            .NeededBy(Runs(Mode::kRender, Mode::kCompilePlan)),
        O::Qualifying("renderer", kDemoRuns,
                      "draw with the fixed-function OpenGL renderer (fixed, the default) or the one on "
                      "shaders (shader, OpenGL 3.3 core)")
            .Value("fixed|shader", ReadRenderer),
        O::Qualifying("gl", kOffscreen,
                      "draw offscreen (OSMesa, the default) or in a window on the display, with the display's "
                      "GL driver (the graphics card's, where there is one)")
            .Value("offscreen|window", ReadGl),
    };
    return table;
}

const CCommandLineOption* CCommandLineOption::Choosing(Mode mode)
{
    // A qualifying row keeps the default mode kDialog, so mode alone is not enough: without
    // choosesMode the answer for kDialog would hang on the order of the table.
    for (const CCommandLineOption& option : Table())
        if (option.choosesMode && option.mode == mode)
            return &option;
    // Each Mode has a row that chooses it now (kDialog has --demo), so this is reached only by a
    // mode added without one.
    return nullptr;
}

// Leaves goesWith at 0, since that set belongs to options that do not choose a run. The texts are
// kept as pointers and must outlive the row, as string literals do.
CCommandLineOption CCommandLineOption::Choosing(const char* name, Mode mode, const char* help)
{
    CCommandLineOption option;
    option.name = name;
    option.choosesMode = true;
    option.mode = mode;
    option.help = help;
    return option;
}

// Leaves choosesMode false, which makes the row's mode meaningless.
CCommandLineOption CCommandLineOption::Qualifying(const char* name, unsigned goesWith, const char* help)
{
    CCommandLineOption option;
    option.name = name;
    option.goesWith = goesWith;
    option.help = help;
    return option;
}

// Like the setters below, it changes a copy and leaves the row it is called on alone, so the
// result has to be used.
CCommandLineOption CCommandLineOption::Letter(char shortName) const
{
    CCommandLineOption option = *this;
    option.letter = shortName;
    return option;
}

// Sets the name and the reader together, because a value that is not nullptr is the sign that the
// option takes one.
CCommandLineOption CCommandLineOption::Value(const char* valueName, Reader reader) const
{
    CCommandLineOption option = *this;
    option.value = valueName;
    option.read = reader;
    return option;
}

// Leaves value at nullptr, so Synopsis shows the bare name although there is a reader.
CCommandLineOption CCommandLineOption::Flag(Reader reader) const
{
    CCommandLineOption option = *this;
    option.read = reader;
    return option;
}

// Operands have a reader apart from the value's. A least of 0 and a most of 1 make one optional
// operand, as for --benchmark; 1 and -1 ask for one or more, as for --check-map.
CCommandLineOption CCommandLineOption::Operands(const char* names, int least, int most, Reader reader) const
{
    CCommandLineOption option = *this;
    option.operands = names;
    option.minOperands = least;
    option.maxOperands = most;
    option.readOperand = reader;
    return option;
}

// Only marks the row; the readers above store a file name just as it was typed.
CCommandLineOption CCommandLineOption::Paths() const
{
    CCommandLineOption option = *this;
    option.paths = true;
    return option;
}

CCommandLineOption CCommandLineOption::Alone() const
{
    CCommandLineOption option = *this;
    option.alone = true;
    return option;
}

// Separate from goesWith, which only permits the option: --output names the same two runs in both.
CCommandLineOption CCommandLineOption::NeededBy(unsigned runs) const
{
    CCommandLineOption option = *this;
    option.neededBy = runs;
    return option;
}

std::string CCommandLineOption::Synopsis(bool bracketed) const
{
    std::string text = LongName();
    if (value)
        text += std::string(" ") + value;
    // Operand names bring their own brackets, which gives --benchmark [NAME] and --check-map
    // FILE... here; bracketed puts a pair around the whole, as in [--map N].
    if (operands)
        text += std::string(" ") + operands;
    return bracketed ? "[" + text + "]" : text;
}
