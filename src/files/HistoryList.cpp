#include "files/HistoryList.h"

#include "core/ExtractNumber.h"
#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/ProgramFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tabulex::files {

namespace {

void dropEmptyEntries(std::vector<std::string>& entries)
{
    std::erase_if(entries, [](const std::string& e) { return e.empty(); });
}

// Creates the file empty when nothing of that name exists yet; never truncates a file.
void createIfMissing(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return;  // an existing (or unreachable) file is left to the read to report
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create)
        throw FileError(cannotCreateMessage(path));
}

}  // namespace

std::string historyBoxDigits(std::string_view boxName)
{
    return extractNumber(boxName);
}

std::string historyFileName(std::string_view boxName)
{
    return "combo" + historyBoxDigits(boxName) + ".tbx";
}

std::string historyFilePath(std::string_view boxName)
{
    return systemFile(historyFileName(boxName));
}

void HistoryList::load(const std::string& path)
{
    entries_.clear();
    createIfMissing(path);
    entries_ = readTextLines(path);
    dropEmptyEntries(entries_);
}

bool HistoryList::save(const std::string& text, bool force, const std::string& path)
{
    if (text.empty() && !force)
        return false;
    if (std::find(entries_.begin(), entries_.end(), text) == entries_.end())
        entries_.insert(entries_.begin(), text);
    // The list never grows past the limit by a save; a hand-made file with more entries is cut
    // back to the newest ten as well.
    if (entries_.size() > kHistoryLimit)
        entries_.resize(kHistoryLimit);
    dropEmptyEntries(entries_);
    writeDataLines(path, entries_);
    return true;
}

bool HistoryList::removeAt(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

void LastHistory::changed(std::string boxName, int selectedIndex)
{
    box_ = std::move(boxName);
    index_ = selectedIndex < 0 ? -1 : selectedIndex;
}

std::optional<LastHistory::Target> LastHistory::takeForDeletion()
{
    if (index_ < 0 || box_.empty())
        return std::nullopt;
    Target t{box_, index_};
    index_ = -1;
    return t;
}

}  // namespace tabulex::files
