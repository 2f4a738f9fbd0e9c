#pragma once

#include <QList>

#include <vector>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace orlev::test {

// From its making on, the thread that makes it (and the threads it starts
// afterwards) meets a system of another kind, for a process that is to end
// in a chosen way; it cannot be undone, so it belongs in a child process of
// a test:
// - with `unnamedFilesRefused`, opening a file without a name (O_TMPFILE)
//   fails as on a file system that cannot make one;
// - the first call of one of the system calls `killedAt` ends the process
//   by SIGKILL before the call does anything, as a kill -9, a crash or a
//   power cut at that moment would;
// - each call of a system call in `refused` fails with its error number,
//   doing nothing, as on a file system that cannot or may not (fchmod
//   where none stores permissions: ENOSYS);
// - each call of a system call in `answered` does nothing and returns what
//   the test's function says, which sees the call's first argument (the
//   file a fsync is asked of) and may look at the files meanwhile.
// active() says whether the system took the filter (Linux on x86-64 or
// AArch64 does).
class SystemCallTrap {
public:
    struct Refusal {
        long call;
        int error;
    };

    // Calls answered by `answer` in place of the system: it gets the call
    // and its first argument, and gives what the call returns (0, or a
    // negated error number). It runs in a signal handler, so it makes only
    // calls that are safe there (stat, fstat, open, read, close).
    struct Answered {
        QList<long> calls;
        long (*answer)(long call, long firstArgument);
    };

    SystemCallTrap(const QList<long>& killedAt, bool unnamedFilesRefused, const QList<Refusal>& refused = {},
                   const Answered& answered = {})
    {
#if defined(__x86_64__)
        constexpr __u32 kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        constexpr __u32 kArch = AUDIT_ARCH_AARCH64;
#else
        return;
#endif
        answer() = answered.answer;
        struct sigaction trapped {};
        trapped.sa_flags = SA_SIGINFO;
        trapped.sa_sigaction = [](int, siginfo_t* info, void* context) {
            if (info->si_errno != kAnsweredMark || !answer())
                ::kill(::getpid(), SIGKILL);
            auto* registers = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
            registers->gregs[REG_RAX] = answer()(info->si_syscall, long(registers->gregs[REG_RDI]));
#elif defined(__aarch64__)
            registers->regs[0] = static_cast<unsigned long long>(answer()(info->si_syscall, long(registers->regs[0])));
#endif
        };
        if (::sigaction(SIGSYS, &trapped, nullptr) != 0)
            return;
        constexpr __u32 kArgs = offsetof(seccomp_data, args);
        std::vector<sock_filter> filter{
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        };
        for (long call : answered.calls) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP | kAnsweredMark));
        }
        for (long call : killedAt) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
        }
        for (const Refusal& refusal : refused) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(refusal.call), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(refusal.error) & SECCOMP_RET_DATA)));
        }
        if (unnamedFilesRefused) {
            // openat(folder, path, flags, mode): the flags are the third
            // argument; their low word holds O_TMPFILE's own bit. (The
            // library's O_TMPFILE holds O_DIRECTORY's bit too, which every
            // open of a folder has.)
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3));
            filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgs + 2 * sizeof(__u64)));
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE & ~O_DIRECTORY, 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)));
        }
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        active_ = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                  && ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
    }

    bool active() const { return active_; }

private:
    // What a trapped call's signal carries for a call that is answered
    // rather than ended by a kill.
    static constexpr int kAnsweredMark = 1;

    // One for the process: the signal's handler is.
    static long (*&answer())(long, long)
    {
        static long (*function)(long, long) = nullptr;
        return function;
    }

    bool active_ = false;
};

} // namespace orlev::test
