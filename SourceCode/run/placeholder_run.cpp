// Placeholder so the library exists before its first class.
namespace jol_run_placeholder { int unused = 0; }
