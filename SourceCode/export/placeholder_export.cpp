// Placeholder so the library exists before its first class.
namespace jol_export_placeholder { int unused = 0; }
