#pragma once
// db::DbError, the one exception of the database layer, apart so that windows can catch what a
// core function throws without reaching the database themselves.

#include <QString>
#include <stdexcept>

namespace db
{

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace db
