/*
 * Runs a piece of work in a forked child and carries the bytes it returns back through a pipe. The
 * parent reads the pipe to its end, then collects the child, and hands the bytes on only if the
 * child exited with status 0. DropPrivileges takes its ids from the two lookups of "nobody".
 */
#include "ChildProcess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

QByteArray RunInChild(const std::function<QByteArray()>& work, bool* ok)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        if (ok)
            *ok = false;
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const QByteArray result = work();
        for (qsizetype done = 0; done < result.size();) {
            const ssize_t written = write(pipeEnds[1], result.constData() + done,
                                          static_cast<size_t>(result.size() - done));
            if (written <= 0)
                break;
            done += written;
        }
        // Leaves without the exit handlers and static destructors inherited from the test process,
        // which are the parent's to run.
        _exit(0);
    }
    // While the parent held this end open, its read below would never come to the end of the pipe.
    close(pipeEnds[1]);
    QByteArray result;
    char buffer[4096];
    // Reading comes before waitpid: a child with more to write than the pipe holds would block,
    // and both would wait for ever.
    for (ssize_t read; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, read);
    close(pipeEnds[0]);
    int status = 0;
    // A failed fork gives -1, which must not reach waitpid, where it means whichever child ends
    // next.
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
                       && WEXITSTATUS(status) == 0;
    if (ok)
        *ok = ended;
    return ended ? result : QByteArray();
}

unsigned NobodyUid()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

unsigned NobodyGid()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

bool DropPrivileges()
{
    if (geteuid() != 0)
        return true;
    // The user id goes last, since without root the process may no longer change its groups.
    return setgroups(0, nullptr) == 0 && setgid(NobodyGid()) == 0 && setuid(NobodyUid()) == 0;
}
