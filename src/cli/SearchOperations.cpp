// Find / Replace, Replace Special and the two byte tools on the command line.
#include "cli/Operations.h"

namespace tabulex::cli {

void addSearchOperations(std::vector<std::unique_ptr<Operation>>& /*out*/)
{
}

}  // namespace tabulex::cli
