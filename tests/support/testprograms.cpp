#include "support/testprograms.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
std::map<std::string, JolTestPrograms::Entry> &entries()
{
    static std::map<std::string, JolTestPrograms::Entry> all;
    return all;
}
} // namespace

bool JolTestPrograms::add(const char *program, Entry entry)
{
    return entries().emplace(program, entry).second;
}

// `<batch program> <test program> [QtTest options]` runs the one file's tests; the test
// program's name takes the place of argv[0], so the application name is the one it had as a
// program of its own.
int main(int argc, char **argv)
{
    const auto found = argc > 1 ? entries().find(argv[1]) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s <test program> [QtTest options]\ntest programs:\n", argv[0]);
        for (const auto &entry : entries())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    std::string self = argv[0];
    const auto slash = self.rfind('/');
    self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + found->first;
    std::vector<char *> args;
    args.push_back(&self[0]);
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
