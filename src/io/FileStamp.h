#pragma once

// What a file looked like when it was last seen: whether it was there, its identity,
// size and modification time. A file saved again (in place, or written beside it and
// renamed over it) gets a different stamp.
class CFileStamp {
public:
    // Reads the stamp of the file at path (without opening it); a missing file has the
    // stamp of no file.
    static CFileStamp Of(const char* path);

    bool operator==(const CFileStamp& other) const;
    bool operator!=(const CFileStamp& other) const { return !(*this == other); }
    bool Exists() const { return m_exists; }

private:
    bool m_exists = false;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
    long long m_size = 0;
    long long m_seconds = 0;
    long m_nanoseconds = 0;
};
