/*
 * Checks that a file written through CReplacedFile takes its new content on Commit, and that a
 * write which is abandoned, refused or fails leaves the old content and no extra file in the
 * folder. Each test works in its own CScratchFolder, puts a known file there with WriteText, then
 * compares contents and folder listing afterwards. CFileSizeLimit makes writes fail on demand,
 * both for CReplacedFile directly and for CPngWriter, whose failed writes must leave the old image
 * alone too.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "app/PngWriter.h"
#include "io/ReplacedFile.h"

namespace {

const std::string kOld = "the good file that was there";

// The && chain stops at the first failure, so a null stream is never passed to fputs and a failed
// fputs is never committed.
bool WriteText(const std::string& path, const std::string& text)
{
    CReplacedFile file(path);
    return file.Stream() && std::fputs(text.c_str(), file.Stream()) >= 0 && file.Commit();
}

// Pixels that do not compress, so that the PNG is about as large as they are.
std::vector<uint8_t> Noise(int width, int height)
{
    // The cast comes first so that the product is computed in size_t; 64 x 64 gives 16384 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of a generator modulo 2^32 repeat after short
        // periods, and such patterns would compress.
        byte = static_cast<uint8_t>(state >> 24);
    }
    return pixels;
}

// Writes can grow no file past limit bytes while it lives, as on a full disk; the
// process gets EFBIG instead of the signal.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t limit)
    {
        // SIGXFSZ ends the process by default, so it is ignored before the limit drops; the
        // destructor lifts the limit before restoring the handler.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        // Lowering just the soft limit lets an unprivileged process raise it again; a lowered hard
        // limit could not be undone.
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

TEST(ReplacedFile, ReplacesTheFileOnlyWhenCommitted)
{
    CScratchFolder folder;
    ASSERT_TRUE(WriteText(folder / "a.txt", kOld));
    ASSERT_EQ(chmod((folder / "a.txt").c_str(), 0640), 0);
    {
        CReplacedFile file(folder / "a.txt");
        ASSERT_NE(file.Stream(), nullptr) << file.Error();
        std::fputs("never committed", file.Stream());
        // Without the flush the text could still sit in the stream's buffer, and the next check
        // would prove less.
        std::fflush(file.Stream());
        EXPECT_EQ(folder.Read("a.txt"), kOld);
        EXPECT_EQ(folder.Names().size(), 2u);   // the new file beside it
    }
    EXPECT_EQ(folder.Read("a.txt"), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.txt"});

    ASSERT_TRUE(WriteText(folder / "a.txt", "new"));
    EXPECT_EQ(folder.Read("a.txt"), "new");
    {
        CFileSizeLimit full(0);
        CReplacedFile file(folder / "a.txt");
        // The result is not checked here, as buffered text may not fail until it is flushed;
        // Commit has to report the failure.
        std::fputs("lost", file.Stream());
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), "cannot write " + (folder / "a.txt") + ": File too large");
    }
    EXPECT_EQ(folder.Read("a.txt"), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.txt"});
    struct stat status;
    ASSERT_EQ(stat((folder / "a.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);   // the replaced file's permissions stay
}

TEST(ReplacedFile, FollowsALinkAndKeepsIt)
{
    CScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_TRUE(WriteText(folder / "sub/target.txt", kOld));
    ASSERT_EQ(symlink("sub/target.txt", (folder / "link.txt").c_str()), 0);
    ASSERT_TRUE(WriteText(folder / "link.txt", "through the link"));
    char target[64] = {};
    // readlink returns the length, 14 for "sub/target.txt", and adds no terminator; the zeroed
    // array with one byte held back supplies it.
    EXPECT_EQ(readlink((folder / "link.txt").c_str(), target, sizeof(target) - 1), 14);
    EXPECT_STREQ(target, "sub/target.txt");
    EXPECT_EQ(folder.Read("sub/target.txt"), "through the link");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.txt", "sub"}));
}

TEST(ReplacedFile, RefusesWhatIsNoRegularFile)
{
    CScratchFolder folder;
    ASSERT_EQ(symlink("/dev/full", (folder / "full").c_str()), 0);
    ASSERT_EQ(symlink("missing", (folder / "dangling").c_str()), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"/dev/full", "not a regular file"},
        {folder / "full", "not a regular file"},
        {folder.path, "not a regular file"},
        {folder / "dangling", "No such file or directory"},
        {folder / "none/x", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CReplacedFile file(c.path);
        EXPECT_EQ(file.Stream(), nullptr);
        EXPECT_EQ(file.Error(), "cannot write " + c.path + ": " + c.reason);
        EXPECT_FALSE(file.Commit());
    }
    // "missing" is not in the list: refusing the dangling link must not create its target.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dangling", "full"}));
}

TEST(ReplacedFile, AFailedPngWriteLeavesTheFileThatWasThere)
{
    CScratchFolder folder;
    ASSERT_TRUE(WriteText(folder / "frame.png", kOld));
    const int width = 64;
    const int height = 64;
    const std::vector<uint8_t> pixels = Noise(width, height);
    struct Case {
        rlim_t limit;   // bytes a file may grow to, as if the disk were full there
    };
    const Case cases[] = {{0}, {100}, {5000}, {16000}};   // a 64 x 64 noise PNG is about 16.4 kB
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::string error;
        bool written;
        {
            // The inner block ends the limit before the checks, since it applies to every file the
            // process writes.
            CFileSizeLimit limit(c.limit);
            written = CPngWriter::WriteImage(folder / "frame.png", width, height, pixels.data(), error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "cannot write " + (folder / "frame.png") + ": File too large");
        EXPECT_EQ(folder.Read("frame.png"), kOld);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"frame.png"});
    }
    std::string error;
    ASSERT_TRUE(CPngWriter::WriteImage(folder / "frame.png", width, height, pixels.data(), error)) << error;
    // A size above 16000 confirms that even the largest limit in the cases was too small for this
    // image.
    EXPECT_GT(folder.Read("frame.png").size(), 16000u);
}

}  // namespace
