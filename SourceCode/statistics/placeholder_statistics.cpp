// Placeholder so the library exists before its first class.
namespace jol_statistics_placeholder { int unused = 0; }
