// Insert CR, Replace Data with Data List, the special routines, blank trimming, the HTML tools and
// Read Me on the command line.
#include "cli/Operations.h"

namespace tabulex::cli {

void addTextOperations(std::vector<std::unique_ptr<Operation>>& /*out*/)
{
}

}  // namespace tabulex::cli
