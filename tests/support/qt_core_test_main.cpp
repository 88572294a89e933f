// Shared main for the test programs of the libraries that link Qt Core only: a
// QCoreApplication, with every dialog scripted (fw::DialogScript).
#include "support/TestMain.h"

int main(int argc, char** argv) { return testmain::Run<QCoreApplication>(argc, argv); }
