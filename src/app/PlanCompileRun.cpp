/*
 * Turns a floor plan into map file text entirely in memory, and opens the output after the last
 * check has passed. The plan is read whole, tested for being a plan, described by the loader and
 * written to a string. A fault at one of these steps ends the run through Fail with the output
 * untouched.
 */
#include "app/PlanCompileRun.h"

#include <cstring>
#include <string>

#include "app/CommandLine.h"
#include "app/PngWriter.h"
#include "io/RegularFile.h"
#include "io/ReplacedFile.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapFileWriter.h"
#include "mapfile/PlanReader.h"

namespace {

// Returns the exit status 1, so that a caller can report and leave in one statement.
int Fail(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "orvane: %s\n", message.c_str());
    return 1;
}

// The plan's text, or the reason it cannot be read.
bool ReadPlan(const std::string& path, std::string& text, std::string& reason)
{
    CRegularFile file;
    switch (file.Read(path.c_str(), CMapFileReader::kMaxFileBytes)) {
    case CRegularFile::Status::Read:
        text.assign(reinterpret_cast<const char*>(file.GetBytes()), file.GetSize());
        return true;
    case CRegularFile::Status::Missing:
        reason = path + ": no such file";
        return false;
    case CRegularFile::Status::NotRegular:
        reason = path + ": not a regular file";
        return false;
    case CRegularFile::Status::TooLarge:
        reason = path + ":1: " + CMapFileReader::TooLargeText();
        return false;
    // Leaves the switch for the message below, the one case that needs the errno text.
    case CRegularFile::Status::Failed:
        break;
    }
    reason = path + ": cannot read: " + std::strerror(file.GetErrno());
    return false;
}

} // namespace

int CPlanCompileRun::Run(const CCommandLine& line, std::FILE* out, std::FILE* err)
{
    std::string text, reason;
    if (!ReadPlan(line.plan, text, reason))
        return Fail(err, reason);
    CMapDescription map;
    if (!CPlanReader::IsPlan(text.data(), text.size())) {
        // The plan reader names what it found instead of the plan's first statement.
        CPlanReader reader(line.plan);
        CPlanDescription plan;
        // The plan read is not used; the call is made for the error it leaves in the reader.
        reader.Read(text.data(), text.size(), plan);
        return Fail(err, reader.GetError());
    }
    CMapFileLoader loader;
    if (!loader.Describe(line.plan, text.data(), text.size(), map))
        return Fail(err, loader.GetError());
    // plans/hall.txt gives hall.txt; a path without a slash is already the name.
    const std::string::size_type slash = line.plan.find_last_of('/');
    const std::string name = slash == std::string::npos ? line.plan : line.plan.substr(slash + 1);
    const std::string written = CMapFileWriter().Write(map, "compiled from the floor plan " + name);
    // The plan was held to this limit when it was read, but the map is a different text and may be
    // longer, so its size is tested too.
    if (written.size() > CMapFileReader::kMaxFileBytes)
        return Fail(err, line.plan + ": the map it makes is larger than a map file may be (" +
                             CMapFileReader::TooLargeText() + ")");
    if (line.output == CPngWriter::kStandardOutput) {
        // fwrite may do no more than fill the stream's buffer. The flush brings out a write error,
        // such as a full disk, while it can still be reported.
        if (std::fwrite(written.data(), 1, written.size(), out) != written.size() || std::fflush(out) != 0)
            return Fail(err, "cannot write the map to standard output");
        return 0;
    }
    CReplacedFile file(line.output);
    // The order matters: || stops at the first failure, so nothing is written to a null stream,
    // and Commit runs only after the whole text was accepted.
    if (file.Stream() == nullptr ||
        std::fwrite(written.data(), 1, written.size(), file.Stream()) != written.size() || !file.Commit())
        return Fail(err, file.Error());
    return 0;
}
