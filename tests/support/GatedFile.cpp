#include "GatedFile.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

GatedFile::GatedFile(const QString& path)
{
    // The system tells the lease's holder of every waiting opener by SIGIO, which
    // would end the test.
    std::signal(SIGIO, SIG_IGN);
    lease_ = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (lease_ >= 0 && fcntl(lease_, F_SETLEASE, F_WRLCK) != 0) {
        close(lease_);
        lease_ = -1;
    }
}

GatedFile::~GatedFile()
{
    Open();
}

void GatedFile::Open()
{
    if (lease_ < 0 || open_)
        return;
    open_ = true;
    // Every opener waiting goes on now.
    fcntl(lease_, F_SETLEASE, F_UNLCK);
    close(lease_);
}
