/*
 * Gives the base Builders its do-nothing behaviour: each build returns index -1 with a reason, and
 * the makers still to come return a notice instead of an error. BuildersOf hands out one shared
 * instance of this base when a scene has no workspace. A workspace's builders can override the
 * virtual methods; callers test ok() and show the reason.
 */
#include "builders.h"

#include "itemdrawing.h"
#include "scene.h"
#include "workspace.h"

namespace scene
{

namespace
{

const QString kNoMakers = QStringLiteral("Построители объектов не подключены.");

Builders g_none;

} // namespace

BuildResult Builders::loadObject(Scene &, int, int, const Placement &)
{
    return {-1, kNoMakers};
}

BuildResult Builders::openModel(Scene &, int)
{
    return {-1, kNoMakers};
}

void Builders::composeArticle(Scene &, int) {}

BuildResult Builders::makeBoard(Scene &, const PartRect &)
{
    return {-1, kNoMakers};
}

void Builders::reselectHandles(Scene &) {}

BuildResult Builders::makeWorktop(Scene &, int, const QPolygonF &, float)
{
    // The third field marks the reason as a notice, so a caller can tell a feature not yet
    // available from a failure.
    return {-1, NotAvailableYet(QStringLiteral("Столешницы")), true};
}

BuildResult Builders::makeLongLengthItem(Scene &, int, const QPointF &, const QPointF &, float)
{
    return {-1, NotAvailableYet(QStringLiteral("Погонажные изделия")), true};
}

std::unique_ptr<ItemDrawing> Builders::newItemDrawing(Scene &)
{
    return nullptr;
}

Builders &Builders::none()
{
    return g_none;
}

QString NotAvailableYet(const QString &what)
{
    return what + QStringLiteral(" появятся в следующей версии.");
}

Builders &BuildersOf(const Scene &scene)
{
    // A scene without a workspace gets g_none, the same object that none() returns.
    return scene.hasWorkspace() ? scene.workspace().builders() : g_none;
}

} // namespace scene
