#pragma once
// The one reader of the catalogue: objects, makets, prices and types, with the few queries the
// program needs. Every module asks it instead of reading the catalogue tables itself; what is
// read often is kept per workspace (Workspace::catalogue()).

namespace db
{
class Database;
}

namespace scene
{

class CatalogueReader
{
public:
    explicit CatalogueReader(db::Database &database) : m_db(database) {}

    db::Database &database() const { return m_db; }

private:
    db::Database &m_db;
};

} // namespace scene
