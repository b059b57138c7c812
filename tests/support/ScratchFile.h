#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file written into the working directory for one test and removed again when the
// object ends. The name carries the process id so that test binaries running side by
// side in the same directory do not collide; it stays short enough for a texture's
// 49-character file name.
class CScratchFile {
public:
    CScratchFile(const std::string& tag, const std::vector<uint8_t>& bytes);
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;
    ~CScratchFile();

    const char* Name() const { return name.c_str(); }
    // Writes the bytes (again); false when the file cannot be written.
    bool Write(const std::vector<uint8_t>& bytes) const;
    void Remove() const;

    // The bytes of a file under tests/fixtures (path relative to it); empty if unreadable.
    static std::vector<uint8_t> ReadFixture(const std::string& relativePath);

private:
    std::string name;
};
