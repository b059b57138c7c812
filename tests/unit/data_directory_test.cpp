#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataDirectory.h"
#include "texture/TextureTable.h"

namespace {

// A scratch tree in the temporary folder: bin/ as the executable's folder (the build
// tree when it holds the textures), share/orvane/ as an installed data folder and
// other/ as a folder ORVANE_DATA may name. Removed again at the end of the test.
class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvane-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* folder : {"/bin", "/share", "/share/orvane", "/other"})
            ASSERT_EQ(mkdir((m_root + folder).c_str(), 0755), 0);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string Path(const char* folder) const { return m_root + folder; }
    // Every texture file, empty, in folder; all but the last one when leaveOneOut.
    void FillTextures(const char* folder, bool leaveOneOut = false) const
    {
        int count = 0;
        while (CTextureTable::StandardTextureFile(count))
            ++count;
        for (int i = 0; i < count - (leaveOneOut ? 1 : 0); ++i)
            std::ofstream(Path(folder) + "/" + CTextureTable::StandardTextureFile(i)).put('\0');
    }

    std::string m_root;
};

TEST_F(DataDirectoryTest, ChoosesTheFirstCandidateHoldingEveryTexture)
{
    struct Case {
        const char* name;
        const char* filled;        // folder holding every texture file (null: none)
        const char* partial;       // folder missing one texture file (null: none)
        const char* dataVariable;  // folder ORVANE_DATA names (null: unset)
        const char* expected;      // folder chosen (null: none)
    };
    const Case cases[] = {
        {"build tree", "/bin", nullptr, nullptr, "/bin"},
        {"installed", "/share/orvane", nullptr, nullptr, "/share/orvane"},
        {"ORVANE_DATA first", "/other", "/bin", "/other", "/other"},
        {"ORVANE_DATA without textures", "/bin", nullptr, "/other", nullptr},
        {"one texture missing beside the program", "/share/orvane", "/bin", nullptr, "/share/orvane"},
        {"nothing anywhere", nullptr, "/share/orvane", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.filled)
            FillTextures(c.filled);
        if (c.partial)
            FillTextures(c.partial, true);
        const std::string variable = c.dataVariable ? Path(c.dataVariable) : std::string();
        std::string reason;
        const std::string chosen =
            CDataDirectory::Find(c.dataVariable ? variable.c_str() : nullptr, Path("/bin"), reason);
        EXPECT_EQ(chosen, c.expected ? Path(c.expected) : std::string());
        EXPECT_EQ(reason.empty(), c.expected != nullptr) << reason;
    }
}

TEST_F(DataDirectoryTest, ReasonNamesEveryFolderLookedAt)
{
    std::string reason;
    EXPECT_EQ(CDataDirectory::Find(nullptr, Path("/bin"), reason), "");
    EXPECT_EQ(reason, "no texture files beside the program (" + Path("/bin") + ") or in " + Path("/share/orvane"));
    EXPECT_EQ(CDataDirectory::Find(Path("/other").c_str(), Path("/bin"), reason), "");
    EXPECT_EQ(reason, "no texture files in ORVANE_DATA=" + Path("/other"));
}

TEST_F(DataDirectoryTest, AFolderNamedLikeATextureIsNoTexture)
{
    FillTextures("/bin", true);
    ASSERT_EQ(mkdir((Path("/bin") + "/" + "trface1.bmp").c_str(), 0755), 0);
    EXPECT_FALSE(CDataDirectory::HoldsTextures(Path("/bin")));
}

TEST(DataDirectory, TheBuildTreeHoldsTheTexturesBesideTheTestPrograms)
{
    const std::string folder = CDataDirectory::ExecutableFolder();
    EXPECT_EQ(folder, ORVANE_BIN_DIR);
    EXPECT_TRUE(CDataDirectory::HoldsTextures(folder));
}

}  // namespace
