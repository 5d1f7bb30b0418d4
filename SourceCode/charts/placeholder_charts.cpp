// Placeholder so the library exists before its first class.
namespace jol_charts_placeholder { int unused = 0; }
