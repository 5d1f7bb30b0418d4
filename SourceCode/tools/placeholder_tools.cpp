// Placeholder so the library exists before its first class.
namespace jol_tools_placeholder { int unused = 0; }
