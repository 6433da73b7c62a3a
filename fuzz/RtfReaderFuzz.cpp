/*
 * Fuzz target that runs checkRtfReader over each input it gets.
 */
#include "FuzzMain.h"
#include "Harness.h"

TABULEX_FUZZ_TARGET(tabulex::fuzz::checkRtfReader)
