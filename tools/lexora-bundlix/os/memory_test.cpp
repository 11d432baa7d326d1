// Large pages for the heap must never cost an allocation, whatever memory limit the process has.
#include "os/memory.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace lexora::os {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;  // the address sanitizer needs far more address space than any limit
#else
constexpr bool sanitized = false;
#endif

// In a child process under an address-space limit: the heap set-up, then 64 MiB in small blocks.
int allocate_under_limit(rlim_t limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit bound{limit, limit};
        if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(2);
        use_large_pages_for_heap();
        try {
            std::vector<std::unique_ptr<char[]>> blocks;
            for (int i = 0; i < 64 * 1024; ++i) blocks.emplace_back(new char[1024]);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeapLargePages, AllocationsStillSucceedUnderAMemoryLimit) {
    if (sanitized) GTEST_SKIP() << "an address-space limit breaks the address sanitizer itself";
    EXPECT_EQ(allocate_under_limit(RLIM_INFINITY), 0);
    EXPECT_EQ(allocate_under_limit(rlim_t{256} << 20), 0);
}

}  // namespace
}  // namespace lexora::os
