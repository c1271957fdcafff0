// The accounting export: the file byte for byte, its pieces (articles, numbers, sums, the code
// page), and what a failure leaves behind.

#include "database.h"
#include "demodata.h"
#include "export1c.h"
#include "filesizelimit.h"
#include "preface.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "../../orders/tests/support/testbase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "exportorders.h"

using namespace exchange;

namespace
{

// Checks the accounting export against the three orders AddExportOrders puts into a fresh base:
// the whole file byte for byte, then its pieces one at a time (article padding, the text of
// numbers and line sums, and the Windows-1251 conversion with its count of replaced characters),
// and the failures that must leave no file behind. Each test starts in init, which makes a new
// temporary folder and base and answers every message at once. Each ends in cleanup, which closes
// the base and drops the handler. readAll gives an empty array for a file it cannot open, so a
// missing file simply fails the comparison. The last tests cover unrequired unknown orders, the
// start screen's RunExport1C with its messages and stored file name, and the order choice list.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file the two orders of the fixture give (Windows-1251, CR LF); each line as it reads.
const char kExpected[] =
    // 3~ 05.03.2026~ 1001~ Иванов Пётр~ ул. "Ленина", 5~ +7 900 123-45-67
    "3~ 05.03.2026~ 1001~ \xC8\xE2\xE0\xED\xEE\xE2 \xCF\xB8\xF2\xF0~ \xF3\xEB. \"\xCB\xE5\xED\xE8\xED\xE0\", "
    "5~ "
    "+7 900 123-45-67\r\n"
    // {
    "{\r\n"
    // 12.34.56.78~ L~  ~ шт~ 2~ 200~ $~ 600~ 720~ 560~ 4~ Фасад "Модерн" белый
    "12.34.56.78~ L~  ~ \xF8\xF2~ 2~ 200~ $~ 600~ 720~ 560~ 4~ \xD4\xE0\xF1\xE0\xE4 "
    "\"\xCC\xEE\xE4\xE5\xF0\xED\" "
    "\xE1\xE5\xEB\xFB\xE9\r\n"
    // *.SET~1.*.*.*.*.*~ R~ S~ м~ 2~ 210~ €~ 0.5~ 0~ 0~ 0~ Набор ? Latin
    "*.SET~1.*.*.*.*.*~ R~ S~ \xEC~ 2~ 210~ \x88~ 0.5~ 0~ 0~ 0~ \xCD\xE0\xE1\xEE\xF0 ? Latin\r\n"
    // *.*.*.*.*.*.*~  ~  ~ шт~ 1.5~ 1555.3~ р~ 1200.25~ 38~ 600~ 0~ Доставка / Delivery
    // (1.5 x 1000 + 10 with 3 %: the addition covers the extra amount too)
    "*.*.*.*.*.*.*~  ~  ~ \xF8\xF2~ 1.5~ 1555.3~ \xF0~ 1200.25~ 38~ 600~ 0~ \xC4\xEE\xF1\xF2\xE0\xE2\xEA\xE0 "
    "/ "
    "Delivery\r\n"
    // }
    "}\r\n"
    // 3~ 30.12.1899~ 1002~ ООО "Ромашка"~ ~ (a Null date, no address, no phone)
    "3~ 30.12.1899~ 1002~ \xCE\xCE\xCE \"\xD0\xEE\xEC\xE0\xF8\xEA\xE0\"~ ~ \r\n"
    // {
    "{\r\n"
    // *.A.B.*.*.*.*~  ~  ~ шт~ 3~ 0.3~ $~ 0~ 0~ 0~ 0~ (every field but the article and price Null)
    "*.A.B.*.*.*.*~  ~  ~ \xF8\xF2~ 3~ 0.3~ $~ 0~ 0~ 0~ 0~ \r\n"
    // }
    "}\r\n";

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it; replacing
// m_dir in init destroys the previous QTemporaryDir, which removes its folder, so no test sees
// another's files.
class Export1CTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    testbase::TestBase m_base;

    db::Database &database() { return m_base.database(); }

private slots:
    void init()
    {
        // Every message box the code under test would raise is answered at once with 6, so no
        // modal dialog halts the run; runReportsAndStoresTheName installs its own recording
        // handler on top of this one.
        app::setMessageHandler([](const QString &, short, short, const QString &) -> short { return 6; });
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        // A base that cannot be made stops the test here and prints the reason left in error.
        QVERIFY2(m_base.create(m_dir->path(), &error, true), qPrintable(error));
        // Every expectation below rests on this data: 501 with three lines, 502 with one, 503 with
        // none.
        AddExportOrders(database());
    }
    void cleanup()
    {
        m_base.close();
        // Cleared so that a handler capturing a finished test's locals, as
        // runReportsAndStoresTheName's does, is never called afterwards.
        app::setMessageHandler(nullptr);
    }

    void fileIsWrittenByteForByte()
    {
        const QString out = m_dir->filePath("1c.txt");
        // The old file is longer than the new export, so any bytes left over from it would make
        // the exact comparison below fail.
        QFile old(out); // an earlier export of that name is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(
            "an earlier export that was longer than the new one ....................................."
            "..............................................................................................."
            ".............................................................................................."
            ".");
        old.close();
        // 503 has no lines, 501 is asked for twice: written once, in the order asked.
        const Export1CResult r = Export1C(database(), {501, 503, 502, 501}, out);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QByteArray expected(kExpected);
        const QByteArray got = readAll(out);
        // On a mismatch the lines are first compared one by one in hex, so the report names the
        // first differing line and its bytes; value(i) gives an empty array past the end of the
        // shorter list.
        if (got != expected) {
            const QList<QByteArray> g = got.split('\n'), e = expected.split('\n');
            for (qsizetype i = 0; i < std::max(g.size(), e.size()); ++i)
                QCOMPARE(g.value(i).toHex(' '), e.value(i).toHex(' '));
        }
        QCOMPARE(got, expected);
        // 501 is written once though asked for twice, and 503, having no lines, is not written at
        // all; 501's three lines and 502's one make the four items, and the single replacement is
        // the character in the set line's note that Windows-1251 lacks.
        QCOMPARE(r.ordersWritten, 2);
        QCOMPARE(r.itemsWritten, 4);
        QCOMPARE(r.replacedChars, 1);
        QCOMPARE(r.emptyOrders, QList<qint32>{503});
        QVERIFY(r.missingOrders.isEmpty());
        // Only the target name matches the pattern, so no temporary or side file of the export is
        // left beside it.
        QCOMPARE(QDir(m_dir->path()).entryList({"1c.txt*"}, QDir::Files), QStringList{"1c.txt"});
    }

    void articles_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty") << ""
                               << "*.*.*.*.*.*.*";
        QTest::newRow("no dot") << "ABC"
                                << "*.ABC.*.*.*.*.*";
        QTest::newRow("one dot") << "A.B"
                                 << "*.A.B.*.*.*.*";
        QTest::newRow("two dots") << "A.B.C"
                                  << "*.A.B.C.*.*.*.*";
        QTest::newRow("three dots, as it is") << "1.2.3.4"
                                              << "1.2.3.4";
        QTest::newRow("a tilde stays") << "SET~1"
                                       << "*.SET~1.*.*.*.*.*";
    }
    void articles()
    {
        QFETCH(QString, art);
        QFETCH(QString, written);
        QCOMPARE(Article1C(art), written);
    }

    void numbersAndSums_data()
    {
        QTest::addColumn<float>("price");
        QTest::addColumn<float>("amount");
        QTest::addColumn<float>("addSum");
        QTest::addColumn<float>("addRate");
        QTest::addColumn<float>("disRate");
        QTest::addColumn<QString>("written");
        // The rows expect (price × amount + addSum) × (1 + addRate/100 − disRate/100), rounded to
        // two decimals with halves going to the even digit: here 200 × (1 + 0.10 − 0.05) = 210,
        // not 200 × 1.1 × 0.95 = 209.
        QTest::newRow("section rates 10 and 5") << 100.f << 2.f << 0.f << 10.f << 5.f << "210";
        QTest::newRow("single precision product") << 0.1f << 3.f << 0.f << 0.f << 0.f << "0.3";
        // 12.5 × 1.01 = 12.625 goes down to 12.62 and 37.5 × 1.01 = 37.875 goes up to 37.88, each
        // to the even last digit; the discount row turns 12.375 into 12.38 the same way.
        QTest::newRow("addition half to even, down") << 12.5f << 1.f << 0.f << 1.f << 0.f << "12.62";
        QTest::newRow("addition half to even, up") << 37.5f << 1.f << 0.f << 1.f << 0.f << "37.88";
        QTest::newRow("discount half to even") << 12.5f << 1.f << 0.f << 0.f << 1.f << "12.38";
        // A negative extra amount lowers the line: 100 × 1 − 5.5 = 94.5.
        QTest::newRow("negative line extra") << 100.f << 1.f << -5.5f << 0.f << 0.f << "94.5";
        // As the title sheet and the specification count it: the addition covers the extra amount.
        QTest::newRow("addition over the line extra") << 1000.f << 2.f << 100.f << 10.f << 0.f << "2310";
        // (1000 × 2 + 100) × 0.9 = 1890: the discount, too, applies after the extra amount.
        QTest::newRow("discount over the line extra") << 1000.f << 2.f << 100.f << 0.f << 10.f << "1890";
        // 250000 × 60 must be written in full as 15000000, not in exponent form, just as 0.1f × 3
        // above must read 0.3 and not the float's long expansion.
        QTest::newRow("no exponent for large sums") << 250000.f << 60.f << 0.f << 0.f << 0.f << "15000000";
    }
    void numbersAndSums()
    {
        QFETCH(float, price);
        QFETCH(float, amount);
        QFETCH(float, addSum);
        QFETCH(float, addRate);
        QFETCH(float, disRate);
        QFETCH(QString, written);
        // Each row's five floats go through ItemSum1C and the result through Number1C, so the sum
        // and its text are checked together.
        QCOMPARE(Number1C(ItemSum1C(price, amount, addSum, addRate, disRate)), written);
    }

    // A stored number no order can hold is written as 0 and told with its order, row and field;
    // never "inf", "nan" or three hundred digits.
    void impossibleNumbersAreWrittenAsZeroAndTold()
    {
        // Order 503 gets a line with Amnt 1e308 and Width 1e300, and its add1rate becomes 1e308:
        // three planted values, matching the three reports expected below.
        database().execute("insert into OrderItem (OrderNr, Side, Art, Amnt, Price, AddSum, Width) values "
                           "(503, 1, 'X', 1e308, 10, 0, 1e300)");
        database().execute("update orders set add1rate = 1e308 where Nr = 503");
        const QString out = m_dir->filePath("huge.txt");
        const Export1CResult r = Export1C(database(), {503}, out);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.impossibleNumbers.size(), 3);
        QVERIFY2(r.impossibleNumbers.join('|').contains(QStringLiteral("заказ 503, строка 1: Amnt")),
                 qPrintable(r.impossibleNumbers.join('|')));
        const QByteArray got = readAll(out);
        // contains also matches inside the padded article "*.X.*.*.*.*.*"; the amount and sum
        // fields of that line must read 0.
        QVERIFY2(got.contains("X.*.*.*.*.*~  ~  ~ \xF8\xF2~ 0~ 0~ $~ 0~ 0~ 0~ 0~ \r\n"), got.constData());
    }

    void measuresKeepTheirDigits()
    {
        // Doubles are written with every significant digit and no exponent; a float keeps the
        // shortest digits of its own precision. So 0.1f reads "0.1", while the same value widened
        // to double shows its full binary value, and minus zero reads "0".
        QCOMPARE(Number1C(1200.25), QStringLiteral("1200.25"));
        QCOMPARE(Number1C(0.0000001), QStringLiteral("0.0000001"));
        QCOMPARE(Number1C(-2.5), QStringLiteral("-2.5"));
        QCOMPARE(Number1C(double(0.1f)), QStringLiteral("0.10000000149011612")); // a single read as double
        QCOMPARE(Number1C(0.1f), QStringLiteral("0.1"));
        QCOMPARE(Number1C(-0.0f), QStringLiteral("0"));
    }

    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replaced");
        // Each row gives the text, the Windows-1251 bytes ToCp1251 must return, and how many
        // characters it must report as replaced by '?'.
        QTest::newRow("latin and controls") << "Ab1 ~\t\"" << QByteArray("Ab1 ~\t\"") << 0;
        QTest::newRow("russian") << "Привет, Ёж" << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6") << 0;
        QTest::newRow("upper half") << "ёЎў№€–—«»°" << QByteArray("\xB8\xA1\xA2\xB9\x88\x96\x97\xAB\xBB\xB0")
                                    << 0;
        QTest::newRow("ukrainian") << "ҐґЄєІіЇї" << QByteArray("\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF") << 0;
        // A letter followed by a combining mark is composed into one character before conversion,
        // so it becomes one byte and counts as no replacement.
        QTest::newRow("decomposed letters are composed")
            << QString::fromUtf8("\xD0\xB8\xCC\x86 \xD0\x95\xCC\x88") << QByteArray("\xE9 \xA8") << 0;
        QTest::newRow("not in the code page") << "a✓b" << QByteArray("a?b") << 1;
        QTest::newRow("C1 control") << QString(QChar(0x98)) << QByteArray("?") << 1;
        // A character outside the basic plane is two UTF-16 units, yet it yields one '?' and one
        // count; a lone surrogate, having no partner, is one '?' too.
        QTest::newRow("outside the basic plane counts once") << "x😀y" << QByteArray("x?y") << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "z" << QByteArray("?z") << 1;
        QTest::newRow("greek and cjk") << "αβ中" << QByteArray("???") << 3;
    }
    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, replaced);
        // Starts at zero so that the count compared is only this call's.
        int count = 0;
        QCOMPARE(ToCp1251(text, &count), bytes);
        QCOMPARE(count, replaced);
    }

    // Nothing appears under the final name when the export cannot finish; an earlier file stays.
    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // part of the error
        QTest::newRow("folder missing") << "folder"
                                        << "Не удаётся записать файл";
        QTest::newRow("name is a folder") << "dir"
                                          << "Не удаётся записать файл";
        QTest::newRow("disk full") << "full"
                                   << "Не удаётся записать файл";
        QTest::newRow("items table unreadable") << "table"
                                                << "OrderItem";
        QTest::newRow("unknown order when all are required") << "unknown"
                                                             << "Нет заказа с номером 999";
        QTest::newRow("empty list") << "nolist"
                                    << "Не сформирован список заказов";
        QTest::newRow("no file name") << "noname"
                                      << "Не указан выходной файл";
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QString out = m_dir->filePath("1c.txt");
        std::vector<qint32> nrs{501, 502};
        if (fault == "folder") out = m_dir->filePath("no/such/folder/1c.txt");
        // A folder under the target name makes the file unwritable; the check below expects that
        // folder still to be there afterwards.
        if (fault == "dir") QVERIFY(QDir().mkpath(out));
        // Without the items table the reading fails, and the error must name OrderItem.
        if (fault == "table") database().execute("drop table OrderItem");
        // 999 is not an order of the fixture; with Export1C's fourth argument true below, it fails
        // the export instead of being listed.
        if (fault == "unknown") nrs.push_back(999);
        if (fault == "nolist") nrs.clear();
        // The blocks fit into the write buffer: only the last flush meets the full disk.
        std::optional<FileSizeLimit> full;
        // Kept in an optional so the limit lasts for this one call only and is dropped at reset
        // before the checks.
        if (fault == "full") full.emplace(64);
        const Export1CResult r = Export1C(database(), nrs, fault == "noname" ? QString() : out, true);
        full.reset();
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        if (fault == "dir")
            QVERIFY(QFileInfo(out).isDir());
        else
            QVERIFY(!QFile::exists(out));
        // Nothing whose name starts with "1c.txt" is left as a file, so no partly written or
        // temporary file survives; in the "dir" case the folder is not a file and is not listed.
        QCOMPARE(QDir(m_dir->path()).entryList({"1c.txt*"}, QDir::Files), QStringList());
    }

    void unknownOrdersAreReportedWhenNotRequired()
    {
        const QString out = m_dir->filePath("1c.txt");
        // Without the fourth argument, 999 is only listed in missingOrders and 502 is still
        // written; its header starts with the Null date as 30.12.1899.
        const Export1CResult r = Export1C(database(), {999, 502}, out);
        QVERIFY(r.ok);
        QCOMPARE(r.missingOrders, QList<qint32>{999});
        QCOMPARE(r.ordersWritten, 1);
        QVERIFY(readAll(out).startsWith("3~ 30.12.1899~ 1002~ "));
    }

    // The start screen's action: messages and the stored file name.
    void runReportsAndStoresTheName()
    {
        QStringList texts;
        QList<short> icons;
        // Records each message's text and icon, answering with 6 as init's handler does, so the
        // later checks can read the last message shown.
        app::setMessageHandler([&](const QString &text, short icon, short, const QString &) -> short {
            texts << text;
            icons << icon;
            return 6;
        });
        const QString out = m_dir->filePath("1c.txt");
        // An empty list fails before any file is written, with the message checked next.
        QVERIFY(!RunExport1C(m_base.workspace(), {}, out));
        QCOMPARE(texts.last(), QStringLiteral("Не сформирован список заказов для экспорта"));
        // An unwritable path fails with the critical icon, and no file name is stored for it.
        QVERIFY(!RunExport1C(m_base.workspace(), {501}, m_dir->filePath("no/folder/1c.txt")));
        QCOMPARE(icons.last(), short(app::IconCritical));
        QCOMPARE(orders::StoredFileName(m_base.database(), 0), QString());
        // 503 has no lines, so only 501 is written; the message reports its three lines and the
        // one replaced character, and the name is stored after this success.
        QVERIFY(RunExport1C(m_base.workspace(), {501, 503}, out));
        QVERIFY2(texts.last().contains("заказов 1, строк 3"), qPrintable(texts.last()));
        QVERIFY2(texts.last().contains("«?»: 1"),
                 qPrintable(texts.last())); // the count of replaced characters
        QCOMPARE(icons.last(), short(app::IconExclamation));
        QCOMPARE(orders::StoredFileName(m_base.database(), 0), out);
    }

    void orderChoiceList()
    {
        // Each text is the date as dd.MM.yy, then the number right-aligned in seven characters, a
        // tab and the name. 502 has no date, so its text starts with the padded number. The list
        // keeps the "~" of 501's name, which the file's header leaves out.
        const std::vector<ExportOrderEntry> all = LoadOrdersForExport(m_base.database(), false);
        QCOMPARE(int(all.size()), 3);
        QCOMPARE(all[0].text, QStringLiteral("05.03.26   1001\tИванов ~Пётр"));
        QCOMPARE(all[1].text, QStringLiteral("   1002\tООО \"Ромашка\""));
        QCOMPARE(all[1].num, QStringLiteral("1002"));
        // With ready only, 502 drops out, leaving 501 and 503.
        const std::vector<ExportOrderEntry> ready = LoadOrdersForExport(m_base.database(), true);
        QCOMPARE(int(ready.size()), 2);
        QCOMPARE(ready[0].nr, 501);
        QCOMPARE(ready[1].nr, 503);
    }
};

QTEST_MAIN(Export1CTest)
#include "export1c_test.moc"
