#pragma once
// A shared library that only some commands need (the workbook writer, the .x model reader), opened
// when one of them first runs rather than at start-up: the start screen does not carry it, nor the
// libraries it brings along. Its functions are looked up by name once it is open.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QLibrary;

namespace app
{

class LazyLibrary
{
public:
    // files: the names to try in turn (the versioned name the loader knows, then a full path).
    explicit LazyLibrary(QStringList files);
    ~LazyLibrary();
    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    // Opens the library the first time; later calls give the first call's answer. error: why not.
    bool load(QString *error = nullptr);
    // A function of the open library, or null (said in error) when it lacks it.
    QFunctionPointer resolve(const char *symbol, QString *error = nullptr);
    template <class F> bool resolve(F &fn, const char *symbol, QString *error)
    {
        fn = reinterpret_cast<F>(resolve(symbol, error));
        return fn != nullptr;
    }

private:
    QStringList m_files;
    std::unique_ptr<QLibrary> m_lib;
    bool m_tried = false, m_loaded = false;
    QString m_error;
};

} // namespace app
