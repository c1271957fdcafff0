/*
 * Opens a shared library on first demand by trying each candidate file in turn and keeping the
 * first one that loads. It remembers the outcome, so later load and resolve calls repeat it
 * without trying again. resolve goes through load, so callers need no separate opening step.
 */
#include "lazylibrary.h"

#include <QLibrary>

namespace app
{

LazyLibrary::LazyLibrary(QStringList files) : m_files(std::move(files)) {}

// The library stays loaded to the end of the process: what it made may still be in use.
LazyLibrary::~LazyLibrary() = default;

bool LazyLibrary::load(QString *error)
{
    // Only the first call tries the files. A failure is kept in m_error and given again on every
    // later call, never retried.
    if (!m_tried) {
        m_tried = true;
        QStringList reasons;
        for (const QString &f : m_files) {
            auto lib = std::make_unique<QLibrary>(f);
            if (lib->load()) {
                m_lib = std::move(lib);
                m_loaded = true;
                break;
            }
            reasons << lib->errorString();
        }
        if (!m_loaded)
            m_error = QStringLiteral("библиотека %1 не загружена (%2)")
                          .arg(m_files.value(0), reasons.join(QStringLiteral("; ")));
    }
    if (!m_loaded && error) *error = m_error;
    return m_loaded;
}

QFunctionPointer LazyLibrary::resolve(const char *symbol, QString *error)
{
    if (!load(error)) return nullptr;
    const QFunctionPointer fn = m_lib->resolve(symbol);
    if (!fn && error)
        *error =
            QStringLiteral("в библиотеке %1 нет функции %2").arg(m_lib->fileName(), QLatin1String(symbol));
    return fn;
}

} // namespace app
