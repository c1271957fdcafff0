#pragma once
// TilePictureCache: the decoded pictures of catalogue tiles, kept between openings of the
// catalogue tree and read again only when the file changed on disk or is asked to be reloaded.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

namespace catalogue
{

class TilePictureCache
{
public:
    static TilePictureCache &instance();

    // The picture in the file, or a null image when the file is missing or unreadable.
    QImage picture(const QString &path);
    // Forgets the file's picture so that the next request reads it again.
    void reload(const QString &path);
    void clear();
    // Number of files decoded so far (tests and benchmarks).
    int decodeCount() const { return m_decodes; }

private:
    struct Entry {
        QImage image;
        QDateTime modified;
        qint64 size = -1;
    };
    QHash<QString, Entry> m_entries;
    int m_decodes = 0;
};

} // namespace catalogue
