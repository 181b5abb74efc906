#include "DrawerConfinement.h"

#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <linux/audit.h>
#endif

namespace {

// The rights of later kernels, by their fixed bit, for headers older than the kernel.
constexpr std::uint64_t FsRefer = 1ULL << 13; // ABI 2
constexpr std::uint64_t FsTruncate = 1ULL << 14; // ABI 3
constexpr std::uint64_t NetBindTcp = 1ULL << 0; // ABI 4
constexpr std::uint64_t NetConnectTcp = 1ULL << 1; // ABI 4

// The ruleset's attributes as ABI 4 knows them; the kernel reads the size it is given.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
};

struct PathBeneath {
    std::uint64_t allowedAccess = 0;
    std::int32_t parentFd = -1;
} __attribute__((packed));

// Where the libraries, the fonts, fontconfig's configuration and caches and poppler's own
// data are, for this user as fontconfig looks for them too.
std::vector<std::string> ReadablePlaces()
{
    std::vector<std::string> places = {
        "/usr/lib",
        "/lib",
        "/lib64",
        "/usr/lib64",
        "/etc/ld.so.cache",
        "/usr/share/fonts",
        "/usr/local/share/fonts",
        "/usr/share/fontconfig",
        "/etc/fonts",
        "/var/cache/fontconfig",
        "/usr/share/poppler",
        "/usr/share/X11/fonts",
    };
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0] == '/' ? std::string(value) : std::string();
    };
    const std::string home = environment("HOME");
    const std::string data = !environment("XDG_DATA_HOME").empty() ? environment("XDG_DATA_HOME")
                             : home.empty()                        ? std::string()
                                                                   : home + "/.local/share";
    const std::string cache = !environment("XDG_CACHE_HOME").empty() ? environment("XDG_CACHE_HOME")
                              : home.empty()                         ? std::string()
                                                                     : home + "/.cache";
    const std::string config = !environment("XDG_CONFIG_HOME").empty() ? environment("XDG_CONFIG_HOME")
                               : home.empty()                          ? std::string()
                                                                       : home + "/.config";
    for (const std::string& place :
         {data.empty() ? data : data + "/fonts", cache.empty() ? cache : cache + "/fontconfig",
          config.empty() ? config : config + "/fontconfig", home.empty() ? home : home + "/.fonts",
          home.empty() ? home : home + "/.fontconfig"})
        if (!place.empty())
            places.push_back(place);
    return places;
}

int ConfineFileSystem()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return 0; // not built in, or turned off at boot
    // Every right of the file system this kernel knows is handled, and so refused but
    // where a rule below grants it: nothing is written, made, removed or run.
    RulesetAttributes attributes;
    attributes.handledAccessFs = (1ULL << 13) - 1;
    if (abi >= 2)
        attributes.handledAccessFs |= FsRefer;
    if (abi >= 3)
        attributes.handledAccessFs |= FsTruncate;
    size_t size = sizeof attributes.handledAccessFs;
    if (abi >= 4) {
        attributes.handledAccessNet = NetBindTcp | NetConnectTcp;
        size = sizeof attributes;
    }
    const int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0)
        return 0;
    for (const std::string& place : ReadablePlaces()) {
        const int opened = ::open(place.c_str(), O_PATH | O_CLOEXEC);
        if (opened < 0)
            continue;
        struct stat status {};
        PathBeneath rule;
        rule.parentFd = opened;
        rule.allowedAccess = LANDLOCK_ACCESS_FS_READ_FILE;
        if (::fstat(opened, &status) == 0 && S_ISDIR(status.st_mode))
            rule.allowedAccess |= LANDLOCK_ACCESS_FS_READ_DIR;
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        ::close(opened);
    }
    const bool confined = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return confined ? static_cast<int>(abi) : 0;
}

bool RefuseProcessesAndSockets()
{
#if defined(__x86_64__)
    constexpr std::uint32_t Refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    // Without clone3, whose flags a filter cannot see, the C library starts threads by
    // clone, whose flags it can.
    constexpr std::uint32_t Unknown = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);
    const auto refuse = [](std::uint32_t call) {
        return std::vector<sock_filter>{BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1),
                                        BPF_STMT(BPF_RET | BPF_K, Refused)};
    };
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // The x32 calls, numbered from bit 30 up, are none of ours.
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000U, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Refused),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Unknown),
        // clone: a thread of this process only, never a process.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, Refused),
    };
    for (const std::uint32_t call :
         {SYS_execve, SYS_execveat, SYS_fork, SYS_vfork, SYS_socket, SYS_socketpair, SYS_connect, SYS_bind,
          SYS_listen, SYS_accept, SYS_accept4, SYS_ptrace, SYS_process_vm_writev, SYS_process_vm_readv})
        for (const sock_filter& step : refuse(call))
            program.push_back(step);
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    return false;
#endif
}

} // namespace

Confinement ConfineThisProcess()
{
    // Required of an unprivileged process for both, and kept by all it could start.
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    Confinement confinement;
    confinement.landlockAbi = ConfineFileSystem();
    confinement.seccomp = RefuseProcessesAndSockets();
    return confinement;
}
