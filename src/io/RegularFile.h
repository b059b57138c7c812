#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The whole contents of a regular file. The file is opened without blocking and read only
// when it is a regular file, so that a FIFO, a device or a folder given as a file name is
// refused at once instead of waiting for a writer or reading without end.
class CRegularFile {
public:
    enum class Status {
        Read,        // GetBytes holds GetSize bytes
        Missing,     // no file at the path
        NotRegular,  // a FIFO, a device, a folder, a socket
        TooLarge,    // longer than the caller's limit; nothing was read
        Failed,      // cannot be opened, allocated or read; GetErrno says why
    };

    // Reads the file at path when it holds at most maxBytes; what was read before is
    // dropped first.
    Status Read(const char* path, size_t maxBytes);

    const uint8_t* GetBytes() const { return m_bytes.get(); }
    size_t GetSize() const { return m_size; }
    // The errno of the failed call, for Missing and Failed.
    int GetErrno() const { return m_errno; }

private:
    Status Fail(int error);

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    int m_errno = 0;
};
