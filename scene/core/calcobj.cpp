/*
 * Computes the line sketches of a catalogue object from its records in a scene, writes them side
 * by side into table ObjLine in one transaction, and saves preview bitmaps. CalcObj runs the steps
 * in order: ComputeSketches, five StoreObjLines calls, the NeedReCalc reset, then the preview
 * file. A database or standard exception is shown to the user and turns into an empty result.
 * MakeFacePic draws the whole scene instead of one object and only saves the picture.
 */
#include "calcobj.h"

#include "database.h"
#include "objsketch.h"
#include "progress.h"
#include "scene.h"
#include "utilities.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace scene
{

namespace
{

// Creates the picture's folder first, since QImage::save does not make missing folders; returns
// false when either step fails.
bool saveBitmap(const QImage &img, const QString &path)
{
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath())) return false;
    return img.save(path, "BMP");
}

} // namespace

void StoreObjLines(db::Database &database, int objectNr, int side, const std::vector<LineSeg> &segments)
{
    db::Cursor &c = database.table(QStringLiteral("ObjLine"));
    // The cursor's index is remembered and set back at the end, so the next user of the ObjLine
    // cursor finds it as it was. The index is switched only when it differs, compared without
    // regard to case.
    const QString resting = c.index();
    if (resting.compare(QLatin1String("modelside"), Qt::CaseInsensitive) != 0)
        c.setIndex(QStringLiteral("modelside"));

    // Bookmarks of the rows already stored for this object and side are gathered first, so the
    // later writes go by bookmark and not by cursor position.
    std::vector<qint64> rows;
    c.seek(QStringLiteral("="), objectNr, side);
    if (!c.noMatch()) {
        // The seek lands on the first matching row. The loop stops at the first row of another
        // model or side, which relies on the modelside index keeping the rows of one object and
        // side together.
        while (!c.eof() && c.value(QStringLiteral("Model")).toLongLong() == objectNr &&
               c.value(QStringLiteral("Side")).toLongLong() == side) {
            rows.push_back(c.bookmark());
            c.moveNext();
        }
    }
    auto write = [&](const LineSeg &g) {
        c.setValue(QStringLiteral("StX"), float(g.x1));
        c.setValue(QStringLiteral("StY"), float(g.y1));
        c.setValue(QStringLiteral("enx"), float(g.x2));
        c.setValue(QStringLiteral("eny"), float(g.y2));
        c.update();
    };
    // Rows are reused in order. With 3 old rows and 5 segments, rows 0 to 2 are edited and 2 rows
    // are added. With 5 old rows and 3 segments, 3 rows are edited and rows 3 and 4 are removed.
    size_t i = 0;
    for (; i < segments.size() && i < rows.size(); ++i) {
        c.setBookmark(rows[i]);
        c.edit();
        write(segments[i]);
    }
    for (; i < segments.size(); ++i) {
        c.addNew();
        c.setValue(QStringLiteral("Model"), objectNr);
        c.setValue(QStringLiteral("Side"), side);
        write(segments[i]);
    }
    for (size_t k = segments.size(); k < rows.size(); ++k) {
        c.setBookmark(rows[k]);
        c.remove();
    }
    if (resting.compare(QLatin1String("modelside"), Qt::CaseInsensitive) != 0) c.setIndex(resting);
}

QString CalcObj(Scene &scene, int objectNr, int modelNr, int index, int suite, const QString &basePath)
{
    // A record index out of range, or a deleted record, yields an empty path and shows nothing to
    // the user.
    if (index < 0 || index >= scene.SceneCount() || scene.SceneObjs[size_t(index)].Deleted) return QString();
    const QString name = scene.SceneObjs[size_t(index)].ModelName;
    // The wait window is held in an optional so it can be made inside the try block, after the
    // workspace is reached. It stays open until the function returns, including while an error
    // message is shown.
    std::optional<app::WaitScope> wait;
    LineRenderer r;
    QString picture;
    try {
        Workspace &ws = scene.workspace();
        wait.emplace(ws.reporter(), QStringLiteral("Подготовка ") + name + QStringLiteral("..."));
        const auto segs = ComputeSketches(scene, r, index);
        db::Database &database = ws.database();
        {
            // The five sides and the NeedReCalc reset are committed together; an exception before
            // commit() skips it.
            db::Transaction tr(database);
            // stored in the order the views are made, with the progress after each pair
            StoreObjLines(database, objectNr, SideFront, segs[SideFront]);
            StoreObjLines(database, objectNr, SideBack, segs[SideBack]);
            wait->setProc(0.25);
            StoreObjLines(database, objectNr, SidePlan, segs[SidePlan]);
            wait->setProc(0.5);
            StoreObjLines(database, objectNr, SideLeft, segs[SideLeft]);
            wait->setProc(0.75);
            StoreObjLines(database, objectNr, SideRight, segs[SideRight]);
            database.execute(QStringLiteral("UPDATE object SET NeedReCalc = 0 WHERE Nr = ?"), {objectNr});
            tr.commit();
        }
        wait->setProc(1.0);
        // The preview uses the same renderer that ComputeSketches was given, so it must come after
        // the sketches.
        const QImage img = PreviewFromFront(r, 75);
        // For example, suite 3 and modelNr 17 give basePath + "/pictures/3/17.bmp".
        picture = basePath + QStringLiteral("/pictures/") + QString::number(suite) + QLatin1Char('/') +
                  QString::number(modelNr) + QStringLiteral(".bmp");
        // A failed save is raised as DbError so the same handler reports it as a database error.
        // By that point the sketch rows are already committed.
        if (!saveBitmap(img, picture))
            throw db::DbError(QStringLiteral("Не удалось записать файл ") + picture);
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка CalcObj"));
        return QString();
    } catch (const std::exception &e) {
        app::ShowMsg(QString::fromLocal8Bit(e.what()), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка CalcObj"));
        return QString();
    }
    return picture;
}

QString MakeFacePic(Scene &scene, const QString &fileName, const QString &basePath, int modelNr)
{
    LineRenderer r;
    // The whole scene is collected, not one record, and the faces are sorted before the picture is
    // drawn.
    r.collectScene(scene);
    r.sortFaces();
    const QImage img = PreviewFromFront(r, 100);
    // An empty fileName picks the models folder by number; for example, modelNr 17 gives basePath
    // + "/pictures/models/17.bmp". Otherwise ".bmp" is appended to fileName.
    const QString path = fileName.isEmpty() ? basePath + QStringLiteral("/pictures/models/") +
                                                  QString::number(modelNr) + QStringLiteral(".bmp")
                                            : fileName + QStringLiteral(".bmp");
    if (!saveBitmap(img, path)) {
        app::ShowMsg(QStringLiteral("Не удалось записать файл ") + path, app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка MakeFacePic"));
        return QString();
    }
    return path;
}

} // namespace scene
