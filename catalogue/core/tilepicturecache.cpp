/*
 * Keeps one shared map from file path to decoded image, stored with the file's modification time
 * and size. picture decodes only when no entry matches both, and a missing file loses its entry.
 */
#include "tilepicturecache.h"

#include <QFileInfo>

namespace catalogue
{

TilePictureCache &TilePictureCache::instance()
{
    // Created on the first call and shared by every later one.
    static TilePictureCache cache;
    return cache;
}

QImage TilePictureCache::picture(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        m_entries.remove(path);
        return {};
    }
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->modified == fi.lastModified() && it->size == fi.size()) return it->image;
    Entry e;
    e.image = QImage(path);
    e.modified = fi.lastModified();
    e.size = fi.size();
    ++m_decodes;
    m_entries.insert(path, e);
    return e.image;
}

void TilePictureCache::reload(const QString &path)
{
    m_entries.remove(path);
}

void TilePictureCache::clear()
{
    m_entries.clear();
}

} // namespace catalogue
