// Align Data into Columns, incrementing numbers and letters, vertical and horizontal concatenation,
// Add Row and Delete Row on the command line.
#include "cli/Operations.h"

namespace tabulex::cli {

void addLayoutOperations(std::vector<std::unique_ptr<Operation>>& /*out*/)
{
}

}  // namespace tabulex::cli
