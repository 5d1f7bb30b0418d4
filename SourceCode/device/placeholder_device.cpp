// Placeholder so the library exists before its first class.
namespace jol_device_placeholder { int unused = 0; }
