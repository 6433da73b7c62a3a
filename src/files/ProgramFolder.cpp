#include "files/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/Preferences.h"
#include "files/RecentFiles.h"

namespace tabulex::files {

namespace fs = std::filesystem;

namespace {

// Where the installed defaults lie relative to the installed executables (set by the build
// from the install layout, "../share/tabulex" for the usual one).
#ifndef TABULEX_DATA_RELATIVE
#define TABULEX_DATA_RELATIVE "../share/tabulex"
#endif

// The data files a program folder must hold; the "system" subfolder comes with them.
constexpr std::string_view kDataFiles[] = {kPrefsFileName, kReadMeListFileName, kRecentFilesFileName};

fs::path executablePath()
{
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withSlash(std::string folder)
{
    if (folder.empty())
        folder = ".";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string cannotCreateFolderMessage(const fs::path& folder)
{
    return "Cannot create folder " + folder.string();
}

}  // namespace

ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& in)
{
    if (!in.tabulexHome.empty()) {
        std::error_code ec;
        auto absolute = fs::absolute(in.tabulexHome, ec);
        return {withSlash(ec ? in.tabulexHome : absolute.string()), ProgramFolderKind::Override};
    }
    if (!in.executableFolder.empty()) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(in.executableFolder) / kPrefsFileName, ec))
            return {withSlash(in.executableFolder), ProgramFolderKind::Executable};
    }
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the desktop's rules say.
    fs::path config;
    if (!in.xdgConfigHome.empty() && in.xdgConfigHome.front() == '/')
        config = in.xdgConfigHome;
    else if (!in.home.empty())
        config = fs::path(in.home) / ".config";
    if (!config.empty())
        return {withSlash((config / "tabulex").string()), ProgramFolderKind::User};
    return {withSlash(in.executableFolder), ProgramFolderKind::Executable};
}

ProgramFolderChoice currentProgramFolder()
{
    return chooseProgramFolder({environment("TABULEX_HOME"), executablePath().parent_path().string(),
                                environment("XDG_CONFIG_HOME"), environment("HOME")});
}

std::string programFolder()
{
    return currentProgramFolder().folder;
}

std::string executableName()
{
    return executablePath().filename().string();
}

std::string defaultDataFolder()
{
    const fs::path bin = executablePath().parent_path();
    if (bin.empty())
        return {};
    return withSlash((bin / TABULEX_DATA_RELATIVE).lexically_normal().string());
}

std::optional<std::string> fillUserFolder(const std::string& folder, const std::string& defaults)
{
    const fs::path target(folder);
    const fs::path system = target / kSystemFolderName;
    std::error_code ec;
    fs::create_directories(system, ec);
    if (ec || !fs::is_directory(system))
        return cannotCreateFolderMessage(fs::is_directory(target) ? system : target);

    const fs::path source(defaults);
    auto copyMissing = [](const fs::path& from, const fs::path& to) -> std::optional<std::string> {
        std::error_code e;
        if (fs::exists(fs::symlink_status(to, e)))
            return std::nullopt;
        if (!fs::is_regular_file(from, e))
            return cannotOpenMessage(from.string());
        // skip_existing: a copy made meanwhile by another start is kept.
        fs::copy_file(from, to, fs::copy_options::skip_existing, e);
        if (e)
            return cannotCreateMessage(to.string());
        return std::nullopt;
    };
    for (std::string_view name : kDataFiles) {
        if (auto problem = copyMissing(source / name, target / name))
            return problem;
    }
    // History files shipped with the defaults, if any.
    std::error_code e;
    for (fs::directory_iterator it(source / kSystemFolderName, e), end; !e && it != end; it.increment(e)) {
        if (!it->is_regular_file(e))
            continue;
        if (auto problem = copyMissing(it->path(), system / it->path().filename()))
            return problem;
    }
    return std::nullopt;
}

std::optional<std::string> prepareProgramFolder()
{
    const ProgramFolderChoice choice = currentProgramFolder();
    if (choice.kind != ProgramFolderKind::User)
        return std::nullopt;
    return fillUserFolder(choice.folder, defaultDataFolder());
}

std::string programFile(std::string_view name)
{
    const ProgramFolderChoice choice = currentProgramFolder();
    if (choice.kind == ProgramFolderKind::User) {
        // Made ready once per process (and folder); the window does it at start and reports a
        // failure, the command line finds out when it reads the file.
        static std::mutex mutex;
        static std::set<std::string> prepared;
        std::lock_guard lock(mutex);
        if (prepared.insert(choice.folder).second)
            fillUserFolder(choice.folder, defaultDataFolder());
    }
    return choice.folder + std::string(name);
}

std::string systemFile(std::string_view name)
{
    return programFile(std::string(kSystemFolderName) + "/" + std::string(name));
}

}  // namespace tabulex::files
