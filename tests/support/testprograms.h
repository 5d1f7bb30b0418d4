#pragma once

// The entries of a test program made of several test files (see testbatch.h).

namespace JolTestPrograms {
using Entry = int (*)(int argc, char **argv);
bool add(const char *program, Entry entry);
} // namespace JolTestPrograms
