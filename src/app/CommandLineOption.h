#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

// One option of the program's command line. The parser, the --help text and the manual
// page all read the one table of them, CCommandLineOption::Table(); an option is added with
// one row there (and, when it has a value, a field in CCommandLine and a reader).
struct CCommandLineOption {
    using Mode = CCommandLine::Mode;
    // Reads a value (or an operand) into the command line; false with the reason (one
    // line) when the text is not one it takes.
    using Reader = bool (*)(CCommandLine& line, const std::string& text, std::string& reason);

    const char* name = nullptr;      // long name without the dashes ("render")
    char letter = 0;                 // short form (-h); 0 when there is none
    const char* value = nullptr;     // what its value is called in the help ("NAME"); nullptr: it takes none
    Reader read = nullptr;           // reads the value
    bool paths = false;              // its value and operands name files, taken from the folder the program started in
    bool choosesMode = false;        // it chooses the run (at most one such option per command line)
    Mode mode = Mode::kDialog;       // the run it chooses
    bool alone = false;              // the run it chooses takes no other option
    const char* operands = nullptr;  // the arguments the run takes, in the help ("[NAME]"); nullptr: none
    int minOperands = 0;
    int maxOperands = 0;             // -1: any number
    Reader readOperand = nullptr;    // reads each operand
    unsigned goesWith = 0;           // an option that does not choose the run: the runs it may be given with
    unsigned neededBy = 0;           // the runs that need it
    const char* help = "";           // what it does, one sentence (the help wraps it)

    // The runs an option goes with, as bits.
    static constexpr unsigned Runs(Mode mode) { return 1u << static_cast<unsigned>(mode); }
    template <typename... More>
    static constexpr unsigned Runs(Mode mode, More... more) { return Runs(mode) | Runs(more...); }

    // A row that chooses a run, and one that qualifies the runs in goesWith; the setters
    // below add the rest, so that a row reads as one line of the table.
    static CCommandLineOption Choosing(const char* name, Mode mode, const char* help);
    static CCommandLineOption Qualifying(const char* name, unsigned goesWith, const char* help);
    CCommandLineOption Letter(char shortName) const;
    CCommandLineOption Value(const char* valueName, Reader reader) const;
    // An option without a value that still sets a field: reader gets an empty text.
    CCommandLineOption Flag(Reader reader) const;
    CCommandLineOption Operands(const char* names, int least, int most, Reader reader) const;
    CCommandLineOption Paths() const;
    CCommandLineOption Alone() const;
    CCommandLineOption NeededBy(unsigned runs) const;

    // "--render", for messages.
    std::string LongName() const { return std::string("--") + name; }
    // "--render NAME", "[--map N]" when bracketed.
    std::string Synopsis(bool bracketed) const;

    // Every option, in the order the help lists them.
    static const std::vector<CCommandLineOption>& Table();
    // The row that chooses mode; nullptr when none does.
    static const CCommandLineOption* Choosing(Mode mode);
};
