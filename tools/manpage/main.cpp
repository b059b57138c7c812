// manpage: writes the manual page orvane(1) from the program's table of options, so that
// the page lists exactly the options the parser takes.
// Usage: manpage FILE SUMMARY   (SUMMARY: the one-line description after the name)
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/CommandLineOption.h"
#include "app/DemoCatalog.h"

namespace {

// text for roff: backslashes and hyphens escaped, a leading dot or quote kept literal.
std::string Roff(const std::string& text)
{
    // Builds a new string one character at a time, so the backslashes added by one escape are not
    // escaped again: a-b becomes a\-b.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // roff takes a line starting with a dot or an apostrophe as a request; the zero-width \& in
    // front makes it plain text. Only the start of the whole text is checked, so callers pass
    // single lines.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// "\fB\-\-render\fR \fINAME\fR": an option's name in bold, its value and operands in italics.
std::string OptionTerm(const CCommandLineOption& option)
{
    // A zero letter means the option has no short form, and the term then starts with the long
    // name. The dashes of the long name come from LongName() itself, while the short form gets its
    // dash here.
    std::string term = option.letter ? "\\fB\\-" + std::string(1, option.letter) + "\\fR, " : "";
    term += "\\fB" + Roff(option.LongName()) + "\\fR";
    if (option.value)
        term += " \\fI" + Roff(option.value) + "\\fR";
    if (option.operands)
        term += " \\fI" + Roff(option.operands) + "\\fR";
    return term;
}

// Joins fixed roff text with the usages, options and demo names the program itself supplies.
// Strings from outside go through Roff; the literals are already escaped by hand and must not be,
// or their font changes would print as text.
std::string Page(const std::string& summary)
{
    // ORVANE_VERSION is joined to its neighbours by the preprocessor's literal concatenation, so
    // it must be defined as a quoted string.
    std::string page = ".TH ORVANE 1 \"\" \"orvane " ORVANE_VERSION "\" \"User Commands\"\n";
    page += ".SH NAME\norvane \\- " + Roff(summary) + "\n.SH SYNOPSIS\n";
    for (const std::string& usage : CCommandLine::Usages())
        page += ".B orvane\n" + Roff(usage) + "\n.br\n";
    page +=
        ".SH DESCRIPTION\n"
        "Without arguments \\fBorvane\\fR opens its dialog: an OpenGL view and a panel of buttons, each of "
        "which runs a live demo of a real\\-time 3D technique. While a demo runs, F1 lists its keys and mouse "
        "actions and F2 shows how its technique works.\n"
        ".PP\n"
        "The offscreen runs (\\fB\\-\\-render\\fR, \\fB\\-\\-benchmark\\fR) draw with OSMesa and need no "
        "display. Options may be given as \\fB\\-\\-map=2\\fR or \\fB\\-\\-map 2\\fR and in any order; "
        "\\fB\\-\\-\\fR ends the options.\n"
        ".SH OPTIONS\n";
    // .TP takes the next input line as the tag and what follows as the indented paragraph, so the
    // term must stay on one line, with the help after the line break.
    for (const CCommandLineOption& option : CCommandLineOption::Table())
        page += ".TP\n" + OptionTerm(option) + "\n" + Roff(option.help) + "\n";
    page += ".PP\n\\fINAME\\fR is one of: " + Roff(CDemoCatalog::NameList()) +
            ".\n"
            ".SH ENVIRONMENT\n"
            ".TP\n"
            ".B ORVANE_DATA\n"
            "The folder to read the texture and map files from instead of /usr/share/orvane.\n"
            ".SH EXIT STATUS\n"
            "0 when the run succeeded, 1 when it failed (no GL context, a file that cannot be written), "
            "2 for a wrong command line.\n"
            ".SH FILES\n"
            ".TP\n"
            ".I /usr/share/orvane\n"
            "The texture files and the portal map files.\n"
            ".TP\n"
            ".I /usr/share/doc/orvane/map\\-format.md.gz\n"
            "How to write a portal map file.\n";
    return page;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: manpage FILE SUMMARY\n");
        return 2;
    }
    const std::string page = Page(argv[2]);
    FILE* file = std::fopen(argv[1], "w");
    // The order matters: a null file stops the test before fwrite, and fclose is reached only once
    // the whole page is written. Its result counts too, since buffered output may fail, on a full
    // disk for instance, only when it is flushed at closing.
    if (!file || std::fwrite(page.data(), 1, page.size(), file) != page.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
