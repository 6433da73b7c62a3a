// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/FileIO.h"

namespace tabulex::files::test {

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string, and path_ is taken from it only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tabulex-files-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = tmpl;
    }
    ~TempFolder()
    {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two destroyed would remove the folder
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // An absolute name would replace path_ instead of going below it, so names must be relative.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

    std::string write(std::string_view name, std::string_view bytes) const
    {
        std::string p = file(name);
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the caller gets the path.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    static std::string read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

// The message of the FileError that f throws, or "no error".
template <class F>
std::string fileErrorOf(F&& f)
{
    try {
        f();
    } catch (const FileError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace tabulex::files::test
