#pragma once
// Files written whole or not at all. The data goes into a temporary file beside the target; only
// when every byte has reached the disk (the write buffer flushed, the file synced, every write
// checked) is the temporary file renamed to the target's name. A failed write (a full disk, a
// file-size limit, a vanished folder) leaves an existing file of that name as it was and is
// reported with its reason, never as success.
//
// QSaveFile alone is not enough for this: its commit() flushes the last buffered bytes while it
// closes the file and does not look at the result, so a write that fails there still commits.

#include <QSaveFile>
#include <QString>
#include <initializer_list>
#include <memory>

namespace app
{

class WholeFile
{
public:
    explicit WholeFile(const QString &path);
    ~WholeFile(); // without commit() the temporary file is removed
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    const QString &path() const { return m_path; }
    // Opens the temporary file; false with the reason (the folder is missing or not writable).
    bool open(QString *error = nullptr);
    // The device to write into (for writers that take a QIODevice and do not look at what a write
    // returns): a write that stores less than it was given makes finish() fail.
    QIODevice &device();
    // Writes all of data; false (and the file is given up) when not all of it was written.
    bool write(const QByteArray &data, QString *error = nullptr);
    // Puts the written data on the disk and checks every write; after a true answer commit() has
    // only the rename left to do.
    bool finish(QString *error = nullptr);
    // finish() when not done yet, then the rename; false with the reason, the target untouched.
    bool commit(QString *error = nullptr);
    // Gives the file up: the target stays as it was.
    void cancel();

private:
    bool fail(const QString &why, QString *error);

    class Checked;
    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<Checked> m_checked;
    bool m_finished = false;
    bool m_failed = false;
};

// Finishes every file first and renames them only when all of them were written, so that a
// document and its companion (a workbook and its PDF) replace the previous pair together or not
// at all. False with the first reason; no target is touched then.
bool CommitTogether(std::initializer_list<WholeFile *> files, QString *error = nullptr);

// Writes data into path whole or not at all.
bool WriteWholeFile(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace app
