// The one copy of the common printers that QtPrinters.h declares for every test file.
#include "support/QtPrinters.h"

#define ORVANE_PRINTER(T) template std::string testing::PrintToString<T>(T const&);
ORVANE_COMMON_PRINTERS(ORVANE_PRINTER)
#undef ORVANE_PRINTER
