// The catalogue reader of a workspace on the demo base: what it reads of objects, models, types and
// prices, and that what it keeps never outlives a write, whether the write comes through this
// connection or from another copy of the program working on the same base.

#include "cataloguereader.h"
#include "demobasefixture.h"

#include <QtTest>
#include <cmath>

namespace demo = geometry::demo;

class CatalogueReaderTest : public QObject
{
    Q_OBJECT

    DemoBaseFixture m_base;
    std::unique_ptr<db::Database> m_other; // another copy of the program on the same base

    scene::CatalogueReader &reader() { return m_base.workspace().catalogue(); }
    void write(bool fromOtherCopy, const QString &sql)
    {
        if (fromOtherCopy)
            m_other->execute(sql);
        else
            m_base.exec(sql);
    }

    static constexpr int Base600 = demo::object(demo::SuiteProvence, demo::Base600);

private slots:
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        m_other = db::Database::open(m_base.session().DatabasePath());
    }
    void cleanup()
    {
        m_other.reset();
        m_base.close();
    }

    void readsObjectsModelsAndTypes()
    {
        const std::optional<scene::CatalogueObject> o = reader().object(Base600);
        QVERIFY(o);
        QCOMPARE(o->nr, Base600);
        QCOMPARE(o->name, QStringLiteral("Шкаф нижний 600, две двери"));
        QCOMPARE(o->type, 1);
        QVERIFY(o->hasModel);
        QCOMPARE(o->model, int(demo::ModelBase600));

        const std::optional<scene::CatalogueModel> m = reader().model(demo::ModelBase600);
        QVERIFY(m);
        QCOMPARE(m->name, QStringLiteral("Н600 две двери"));
        QCOMPARE(m->type, 1);
        QCOMPARE(m->width, 600.0);

        const std::optional<scene::CatalogueType> t = reader().type(1);
        QVERIFY(t);
        QCOMPARE(t->kind, 1);

        QVERIFY(!reader().object(99999));
        QVERIFY(!reader().model(99999));
        QVERIFY(!reader().type(99999));
        QCOMPARE(reader().price(1, 99999), scene::CataloguePrice{});
        QCOMPARE(reader().price(42, Base600), scene::CataloguePrice{});

        // An object whose model is not set reads as one without a model, not as model 0.
        m_base.exec("update object set Model=null where Nr=?", {Base600});
        QVERIFY(!reader().object(Base600)->hasModel);
    }

    // A value read once and then changed: the next read gives the new value.
    void keptValuesFollowWrites_data()
    {
        QTest::addColumn<bool>("fromOtherCopy");
        QTest::addColumn<int>("priceList");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("found");
        QTest::addColumn<float>("price");
        QTest::addColumn<int>("currency");
        const QString update = QStringLiteral("update price set Price=200, CurrencyType=2 where pricegroup=1 "
                                              "and object=%1")
                                   .arg(Base600);
        const QString insert =
            QStringLiteral(
                "insert into price (pricegroup, object, Price, CurrencyType) values (42, %1, 55, 1)")
                .arg(Base600);
        const QString remove =
            QStringLiteral("delete from price where pricegroup=1 and object=%1").arg(Base600);
        for (bool other : {false, true}) {
            const char *who = other ? "other copy: " : "this copy: ";
            QTest::newRow(qPrintable(QString(who) + "changed price"))
                << other << 1 << update << true << 200.0f << 2;
            QTest::newRow(qPrintable(QString(who) + "new price"))
                << other << 42 << insert << true << 55.0f << 1;
            QTest::newRow(qPrintable(QString(who) + "removed price"))
                << other << 1 << remove << false << 0.0f << 0;
        }
    }
    void keptValuesFollowWrites()
    {
        QFETCH(bool, fromOtherCopy);
        QFETCH(int, priceList);
        QFETCH(QString, sql);
        QFETCH(bool, found);
        QFETCH(float, price);
        QFETCH(int, currency);
        const scene::CataloguePrice before = reader().price(priceList, Base600);
        QCOMPARE(reader().price(priceList, Base600), before); // a second read is the same
        QCOMPARE(before.found, priceList == 1);
        if (before.found) QCOMPARE(before.price, float(std::round(150 * 1.25)));
        write(fromOtherCopy, sql);
        const scene::CataloguePrice after = reader().price(priceList, Base600);
        QCOMPARE(after.found, found);
        QCOMPARE(after.price, price);
        QCOMPARE(after.currencyType, currency);
    }

    void objectsFollowWrites_data()
    {
        QTest::addColumn<bool>("fromOtherCopy");
        QTest::newRow("this copy") << false;
        QTest::newRow("other copy") << true;
    }
    void objectsFollowWrites()
    {
        QFETCH(bool, fromOtherCopy);
        // An object missing at first and added later is found, and a renamed one shows its new name.
        QVERIFY(!reader().object(99999));
        QCOMPARE(reader().model(demo::ModelBase600)->name, QStringLiteral("Н600 две двери"));
        write(fromOtherCopy,
              QStringLiteral("insert into object (Nr, Art, Name, Type, Grp, Model, Deleted) values "
                             "(99999, 'X', 'Новый', 1, 11, %1, 0)")
                  .arg(int(demo::ModelBase600)));
        write(fromOtherCopy,
              QStringLiteral("update objmodel set Name='Другой' where Nr=%1").arg(int(demo::ModelBase600)));
        const std::optional<scene::CatalogueObject> added = reader().object(99999);
        QVERIFY(added);
        QCOMPARE(added->name, QStringLiteral("Новый"));
        QCOMPARE(reader().model(demo::ModelBase600)->name, QStringLiteral("Другой"));
    }

    // Two workspaces on two bases read each their own catalogue.
    void eachWorkspaceReadsItsOwnBase()
    {
        DemoBaseFixture second;
        QString err;
        QVERIFY2(second.open(&err), qPrintable(err));
        second.exec("update price set Price=999 where pricegroup=1 and object=?", {Base600});
        QCOMPARE(second.workspace().catalogue().price(1, Base600).price, 999.0f);
        QCOMPARE(reader().price(1, Base600).price, float(std::round(150 * 1.25)));
        second.close();
    }
};

QTEST_MAIN(CatalogueReaderTest)
#include "cataloguereader_test.moc"
