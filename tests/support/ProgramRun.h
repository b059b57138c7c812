#pragma once

#include <string>
#include <vector>

// One run of a program to its end, with its standard output and error captured.
struct CProgramRun {
    int exitStatus = -1;   // -1 when it did not exit normally
    std::string out;
    std::string err;

    // Runs path with arguments (argv[1..]) in folder, with the environment variables
    // in setVariables ("NAME=value") added and those in unsetVariables removed.
    static CProgramRun Run(const std::string& path, const std::vector<std::string>& arguments,
                           const std::string& folder, const std::vector<std::string>& setVariables = {},
                           const std::vector<std::string>& unsetVariables = {});
};
