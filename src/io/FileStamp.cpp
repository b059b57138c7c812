/*
 * Turns one stat call into a value that can be compared, so that two unequal stamps tell a caller
 * the file changed between two looks.
 */
#include "io/FileStamp.h"

#include <sys/stat.h>

CFileStamp CFileStamp::Of(const char* path)
{
    CFileStamp stamp;
    struct stat status;
    // Any failure of stat, not just a missing file, gives the default stamp, so two failed looks
    // compare equal.
    if (stat(path, &status) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_device = static_cast<unsigned long long>(status.st_dev);
    stamp.m_inode = static_cast<unsigned long long>(status.st_ino);
    stamp.m_size = static_cast<long long>(status.st_size);
    stamp.m_seconds = static_cast<long long>(status.st_mtim.tv_sec);
    stamp.m_nanoseconds = status.st_mtim.tv_nsec;
    return stamp;
}

bool CFileStamp::operator==(const CFileStamp& other) const
{
    return m_exists == other.m_exists && m_device == other.m_device && m_inode == other.m_inode &&
           m_size == other.m_size && m_seconds == other.m_seconds && m_nanoseconds == other.m_nanoseconds;
}
