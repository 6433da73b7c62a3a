/*
 * Keeps a most-recent-first list of file names in step with its file. recordOpened re-reads the
 * file before changing it, while recordRecentOpened works on the list that prepareMenu left in
 * memory, so a menu index is valid only until the next read.
 */
#include "files/RecentFiles.h"

#include "files/DataFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tabulex::files {

namespace {

bool fileExists(const std::string& name)
{
    // With an error code the lookup does not throw; a name whose status cannot be read counts as
    // missing, and so does a directory.
    std::error_code ec;
    auto status = std::filesystem::status(name, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Removes every entry after the first that equals the first, keeping the order of the rest.
void dropLaterCopiesOfFirst(std::vector<std::string>& entries)
{
    if (entries.empty())
        return;
    const std::string first = entries.front();
    entries.erase(std::remove(entries.begin() + 1, entries.end(), first), entries.end());
}

}  // namespace

void RecentFileList::read()
{
    entries_ = readRawLines(path_);
}

void RecentFileList::write() const
{
    writeDataLines(path_, entries_);
}

void RecentFileList::recordOpened(const std::string& fullName)
{
    read();
    entries_.insert(entries_.begin(), fullName);
    // Copies go before the cut to the limit, so reopening a name already in a full list pushes no
    // other name out.
    dropLaterCopiesOfFirst(entries_);
    if (entries_.size() > kRecentFilesLimit)
        entries_.resize(kRecentFilesLimit);
    write();
}

std::vector<std::string> RecentFileList::prepareMenu()
{
    read();
    std::erase_if(entries_, [](const std::string& name) { return !fileExists(name); });
    dropLaterCopiesOfFirst(entries_);
    // Only the returned copy is cut; entries_ may hold more, and recordRecentOpened writes them
    // all.
    const std::size_t shown = std::min(entries_.size(), kRecentFilesLimit);
    return {entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(shown)};
}

bool RecentFileList::recordRecentOpened(std::size_t index)
{
    if (index >= entries_.size())
        return false;
    // Index 2 of a, b, c, d gives c, a, b, d.
    std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(index),
                entries_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    write();
    return true;
}

}  // namespace tabulex::files
