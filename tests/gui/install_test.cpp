// The installed program: `cmake --install` into a temporary prefix puts every part where
// the program looks for it, and the installed program, started from another folder,
// draws its demos textured on the screen and renders the same frames as the build.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "OrvaneSession.h"
#include "PngImage.h"
#include "ProgramRun.h"
#include "TraceSnapshot.h"
#include "app/DataDirectory.h"

namespace {

constexpr int kView = 1017;
// A textured portal map shows thousands of colours; drawn without textures it is flat.
constexpr size_t kTexturedColours = 1000;

bool IsExecutable(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

// stat follows symbolic links, so a link to a regular file passes, while a folder, a dangling link
// or a missing path gives false.
bool IsFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Each test gets an install of its own: SetUp runs the install step into a fresh temporary folder,
// the test works on the paths below m_prefix, and TearDown deletes the tree. A failed assertion in
// SetUp keeps the test body from running, so the bodies can rely on a finished install.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's in place, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/orvane-prefix-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_prefix = pattern;
        const CProgramRun install =
            CProgramRun::Run(ORVANE_CMAKE_COMMAND, {"--install", ORVANE_BUILD_DIR, "--prefix", m_prefix}, "/");
        ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
    }
    void TearDown() override
    {
        // With the error_code overload, a removal that fails does not throw and so does not fail
        // the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_prefix, ignored);
    }

    std::string m_prefix;
};

TEST_F(InstallTest, PutsEveryPartInItsFolder)
{
    EXPECT_TRUE(IsExecutable(m_prefix + "/bin/orvane"));
    EXPECT_TRUE(IsExecutable(m_prefix + "/libexec/orvane/orvane-offscreen"));
    EXPECT_TRUE(CDataDirectory::HoldsTextures(m_prefix + "/share/orvane"));
    EXPECT_TRUE(IsFile(m_prefix + "/share/applications/orvane.desktop"));
    for (const char* file : {"man/man1/orvane.1.gz", "doc/orvane/copyright", "doc/orvane/changelog.gz",
                             "doc/orvane/README.md.gz", "doc/orvane/map-format.md.gz"})
        EXPECT_TRUE(IsFile(m_prefix + "/share/" + file)) << file;
    // Size 16, for example, is looked up as hicolor/16x16/apps/orvane.png, and the image itself
    // must measure 16 by 16.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string icon = m_prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/orvane.png";
        CPngImage image;
        EXPECT_TRUE(image.Read(icon)) << icon;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
    }
}

TEST_F(InstallTest, TheInstalledProgramDrawsTexturedFromAnotherFolder)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server (DISPLAY unset)";
    COrvaneSession session;
    session.SetProgram(m_prefix + "/bin/orvane", "/");
    ASSERT_TRUE(session.Start({"--demo", "portal-map"}));
    CTraceSnapshot snapshot;
    ASSERT_TRUE(session.Trace(snapshot));
    EXPECT_EQ(snapshot.State("stopped"), "0");
    const CTraceSnapshot::CControl* view = snapshot.Find(kView);
    ASSERT_NE(view, nullptr);
    size_t colours = 0;
    // The view is read again until it is textured, since the first frames may not be on the screen
    // yet. A failed read counts as not yet.
    const bool textured = CDeadline::WaitFor([&] {
        std::vector<uint32_t> pixels;
        if (!session.Server().GetPixels(view->x, view->y, view->width, view->height, pixels))
            return false;
        // Kept outside the lambda so that a timeout can report the last count reached.
        colours = std::unordered_set<uint32_t>(pixels.begin(), pixels.end()).size();
        return colours > kTexturedColours;
    });
    EXPECT_TRUE(textured) << colours << " colours in the view";
}

TEST_F(InstallTest, TheInstalledProgramRendersWhatTheBuildRenders)
{
    // "--output" stands last because run appends the file path as its value.
    const std::vector<std::string> render = {"--render", "decals", "--frames", "10", "--size", "200x150", "--output"};
    auto run = [&](const std::string& program, const std::string& output) {
        // A copy for each call, so the second run does not inherit the first one's output path.
        std::vector<std::string> arguments = render;
        arguments.push_back(output);
        return CProgramRun::Run(program, arguments, "/", {}, {"ORVANE_DATA"});
    };
    const std::string installed = m_prefix + "/installed.png";
    const std::string built = m_prefix + "/built.png";
    const CProgramRun fromInstall = run(m_prefix + "/bin/orvane", installed);
    ASSERT_EQ(fromInstall.exitStatus, 0) << fromInstall.err;
    EXPECT_EQ(fromInstall.err, "");
    ASSERT_EQ(run(std::string(ORVANE_BIN_DIR) + "/orvane", built).exitStatus, 0);
    CPngImage a;
    CPngImage b;
    ASSERT_TRUE(a.Read(installed));
    ASSERT_TRUE(b.Read(built));
    // Compared inside EXPECT_TRUE so that a mismatch prints this message and not the pixel data.
    EXPECT_TRUE(a.rgb == b.rgb) << "the installed program's frame differs from the build's";
    // Equal frames alone would also pass if both programs drew without textures; the colour count
    // rules that out.
    EXPECT_GT(a.CountColors(), kTexturedColours);
}

}  // namespace
