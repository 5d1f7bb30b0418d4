// Placeholder so the library exists before its first class.
namespace jol_channels_placeholder { int unused = 0; }
