/*
 * The constructor settles the target and opens a new file beside it, the caller writes through
 * Stream, and Commit syncs, closes and renames. A null m_stream means nothing more can be written;
 * a non-empty m_temporary names a file the destructor must still remove.
 */
#include "io/ReplacedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNameAttempts = 100;   // new-file names tried before giving up

}  // namespace

CReplacedFile::CReplacedFile(const std::string& path) : m_path(path), m_target(path)
{
    struct stat link;
    // Renaming over a link would replace the link itself, so its target is resolved first; a
    // dangling link fails here.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) {
            Fail(std::strerror(errno));
            return;
        }
        m_target = resolved;
    }
    struct stat existing;
    const bool exists = stat(m_target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        Fail("not a regular file");
        return;
    }
    const std::string::size_type slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    int descriptor = -1;
    for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
        // The same folder keeps the rename within one directory. For "maps/a.txt" and process 42
        // the first name is "maps/.a.txt.42-0.part".
        m_temporary = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
        // New files get the permissions the umask leaves, as fopen would give them.
        descriptor = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name already taken, which the next number may avoid; other errors would
        // not change with the name.
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        // No file was created, so the destructor must not unlink a name that may belong to someone
        // else.
        m_temporary.clear();
        Fail(std::strerror(errno));
        return;
    }
    if (exists)
        fchmod(descriptor, existing.st_mode & 07777);
    m_stream = fdopen(descriptor, "wb");
    if (!m_stream) {
        close(descriptor);
        Fail(std::strerror(errno));
    }
}

CReplacedFile::~CReplacedFile()
{
    if (m_stream)
        std::fclose(m_stream);
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
}

bool CReplacedFile::Commit()
{
    if (!m_stream)
        return false;
    errno = 0;
    // The order matters: fflush hands the buffered bytes to the descriptor before fsync puts them
    // on disk, and both precede the rename.
    const bool written = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && fsync(fileno(m_stream)) == 0;
    const int writeError = errno != 0 ? errno : EIO;   // a write that failed earlier left the error flag only
    const bool closed = std::fclose(m_stream) == 0;
    // fclose ends the stream even when it fails, so the pointer is cleared before Fail could close
    // it again.
    m_stream = nullptr;
    if (!written || !closed)
        return Fail(std::strerror(written ? errno : writeError));
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(std::strerror(errno));
    m_temporary.clear();
    return true;
}

bool CReplacedFile::Fail(const char* reason)
{
    m_error = "cannot write " + m_path + ": " + reason;
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    return false;
}
