#pragma once

#include <cstdio>
#include <string>

// An output file written in full or not at all. The bytes go to a new file beside the
// target, which takes the target's place (one rename) only when Commit has written,
// flushed and synced all of it. Until then, and whenever anything fails, the file at
// the path is as it was. A symbolic link at the path is followed: the file it names is
// replaced and the link stays. A path naming anything but a regular file (a device such
// as /dev/full, a folder) is refused before anything is written.
class CReplacedFile {
public:
    explicit CReplacedFile(const std::string& path);
    CReplacedFile(const CReplacedFile&) = delete;
    CReplacedFile& operator=(const CReplacedFile&) = delete;
    // Removes the new file unless it was committed.
    ~CReplacedFile();

    // The stream to write to; null when the new file could not be made (see Error).
    std::FILE* Stream() const { return m_stream; }
    // "cannot write PATH: reason" once something failed, else empty.
    const std::string& Error() const { return m_error; }

    // Flushes, syncs and closes the new file and renames it over the target. False with
    // Error set when any step fails (the target then stays as it was).
    bool Commit();

private:
    bool Fail(const char* reason);

    std::string m_path;       // as given, for messages
    std::string m_target;     // the file replaced: m_path with its links followed
    std::string m_temporary;  // the new file beside m_target; empty once gone
    std::FILE* m_stream = nullptr;
    std::string m_error;
};
