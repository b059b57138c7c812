/*
 * Keeps a test's file on disk for the lifetime of an object, writing it on construction and
 * deleting it on destruction, and loads fixture files whole.
 */
#include "ScratchFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

CScratchFile::CScratchFile(const std::string& tag, const std::vector<uint8_t>& bytes)
    : name("scratch-" + std::to_string(getpid()) + "-" + tag)
{
    Write(bytes);
}

CScratchFile::~CScratchFile() { Remove(); }

bool CScratchFile::Write(const std::vector<uint8_t>& bytes) const
{
    // Truncating makes a second Write replace the old contents, even with fewer bytes.
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// The result is ignored, so a test may remove the file early and the destructor can still run.
void CScratchFile::Remove() const { std::remove(name.c_str()); }

std::vector<uint8_t> CScratchFile::ReadFixture(const std::string& relativePath)
{
    std::ifstream file(std::string(ORVANE_FIXTURES_DIR) + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
