// Placeholder so the library exists before its first class.
namespace jol_update_placeholder { int unused = 0; }
