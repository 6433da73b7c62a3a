// The history lists of the history boxes (PieComboBox1 .. PieComboBox14): recent entries, newest
// first, one file each in the program folder's "system" subfolder ("combo1.tbx" ..).
//
// The window keeps one HistoryList per box as the model of the box's drop-down list and copies
// entries() into the box after load(), save() and removeAt(); the box's own edit text is not
// part of the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::files {

// Most entries a list keeps after a save.
inline constexpr std::size_t kHistoryLimit = 10;

// The number in a box's name, read by extractNumber: its digits in their order ("PieComboBox12"
// gives "12").
std::string historyBoxDigits(std::string_view boxName);
// The file of a box: "combo" + the digits of its name + ".tbx" ("PieComboBox5" gives "combo5.tbx").
std::string historyFileName(std::string_view boxName);
// The full name of that file in the program folder's "system" subfolder.
std::string historyFilePath(std::string_view boxName);

class HistoryList {
public:
    HistoryList() = default;
    explicit HistoryList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    const std::vector<std::string>& entries() const { return entries_; }

    // Loads the list when the box's mode is selected: a missing file is created empty, the
    // list becomes the file's lines and empty entries are dropped (no limit on their number).
    // When the file can neither be read nor created (the "system" folder is never created
    // here), the list is left empty and FileError ("Cannot open file NAME" or "Cannot create
    // file NAME") tells the caller what to show.
    void load(const std::string& path);

    // Records the box's text after a completed run (force = false) or after "Delete from list"
    // (force = true) and writes the list:
    //  1. an empty text without force saves nothing (returns false, the file is untouched);
    //  2. a text no entry equals (exactly, letter case counts) goes in first; an equal entry
    //     stays where it is;
    //  3. the list keeps its first 10 entries;
    //  4. empty entries are dropped;
    //  5. the file is replaced by the list.
    // Returns true when the list was saved; the box then shows the entries and selects its
    // whole text. Throws FileError "Cannot create file NAME" when the file cannot be written
    // (the list in memory is updated all the same).
    bool save(const std::string& text, bool force, const std::string& path);

    // Removes one entry ("Delete from list"); false when there is no entry at that index.
    // The command then saves the box with force = true, with the box's text as it stands
    // after the removal.
    bool removeAt(int index);

private:
    std::vector<std::string> entries_;
};

// The history box that changed last and the entry selected in it then (LastHistoryBox and
// LastHistoryIndex), which "Delete from list" works on.
class LastHistory {
public:
    // A box's text or selection changed: selectedIndex is -1 when no entry is selected (typing).
    void changed(std::string boxName, int selectedIndex);

    const std::string& box() const { return box_; }  // empty until a box changed
    int index() const { return index_; }               // -1 when no entry is selected

    struct Target {
        std::string box;
        int index;
    };
    // The entry "Delete from list" deletes, or nullopt when none is selected. The index is
    // cleared (-1) so that using the command again without a new selection does nothing
    // instead of deleting whatever entry has moved into that place.
    std::optional<Target> takeForDeletion();

private:
    std::string box_;
    int index_ = -1;
};

}  // namespace tabulex::files
