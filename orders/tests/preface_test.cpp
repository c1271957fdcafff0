// The start screen's data: designers, price lists, the proposal, rates.

#include "database.h"
#include "demodata.h"
#include "preface.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

// Exercises the start screen's helpers against a fresh test database that is built in a temporary
// folder for each test. Each slot loads designers, price lists or rates through the free
// functions, changes the session held by the test base, and checks what is read back. init
// silences message boxes and creates the base. cleanup closes the base and removes the handler, so
// every test starts from the same demo data.
class PrefaceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the database and the session that the functions under test read and change; it is
    // rebuilt in init for each test.
    testbase::TestBase m_base;

private slots:
    void init()
    {
        // Every message is answered at once with the same value, so no dialog waits for a user
        // during a test.
        app::setMessageHandler([](const QString &, short, short, const QString &) -> short { return 6; });
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        // Fails the test with create's own error text when the base cannot be made in the
        // temporary folder.
        QVERIFY2(m_base.create(m_dir->path(), &error, true), qPrintable(error));
    }
    void cleanup()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void designersSkipDeletedInNameOrder()
    {
        const auto items = LoadDesigners(m_base.database());
        QStringList names;
        for (const auto &i : items)
            names << i.text;
        // The list must leave out this demo designer, and it must already be sorted, which is
        // checked by comparing it with a sorted copy.
        QVERIFY(!names.contains(QStringLiteral("Дмитрий Уволенный")));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(m_base.database().table("trader").index().toLower(),
                 QStringLiteral("nr")); // resting index restored
    }

    void emptyTraderTableRefusesDesignSection()
    {
        // With no traders at all, the design choice is refused, here with null designer and list
        // pointers and list 1.
        m_base.database().execute("delete from trader");
        QVERIFY(LoadDesigners(m_base.database()).empty());
        QVERIFY(!ApplyDesignChoice(m_base.database(), m_base.session, nullptr, nullptr, 1));
    }

    void proposedPriceList()
    {
        const auto lists = LoadPriceLists(m_base.database());
        QCOMPARE(int(lists.size()), 3);
        // The proposed list is the second of the three loaded lists.
        QCOMPARE(IndexOfData(lists, ProposedPriceList(m_base.database())), 1);
        QCOMPARE(IndexOfData(lists, 99), 0); // not listed: the first list
        // An empty list has no first entry, so the result is -1 rather than the fallback 0.
        QCOMPARE(IndexOfData({}, 1), -1);
    }

    void choosingAnotherListStoresIt()
    {
        const auto designers = LoadDesigners(m_base.database());
        const auto lists = LoadPriceLists(m_base.database());
        const short proposed = ProposedPriceList(m_base.database());
        // Choosing the third list, not the proposed one, must set both session list fields and the
        // designer's name, and store the list so that the next ProposedPriceList returns it.
        QVERIFY(ApplyDesignChoice(m_base.database(), m_base.session, &designers[0], &lists[2], proposed));
        QCOMPARE(m_base.session.PriceList, short(lists[2].data));
        QCOMPARE(m_base.session.DefaultPriceList, short(lists[2].data));
        QCOMPARE(m_base.session.DesignerName, designers[0].text);
        QCOMPARE(ProposedPriceList(m_base.database()), short(lists[2].data));
    }

    // Each row types a text for rate 0; 92.5 is the session's starting rate, and it is kept when
    // the text is zero, empty or negative.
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
        ApplyTypedRate(m_base.session, 0, typed);
        QCOMPARE(m_base.session.CurrRate[0], rate);
    }

    void ratesAreStoredAndCaptioned()
    {
        // 90.5 replaces the starting rate; storing and then loading back proves it reached the
        // database, while the second rate stays 99.8 in the caption.
        ApplyTypedRate(m_base.session, 0, "90.5");
        StoreRatesIfChanged(m_base.database(), m_base.session);
        app::LoadCurrencyRates(m_base.database(), m_base.session);
        QCOMPARE(m_base.session.CurrRate[0], 90.5f);
        QCOMPARE(CurrencyCaption(m_base.session), QStringLiteral("$:90.5, €:99.8"));
    }

    void exchangeFileNames()
    {
        // Slots 0 and 5 are stored; slot 2 was never stored and reads back as a null string.
        StoreFileName(m_base.database(), 0, "/tmp/out.txt");
        StoreFileName(m_base.database(), 5, "/tmp/in.db");
        QCOMPARE(StoredFileName(m_base.database(), 0), QStringLiteral("/tmp/out.txt"));
        QCOMPARE(StoredFileName(m_base.database(), 5), QStringLiteral("/tmp/in.db"));
        QCOMPARE(StoredFileName(m_base.database(), 2), QString());
    }
};

QTEST_GUILESS_MAIN(PrefaceTest)
#include "preface_test.moc"
