/*
 * Loads a file in one call: open, fstat, then a read loop for the size fstat gave. Each Read first
 * drops the previous bytes, size and error, and a buffer is kept only when the result is
 * Status::Read.
 */
#include "io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

CRegularFile::Status CRegularFile::Read(const char* path, size_t maxBytes)
{
    m_bytes.reset();
    m_size = 0;
    m_errno = 0;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_errno = errno;
        return m_errno == ENOENT ? Status::Missing : Status::Failed;
    }
    struct stat status;
    Status result = Status::Read;
    // Asks the open descriptor, not the path, so the type and size checked belong to the very file
    // that is read even if the path is renamed over meanwhile.
    if (fstat(fd, &status) != 0)
        result = Fail(errno);
    else if (!S_ISREG(status.st_mode))
        result = Status::NotRegular;
    else if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes)
        result = Status::TooLarge;
    else {
        const size_t length = static_cast<size_t>(status.st_size);
        // One byte even for an empty file, so that GetBytes is never null after a read.
        m_bytes.reset(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
        if (!m_bytes)
            result = Fail(ENOMEM);
        size_t done = 0;
        while (result == Status::Read && done < length) {
            // A read may return less than asked: of 10 bytes, a first count of 4 leaves 6 to fetch
            // at offset 4.
            const ssize_t count = read(fd, m_bytes.get() + done, length - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                result = Fail(errno);
            else if (count == 0)
                result = Fail(EIO);  // the file shrank after fstat
            else
                done += static_cast<size_t>(count);
        }
        if (result == Status::Read)
            m_size = length;
        else
            m_bytes.reset();
    }
    close(fd);
    return result;
}

CRegularFile::Status CRegularFile::Fail(int error)
{
    m_errno = error;
    return Status::Failed;
}
