// The start screen's data: designers, price lists, the proposal, rates.

#include "database.h"
#include "demodata.h"
#include "preface.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

class PrefaceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_base;

private slots:
    void init()
    {
        app::ResetSettings();
        app::setMessageHandler([](const QString &, short, short, const QString &) -> short { return 6; });
        m_base = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(app::CreateDemoBase(m_base->path(), {}, &error), qPrintable(error));
        app::session().BasePath = m_base->path();
        QVERIFY(app::OpenDataBase());
    }
    void cleanup()
    {
        app::CloseDataBase();
        app::setMessageHandler(nullptr);
    }

    void designersSkipDeletedInNameOrder()
    {
        const auto items = LoadDesigners();
        QStringList names;
        for (const auto &i : items)
            names << i.text;
        QVERIFY(!names.contains(QStringLiteral("Дмитрий Уволенный")));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(db::Tb("trader").index().toLower(), QStringLiteral("nr")); // resting index restored
    }

    void emptyTraderTableRefusesDesignSection()
    {
        db::current()->execute("delete from trader");
        QVERIFY(LoadDesigners().empty());
        QVERIFY(!ApplyDesignChoice(app::session(), nullptr, nullptr, 1));
    }

    void proposedPriceList()
    {
        const auto lists = LoadPriceLists();
        QCOMPARE(int(lists.size()), 3);
        QCOMPARE(IndexOfData(lists, ProposedPriceList()), 1);
        QCOMPARE(IndexOfData(lists, 99), 0); // not listed: the first list
        QCOMPARE(IndexOfData({}, 1), -1);
    }

    void choosingAnotherListStoresIt()
    {
        const auto designers = LoadDesigners();
        const auto lists = LoadPriceLists();
        const short proposed = ProposedPriceList();
        QVERIFY(ApplyDesignChoice(app::session(), &designers[0], &lists[2], proposed));
        QCOMPARE(app::session().PriceList, short(lists[2].data));
        QCOMPARE(app::session().DefaultPriceList, short(lists[2].data));
        QCOMPARE(app::session().DesignerName, designers[0].text);
        QCOMPARE(ProposedPriceList(), short(lists[2].data));
    }

    void typedRates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("rate");
        QTest::newRow("new rate") << "95.25" << 95.25f;
        QTest::newRow("zero keeps") << "0" << 92.5f;
        QTest::newRow("empty keeps") << "" << 92.5f;
        QTest::newRow("negative keeps") << "-3" << 92.5f;
    }
    void typedRates()
    {
        QFETCH(QString, typed);
        QFETCH(float, rate);
        ApplyTypedRate(app::session(), 0, typed);
        QCOMPARE(app::session().CurrRate[0], rate);
    }

    void ratesAreStoredAndCaptioned()
    {
        ApplyTypedRate(app::session(), 0, "90.5");
        StoreRatesIfChanged(app::session());
        app::LoadCurrencyRates(app::session());
        QCOMPARE(app::session().CurrRate[0], 90.5f);
        QCOMPARE(CurrencyCaption(app::session()), QStringLiteral("$:90.5, €:99.8"));
    }

    void exchangeFileNames()
    {
        StoreFileName(0, "/tmp/out.txt");
        StoreFileName(5, "/tmp/in.db");
        QCOMPARE(StoredFileName(0), QStringLiteral("/tmp/out.txt"));
        QCOMPARE(StoredFileName(5), QStringLiteral("/tmp/in.db"));
        QCOMPARE(StoredFileName(2), QString());
    }
};

QTEST_GUILESS_MAIN(PrefaceTest)
#include "preface_test.moc"
