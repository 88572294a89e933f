// Linked into the program when its relative relocations are packed (DT_RELR). The loader runs
// such a program only when it names the C library's GLIBC_ABI_DT_RELR version, which ld.lld 14
// does not add by itself: this weak reference to the symbol of that version adds it.
extern "C" __attribute__((weak)) const char GLIBC_ABI_DT_RELR;
extern "C" __attribute__((used)) const void* const orvane_relr_dependency = &GLIBC_ABI_DT_RELR;
