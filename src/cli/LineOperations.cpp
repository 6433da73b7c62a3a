// The line operations: lines per data, line data, sort, reverse, shuffle, replicate, duplicate and
// blank lines on the command line.
#include "cli/Operations.h"

namespace tabulex::cli {

void addLineOperations(std::vector<std::unique_ptr<Operation>>& /*out*/)
{
}

}  // namespace tabulex::cli
