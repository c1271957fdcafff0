#pragma once
// A disk that fills up, without mounting anything: while a FileSizeLimit lives, no file of this
// process can grow beyond the given size (RLIMIT_FSIZE); a write past it fails as on a full disk
// (EFBIG instead of ENOSPC), at the same place in the code. The signal the limit raises is ignored
// so that the write returns its error. StartWithFileSizeLimit does the same for a started program.

#include <QProcess>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_saved;
        l.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_ok = false;
};

// Starts program with its files limited to kilobytes KB, through bash: "trap '' XFSZ" leaves the
// signal ignored for the program, "ulimit -f" sets the limit it inherits.
inline void StartWithFileSizeLimit(QProcess &p, const QString &program, const QStringList &args,
                                   qint64 kilobytes)
{
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$@\"").arg(kilobytes),
                        QStringLiteral("limited"), program} +
                args);
}
