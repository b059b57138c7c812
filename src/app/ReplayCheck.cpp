/*
 * Refuses a --replay recording that cannot be read or that contradicts the command line, and
 * reports a run that ended in another state. Load fills the caller's recording first and then
 * stops at the first mismatch of demo, map or size. EndState is for after the run, on the same
 * recording.
 */
#include "app/ReplayCheck.h"

#include <string>

#include "app/CommandLine.h"
#include "app/DemoCatalog.h"
#include "app/ErrorMessage.h"
#include "demo/Demo.h"
#include "demo/InputRecording.h"

bool CReplayCheck::Load(const CCommandLine& line, int demo, CInputRecording& recording, int& recordedDemo)
{
    std::string error;
    if (!recording.Read(line.replay, error))
        return TellError(error);
    const std::string where = line.replay + ": line ";
    recordedDemo = CDemoCatalog::Find(recording.demo.c_str());
    if (recordedDemo < 0)
        return TellError(where + "2: unknown demo " + recording.demo);
    if (demo >= 0 && demo != recordedDemo)
        return TellError(where + "2: recorded with " + recording.demo + ", not with " + CDemoCatalog::Get(demo).name);
    // The recording counts maps from 0 and --map from 1, so a stored 2 is compared as Map 3. A
    // line.map of 0 skips the check.
    const int map = recording.start.values[3] + 1;
    if (line.map > 0 && line.map != map)
        return TellError(where + "4: recorded with Map " + std::to_string(map) + " checked, not Map " +
                    std::to_string(line.map));
    if (line.sized && (line.width != recording.width || line.height != recording.height))
        return TellError(where + "3: recorded at " + std::to_string(recording.width) + "x" +
                    std::to_string(recording.height) + ", not at " + std::to_string(line.width) + "x" +
                    std::to_string(line.height));
    return true;
}

bool CReplayCheck::EndState(const CCommandLine& line, const CInputRecording& recording, const CDemo& demo)
{
    // A recording without a state passes unchecked.
    if (recording.state.empty() || demo.DescribeState() == recording.state)
        return true;
    return TellError(line.replay + ": line " + std::to_string(recording.endLine + 1) +
                ": the replay ends in another state than the one recorded: " + demo.DescribeState());
}
