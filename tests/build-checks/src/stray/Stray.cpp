// Links the low library only, yet includes a header of the high one.
#include "high/High.h"
#include "low/Low.h"

int Stray() { return Low(); }
