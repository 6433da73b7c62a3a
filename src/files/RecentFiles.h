// The recent-files list ("fdat.tbx" in the program folder): full file names, newest first.
//
// The list is held in memory between uses and re-read from the file by every Open and every
// showing of the recent-files menu. The file is never created from nothing: a missing or
// unreadable "fdat.tbx" makes those actions fail with FileError "Cannot open file NAME" (NAME
// being the file's full name), and the caller stops the action. Names are kept as the bytes of
// the path, compared exactly (letter case counts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::files {

inline constexpr std::string_view kRecentFilesFileName = "fdat.tbx";
inline constexpr std::size_t kRecentFilesLimit = 10;

class RecentFileList {
public:
    // path: the full name of "fdat.tbx" (programFile(kRecentFilesFileName) in the program).
    explicit RecentFileList(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    const std::vector<std::string>& entries() const { return entries_; }

    // Open, after the extension check and before the document is read: reads the file, puts
    // fullName first, removes every later entry equal to it, keeps at most ten entries and
    // writes the file. Throws FileError: "Cannot open file NAME" when the file cannot be read
    // (the list and the file are then unchanged), "Cannot create file NAME" when it cannot be
    // written.
    void recordOpened(const std::string& fullName);

    // The recent-files menu: reads the file, drops (from last to first) every entry whose file
    // does not exist, then every later entry equal to the first. The file itself is not
    // rewritten. Returns the entries to show, at most ten: entry i is the caption of menu item
    // Dsn(i + 1). Throws FileError "Cannot open file NAME" when the file cannot be read.
    std::vector<std::string> prepareMenu();

    // A menu entry was chosen and its document read: moves entry i to the top (the others keep
    // their order) and writes the list as the menu cleaned it. False when there is no entry i.
    // Throws FileError "Cannot create file NAME" when the file cannot be written.
    bool recordRecentOpened(std::size_t index);

private:
    void read();
    void write() const;

    std::string path_;
    std::vector<std::string> entries_;
};

}  // namespace tabulex::files
