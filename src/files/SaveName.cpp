/*
 * Derives from a save type and an entered path the mode, the names to look for and the name to
 * write; planSave works on text alone, while anyExists asks the file system.
 */
#include "files/SaveName.h"

#include <filesystem>
#include <system_error>

namespace tabulex::files {

bool openNameAccepted(std::string_view name)
{
    return name.ends_with(".txt") || name.ends_with(".doc");
}

FileMode saveModeFor(SaveType type)
{
    return type == SaveType::PlainText ? FileMode::PlainText : FileMode::RichText;
}

std::string_view expectedExtension(SaveType type)
{
    return type == SaveType::PlainText ? ".txt" : ".doc";
}

SavePlan planSave(SaveType type, const std::string& enteredPath)
{
    SavePlan plan;
    plan.mode = saveModeFor(type);
    plan.extension = std::string(expectedExtension(type));
    plan.namesToCheck = {enteredPath, enteredPath + plan.extension};
    const std::size_t slash = enteredPath.rfind('/');
    const std::string_view fileName =
        std::string_view(enteredPath).substr(slash == std::string::npos ? 0 : slash + 1);
    // For PlainText, "/v1.2/notes" has no dot in its last part and becomes "/v1.2/notes.txt";
    // "notes.TXT" matches neither branch and leaves fileName as nullopt.
    if (fileName.find('.') == std::string_view::npos)
        plan.fileName = enteredPath + plan.extension;
    else if (fileName.ends_with(plan.extension))
        plan.fileName = enteredPath;
    return plan;
}

bool anyExists(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // With the error_code overload a failed query throws no filesystem_error and counts as not
        // existing.
        std::error_code ec;
        if (std::filesystem::exists(name, ec))
            return true;
    }
    return false;
}

}  // namespace tabulex::files
