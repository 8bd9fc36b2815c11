/*
 * RegisterSignallingCells adds no entries to the table it receives.
 */
#include "model/indCellTable.h"

void RegisterSignallingCells(indCellTable&)
{
}
