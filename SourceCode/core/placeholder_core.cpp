// Placeholder so the library exists before its first class.
namespace jol_core_placeholder { int unused = 0; }
