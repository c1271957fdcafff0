// Long-length items in a stored order: every item type with its companions, cut lengths and end
// plugs comes back the same from the order tables (the same records, the same priced lines); an
// order stored without cut lengths gets them computed again; rows that cannot be rebuilt are kept.

#include "codes.h"
#include "database.h"
#include "llitem.h"
#include "longlength.h"
#include "orderlines.h"
#include "scene.h"
#include "scenepicture.h"
#include "scenestore.h"
#include "utilities.h"
#include "viewpicture.h"
#include "viewtransform.h"

#include "../../geometry/tests/support/llcatalogue.h"
#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orders;
using namespace geomtest::llcat;
using scene::SceneObj;

namespace
{

// The priced lines of a scene without the record indexes behind them.
std::vector<OrderLine> linesOf(const scene::Scene &s)
{
    OrderLines lines;
    ReFillData(s, lines);
    std::vector<OrderLine> all;
    for (const SectionLines &sec : lines.Sections)
        for (OrderLine l : sec.Lines) {
            l.ObjIdx.clear();
            l.ObjQty.clear();
            all.push_back(l);
        }
    return all;
}

QString describe(const std::vector<OrderLine> &lines)
{
    QStringList out;
    for (const OrderLine &l : lines) {
        QStringList len;
        for (int v : l.Lengths)
            len << QString::number(v);
        out << QStringLiteral("%1 %2 x%3 @%4 [%5]")
                   .arg(l.Art, l.Name)
                   .arg(l.Qty)
                   .arg(l.Price)
                   .arg(len.join('+'));
    }
    return out.join('\n');
}

} // namespace

class LlStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    testbase::TestBase m_base;
    std::unique_ptr<scene::Scene> m_scene;

    // A kitchen of every long-length item type.
    void drawAll(scene::Scene &s)
    {
        geometry::LongLengthMaker m(s);
        const std::vector<QPointF> u{{100, 200}, {2100, 200}, {2100, 1400}, {600, 1400}};
        auto moved = [&](double dz) {
            std::vector<QPointF> v = u;
            for (QPointF &p : v)
                p.ry() += dz;
            return v;
        };
        // The plinth turns inwards once: both pieces there are ordered 10 mm longer.
        QVERIFY(geomtest::drawChain(m, Plinth, 20, {{100, 200}, {2100, 200}, {2100, -1000}}).size() == 2);
        QVERIFY(geomtest::drawChain(m, Socle, 60, moved(100)).size() == 3);
        QVERIFY(geomtest::drawChain(m, DeskPlinth, 35, moved(200)).size() == 3);
        QVERIFY(geomtest::drawChain(m, Railing, 45, {{0, 3000}, {4000, 3000}, {4000, 4200}}).size() == 2);
        QVERIFY(geomtest::drawChain(m, Base, 50, moved(5000)).size() == 3);
        QVERIFY(geomtest::drawChain(m, Edging, 55, moved(6000)).size() == 3);
        QVERIFY(geomtest::drawChain(m, Fence, 80, moved(7000)).size() == 3);
        // The designer's own cut lengths of the first plinth piece.
        s.SceneObjs[0].PieceLen = {1500, 510};
        s.SceneObjs[0].PieceCount = 2;
        m.SetLlColor(0, 0x123456, Colour);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_base.create(m_dir.path(), &error), qPrintable(error));
        m_base.session.PriceList = 1;
        m_base.session.CurrentSuite = -1;
        geomtest::addLlCatalogue(m_base.database());
        m_base.database().execute(
            QStringLiteral("insert into orders (Nr, Num, Name) values (41, 41, 'Длинномеры')"));
        app::setMessageHandler([](const QString &text, short, short, const QString &) -> short {
            qWarning("message box: %s", qPrintable(text));
            return 1;
        });
    }

    void everyTypeComesBack()
    {
        scene::Scene s(m_base.workspace());
        drawAll(s);
        if (QTest::currentTestFailed()) return;
        const std::vector<int> order = geometry::LlStoreOrder(s);
        QCOMPARE(int(order.size()), s.SceneCount());
        const SaveSceneResult stored = SaveScene(s, 41);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QVERIFY2(stored.left.isEmpty(), qPrintable(stored.left.join('\n')));
        // Every record and the end plugs of the railing and the worktop plinth.
        QCOMPARE(int(geometry::LlPlugRows(s).size()), 2);
        QCOMPARE(stored.objectRows, s.SceneCount() + 2);

        scene::Scene back(m_base.workspace());
        const LoadSceneResult loaded = LoadScene(back, 41);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        QVERIFY2(loaded.messages.isEmpty(), qPrintable(loaded.messages.join('\n')));
        QCOMPARE(loaded.rowsSkipped, 0);
        QCOMPARE(back.SceneCount(), s.SceneCount());
        for (int i = 0; i < back.SceneCount(); ++i) {
            const SceneObj &a = s.SceneObjs[size_t(order[size_t(i)])], &b = back.SceneObjs[size_t(i)];
            const QByteArray at = QByteArray::number(i) + " kind " + QByteArray::number(a.Kind);
            QVERIFY2(b.Kind == a.Kind, at);
            QVERIFY2(b.Source == a.Source, at);
            QVERIFY2(b.Object == a.Object, at);
            QVERIFY2(b.X == a.X && b.Y == a.Y && b.Z == a.Z, at);
            QVERIFY2(b.turnDegrees() % 360 == a.turnDegrees() % 360, at);
            QVERIFY2(b.Depth == a.Depth && b.Width == a.Width && b.Height == a.Height, at);
            QVERIFY2(b.PieceLen == a.PieceLen && b.PieceCount == a.PieceCount, at);
            QVERIFY2(b.Price == a.Price && b.CurrencyType == a.CurrencyType, at);
            QVERIFY2(b.Art == a.Art, at + " " + b.Art.toUtf8() + " " + a.Art.toUtf8());
            QVERIFY2(b.LlGroup == a.LlGroup, at);
            QVERIFY2(b.Color == a.Color && b.ColorNr == a.ColorNr, at);
            QVERIFY2(b.Unit == a.Unit && b.LlParam == a.LlParam, at);
            QVERIFY2(b.FaceCount == a.FaceCount, at);
            QVERIFY2((b.Parent < 0) == (a.Parent < 0), at);
            if (a.Parent >= 0) QVERIFY2(order[size_t(b.Parent)] == a.Parent, at);
        }
        QCOMPARE(back.LlItems, s.LlItems);
        QCOMPARE(back.LlGroupCount, s.LlGroupCount);
        const std::vector<OrderLine> before = linesOf(s), after = linesOf(back);
        QVERIFY2(after == before, qPrintable(describe(before) + "\n----\n" + describe(after)));

        // Stored again, the rows are the same.
        auto rows = [&] {
            QStringList r;
            for (const char *t : {"OrderObj", "OrderLlPiece"}) {
                auto rs = m_base.database().query(
                    QStringLiteral("select * from %1 where OrderNr = 41 order by rowid")
                        .arg(QLatin1String(t)));
                for (; !rs->eof(); rs->moveNext()) {
                    QStringList f;
                    for (int c = 0; c < rs->fieldNames().size(); ++c)
                        f << rs->value(c).toString();
                    r << f.join('|');
                }
            }
            return r;
        };
        const QStringList first = rows();
        QVERIFY(SaveScene(back, 41).ok);
        QCOMPARE(rows(), first);

        // Without its stored cut lengths the order gets them computed from the pieces again.
        m_base.database().execute(QStringLiteral("delete from OrderLlPiece where OrderNr = 41"));
        scene::Scene recut(m_base.workspace());
        QVERIFY(LoadScene(recut, 41).ok);
        for (int i = 0; i < recut.SceneCount(); ++i) {
            const SceneObj &a = s.SceneObjs[size_t(order[size_t(i)])], &b = recut.SceneObjs[size_t(i)];
            if (a.Kind != a.Source || a.Kind % 5 != 0) continue;
            if (order[size_t(i)] == 0) {
                QCOMPARE(b.PieceLen, std::vector<int>{b.Depth + 10}); // the designer's edit is gone
                continue;
            }
            QVERIFY2(b.PieceLen == a.PieceLen, QByteArray::number(a.Kind));
        }
    }

    // The items are drawn in the plan, the elevations and the 3D picture (set ZOLVIK_LL_PICTURES to a
    // folder to look at them).
    void itemsAreDrawn()
    {
        scene::Scene s(m_base.workspace());
        drawAll(s);
        if (QTest::currentTestFailed()) return;
        const QString out = qEnvironmentVariable("ZOLVIK_LL_PICTURES");
        auto inked = [](const QImage &img) {
            int n = 0;
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 2)
                    if (qGray(img.pixel(x, y)) < 128) ++n;
            return n;
        };
        const std::pair<const char *, scene::ViewDimension> views[] = {
            {"plan", scene::ViewPlan}, {"front", scene::ViewFront}, {"side", scene::ViewLeft}};
        for (const auto &[name, dir] : views) {
            const QImage img = scene::ViewPicture::render(s, scene::ViewTransform(dir));
            QVERIFY2(inked(img) > 500, name);
            if (!out.isEmpty()) img.save(out + QStringLiteral("/ll-%1.png").arg(QLatin1String(name)));
        }
        scene::ScenePicture picture(s);
        const QImage img = picture.render(30, 25);
        QVERIFY(!img.isNull());
        QVERIFY(inked(img) > 500);
        if (!out.isEmpty()) img.save(out + QStringLiteral("/ll-3d.png"));
    }

    // A row whose object or model is missing is kept as it was read and said once.
    void brokenRowsAreKept()
    {
        scene::Scene s(m_base.workspace());
        geometry::LongLengthMaker m(s);
        QVERIFY(geomtest::drawChain(m, Railing, 45, {{0, 0}, {1000, 0}}).size() == 1);
        QVERIFY(SaveScene(s, 41).ok);
        m_base.database().execute(
            QStringLiteral("update OrderObj set object = 888888 where OrderNr = 41 and Type = 45"));
        scene::Scene back(m_base.workspace());
        const LoadSceneResult r = LoadScene(back, 41);
        QVERIFY(r.ok);
        QVERIFY2(
            r.messages.join('\n').contains(QStringLiteral("Загрузка длинномера: объект # 888888 не найден")),
            qPrintable(r.messages.join('\n')));
        // The piece, its holders and joints (no piece to hang on) and the plugs (no record of the group)
        // stay in the order.
        QCOMPARE(back.SceneCount(), 0);
        QCOMPARE(int(r.kept.size()), s.SceneCount() + 1);
        QVERIFY(SaveScene(back, 41, {}, {}, r.kept).ok);
        QCOMPARE(m_base.database()
                     .scalar(QStringLiteral("select count(*) from OrderObj where OrderNr = 41"))
                     .toInt(),
                 s.SceneCount() + 1);
    }
};

QTEST_GUILESS_MAIN(LlStoreTest)
#include "llstore_test.moc"
