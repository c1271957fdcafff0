// Speed of the database layer: price seeks in a large price table, cursor moves, and opening
// the database with every start-up cursor.

#include "database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// 20 groups of 10,000 objects make the 200,000 price rows; the seek benchmarks draw their keys
// from these same ranges.
constexpr int kGroups = 20;
constexpr int kObjects = 10000; // kGroups * kObjects = 200,000 price rows

// One temporary directory for the whole run holds both databases; being static, it is removed only
// at exit.
QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// The large database, built once and kept open for all price benchmarks.
db::Database &bigDatabase()
{
    // Built on first use: the lambda runs once, so the insert time falls outside every timing.
    static std::unique_ptr<db::Database> d = [] {
        const QString path = dir().filePath("big.db");
        auto created = db::Database::create(path);
        // All 200,000 inserts share one transaction.
        db::Transaction t(*created);
        std::mt19937 rng(7);
        std::vector<int> objects(kObjects);
        for (int i = 0; i < kObjects; ++i)
            objects[i] = i + 1;
        for (int g = 1; g <= kGroups; ++g) {
            std::shuffle(objects.begin(), objects.end(), rng); // written out of key order
            for (int o : objects)
                created->execute(
                    "insert into price (pricegroup, object, Price, CurrencyType) values (?,?,?,2)",
                    {g, o, o * 0.5});
        }
        t.commit();
        // The creating handle is closed and the file reopened, so the benchmarks read it as a
        // freshly opened database.
        created.reset();
        return db::Database::open(path);
    }();
    return *d;
}

QString smallDatabase()
{
    // Built once, like the large one: 50 objects in groups 0 to 4 with one price each in group 1,
    // 10 per Nr; only the path is kept and each benchmark opens the file itself.
    static const QString path = [] {
        const QString p = dir().filePath("small.db");
        auto d = db::Database::create(p);
        for (int i = 1; i <= 50; ++i) {
            d->execute("insert into object (Nr, Grp, Name, Art) values (?, ?, ?, ?)",
                       {i, i % 5, QString("Шкаф %1").arg(i), QString("A%1").arg(i)});
            d->execute("insert into price (pricegroup, object, Price) values (1, ?, ?)", {i, i * 10});
        }
        return p;
    }();
    return path;
}

void BM_PriceSeekEqual(benchmark::State &state)
{
    db::Cursor &price = bigDatabase().table("price");
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> group(1, kGroups), object(1, kObjects);
    double sum = 0;
    for (auto _ : state) {
        // Both parts of the key stay within the written ranges, so the seeks aim at existing rows;
        // the price goes into sum so the read is not dropped.
        price.seek("=", group(rng), object(rng));
        if (!price.noMatch()) sum += price.value("Price").toDouble();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PriceSeekEqual);

void BM_PriceSeekNoMatch(benchmark::State &state)
{
    db::Cursor &price = bigDatabase().table("price");
    int misses = 0;
    for (auto _ : state) {
        // Object 10,005 is above every object written, so each seek is a miss.
        price.seek("=", 3, kObjects + 5);
        misses += price.noMatch();
    }
    benchmark::DoNotOptimize(misses);
}
BENCHMARK(BM_PriceSeekNoMatch);

void BM_PriceSeekGreaterOrEqual(benchmark::State &state)
{
    db::Cursor &price = bigDatabase().table("price");
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> group(1, kGroups), object(1, kObjects);
    for (auto _ : state)
        price.seek(">=", group(rng), object(rng));
}
BENCHMARK(BM_PriceSeekGreaterOrEqual);

void BM_PriceMoveNext(benchmark::State &state)
{
    db::Cursor &price = bigDatabase().table("price");
    price.moveFirst();
    double sum = 0;
    for (auto _ : state) {
        price.moveNext();
        // At the end the cursor goes back to the first row, so the benchmark can run for any
        // number of iterations.
        if (price.eof()) price.moveFirst();
        sum += price.value("Price").toDouble();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PriceMoveNext);

void BM_PriceFieldRead(benchmark::State &state)
{
    db::Cursor &price = bigDatabase().table("price");
    // A fixed row: the loop measures only the field lookup, with no cursor move.
    price.seek("=", 1, 1);
    double sum = 0;
    for (auto _ : state)
        sum += price.value("Price").toDouble();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PriceFieldRead);

void BM_OpenWithStartupCursors(benchmark::State &state)
{
    const QString path = smallDatabase();
    for (auto _ : state) {
        // Each iteration opens the file and its cursors, and closes the database again when d
        // leaves scope.
        auto d = db::Database::open(path);
        d->openStartupCursors();
        benchmark::DoNotOptimize(d->table("object").recordCount());
    }
    state.SetLabel("open, validate, 44 cursors, close");
}
BENCHMARK(BM_OpenWithStartupCursors)->Unit(benchmark::kMillisecond);

void BM_OpenLargeDatabase(benchmark::State &state)
{
    // The same file as the price benchmarks, opened anew next to the handle bigDatabase keeps
    // open.
    const QString path = bigDatabase().path();
    for (auto _ : state) {
        auto d = db::Database::open(path);
        d->openStartupCursors();
    }
    state.SetLabel("200,000 price rows: header and schema only, independent of the file size");
}
BENCHMARK(BM_OpenLargeDatabase)->Unit(benchmark::kMillisecond);

void BM_VerifyLargeDatabase(benchmark::State &state)
{
    const QString path = bigDatabase().path();
    for (auto _ : state)
        db::Database::verify(path);
    state.SetLabel("200,000 price rows: the full check of --check and compaction reads the whole file");
}
BENCHMARK(BM_VerifyLargeDatabase)->Unit(benchmark::kMillisecond);

void BM_AddNewInTransaction(benchmark::State &state)
{
    db::Database &d = bigDatabase();
    db::Cursor &item = d.table("OrderItem");
    // All rows added in the loop belong to this one transaction, which the code does not commit.
    db::Transaction t(d);
    int n = 0;
    for (auto _ : state) {
        item.addNew();
        item.setValue("OrderNr", 1);
        item.setValue("Art", "A1");
        // Amnt counts up, so each new row differs from the one before.
        item.setValue("Amnt", ++n);
        item.update();
    }
    // The benchmark must not grow the file between runs.
}
BENCHMARK(BM_AddNewInTransaction);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before any benchmark runs and lives until they end.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
