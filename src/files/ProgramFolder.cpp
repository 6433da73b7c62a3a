#include "files/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tabulex::files {

namespace {

std::filesystem::path executablePath()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

}  // namespace

std::string programFolder()
{
    std::string folder;
    if (const char* home = std::getenv("TABULEX_HOME"); home && *home) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(home, ec);
        folder = ec ? std::string(home) : absolute.string();
    } else {
        folder = executablePath().parent_path().string();
    }
    if (folder.empty())
        folder = ".";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string executableName()
{
    return executablePath().filename().string();
}

std::string programFile(std::string_view name)
{
    return programFolder() + std::string(name);
}

std::string systemFile(std::string_view name)
{
    return programFolder() + std::string(kSystemFolderName) + "/" + std::string(name);
}

}  // namespace tabulex::files
