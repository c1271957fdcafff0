// Shared routines: separator conversions, error collection, Null-safe reads, rounding.
#include "progress.h"
#include "utilities.h"

#include <QtTest>
#include <cmath>
#include <optional>

// Each test slot runs between init and cleanup. Those two save and restore the process-wide
// decimal separator and message handler, so settings one test changes do not leak into the next.
class UtilitiesTest : public QObject
{
    Q_OBJECT

private:
    // The separator in effect before the test. Several tests change it, and cleanup puts it back.
    QChar m_savedSep;
    // Every message the handler was asked to show during the current test, as "text|icon|buttons",
    // so a test can check both whether a message appeared and with which icon and buttons.
    QStringList m_shown;

private slots:
    void init()
    {
        m_savedSep = app::DecimalSep();
        m_shown.clear();
        // Records instead of showing a dialog and answers ResultFirst, so nothing waits for a
        // user.
        app::setMessageHandler([this](const QString &text, short icon, short buttons, const QString &) {
            m_shown << QStringLiteral("%1|%2|%3").arg(text).arg(icon).arg(buttons);
            return short(app::ResultFirst);
        });
    }
    void cleanup()
    {
        app::setDecimalSep(m_savedSep);
        // Removes the handler, so no handler capturing this test object stays installed after the
        // test.
        app::setMessageHandler(nullptr);
        // Ends any collection a failed test left open, so the next test's ReportError calls are
        // shown rather than silently collected.
        app::EndErrorCollection();
    }

    // The rows show that only the first occurrence of the current separator is swapped. For
    // example, with ',' the text "1,5,6" becomes "1.5,6", and FromDotDecimal turns the first '.'
    // back into ','. With '.' as the separator, both directions leave the text as it is.
    void dotDecimal_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("dotted");
        QTest::addColumn<QString>("backFromDotted");
        QTest::newRow("comma: one and a half") << QChar(',') << "1,5"
                                               << "1.5"
                                               << "1,5";
        QTest::newRow("comma: only the first separator") << QChar(',') << "1,5,6"
                                                         << "1.5,6"
                                                         << "1,5,6";
        QTest::newRow("comma: dotted text unchanged") << QChar(',') << "1.5"
                                                      << "1.5"
                                                      << "1,5";
        QTest::newRow("comma: no separator") << QChar(',') << "15"
                                             << "15"
                                             << "15";
        QTest::newRow("dot: unchanged") << QChar('.') << "1.5"
                                        << "1.5"
                                        << "1.5";
        QTest::newRow("dot: comma is not ours") << QChar('.') << "1,5"
                                                << "1,5"
                                                << "1,5";
        QTest::newRow("empty") << QChar(',') << ""
                               << ""
                               << "";
    }
    void dotDecimal()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, local);
        QFETCH(QString, dotted);
        QFETCH(QString, backFromDotted);
        // Both conversions read the process-wide separator, so it must be set before either call.
        app::setDecimalSep(sep);
        QCOMPARE(app::ToDotDecimal(local), dotted);
        QCOMPARE(app::FromDotDecimal(dotted), backFromDotted);
    }

    // This relies on init having saved, and earlier cleanups having restored, the separator the
    // program started with.
    void decimalSepFollowsLocale()
    {
        // The value at start is the separator the system locale writes numbers with.
        const QChar sep = app::DecimalSep();
        QVERIFY(sep == QLatin1Char('.') || sep == QLatin1Char(',') || !sep.isDigit());
        // Formatting 1.5 with one decimal puts the separator at index 1, for example "1,5" gives
        // ','.
        QCOMPARE(QLocale::system().toString(1.5, 'f', 1).at(1), sep);
    }

    // Only runs of identical consecutive messages collapse to one. A message that returns after a
    // different one is collected again, and the kept messages are joined with "\n".
    void reportErrorCollects_data()
    {
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QString>("collected");
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"a"} << "a";
        QTest::newRow("consecutive duplicates kept once") << QStringList{"a", "a", "a", "b"} << "a\nb";
        QTest::newRow("non-consecutive duplicates kept each time") << QStringList{"a", "b", "a"} << "a\nb\na";
        QTest::newRow("mixed") << QStringList{"a", "a", "b", "b", "a"} << "a\nb\na";
    }
    void reportErrorCollects()
    {
        QFETCH(QStringList, reported);
        QFETCH(QString, collected);
        // Between BeginErrorCollection and EndErrorCollection, LoadingScene is true and
        // ReportError collects. The empty m_shown confirms that nothing reached the handler.
        app::BeginErrorCollection();
        QVERIFY(app::LoadingScene());
        for (const QString &t : reported)
            app::ReportError(t);
        QCOMPARE(app::EndErrorCollection(), collected);
        QVERIFY(!app::LoadingScene());
        QVERIFY(m_shown.isEmpty());
    }

    // The memory of the last message is reset between collections, so the same text in a new load
    // is kept rather than dropped as a repeat.
    void reportErrorMemoryClearedBetweenLoads()
    {
        app::BeginErrorCollection();
        app::ReportError("a");
        app::EndErrorCollection();
        app::BeginErrorCollection();
        app::ReportError("a");
        QCOMPARE(app::EndErrorCollection(), QString("a"));
    }

    void reportErrorOutsideLoadShowsAtOnce()
    {
        // Outside a collection every call goes straight to the handler, repeats included, with the
        // same icon and buttons each time.
        app::ReportError("x");
        app::ReportError("x");
        QCOMPARE(m_shown, (QStringList{"x|16|0", "x|16|0"}));
        // With nothing collected, EndErrorCollection returns a null string.
        QCOMPARE(app::EndErrorCollection(), QString());
    }

    // Button sets 0 and 4 expect 7, and sets 1 and 3 expect 2. ShowMsg must give the same answer
    // as presetResult.
    void showMsgWithoutHandlerReturnsPreset_data()
    {
        QTest::addColumn<short>("buttons");
        QTest::addColumn<short>("result");
        QTest::newRow("OK") << short(0) << short(7);
        QTest::newRow("OK/Cancel") << short(1) << short(2);
        QTest::newRow("Yes/No/Cancel") << short(3) << short(2);
        QTest::newRow("Yes/No") << short(4) << short(7);
    }
    void showMsgWithoutHandlerReturnsPreset()
    {
        QFETCH(short, buttons);
        QFETCH(short, result);
        // init installed a handler, so it is removed here to reach the path without one.
        app::setMessageHandler(nullptr);
        QCOMPARE(app::presetResult(buttons), result);
        QCOMPARE(app::ShowMsg("test message", app::IconInformation, buttons), result);
    }

    // Invalid and typed-Null values read 0, and true reads -1. The whole number 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so NzD gives 2^53 while NzL stays exact. " 3.5 " is
    // trimmed, and NzL rounds it to 4 while 2.5 goes to 2, both halves to even. Text that is no
    // number reads 0.
    void nullToZero_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<qint64>("asLong");
        QTest::newRow("invalid") << QVariant() << 0.0 << qint64(0);
        QTest::newRow("typed Null") << QVariant(QMetaType::fromType<int>()) << 0.0 << qint64(0);
        QTest::newRow("Null text") << QVariant(QMetaType::fromType<QString>()) << 0.0 << qint64(0);
        QTest::newRow("int") << QVariant(42) << 42.0 << qint64(42);
        QTest::newRow("big whole number")
            << QVariant(qlonglong(9007199254740993LL)) << 9007199254740992.0 << qint64(9007199254740993LL);
        QTest::newRow("double") << QVariant(2.5) << 2.5 << qint64(2);
        QTest::newRow("true is -1") << QVariant(true) << -1.0 << qint64(-1);
        QTest::newRow("numeric text") << QVariant("12") << 12.0 << qint64(12);
        QTest::newRow("dotted text") << QVariant(" 3.5 ") << 3.5 << qint64(4);
        QTest::newRow("text") << QVariant("abc") << 0.0 << qint64(0);
        QTest::newRow("empty text") << QVariant("") << 0.0 << qint64(0);
    }
    void nullToZero()
    {
        QFETCH(QVariant, value);
        QFETCH(double, asDouble);
        QFETCH(qint64, asLong);
        QCOMPARE(app::NzD(value), asDouble);
        QCOMPARE(app::NzL(value), asLong);
        // Whatever the input, NullToZero yields a valid, non-null value.
        QVERIFY(app::NullToZero(value).isValid());
        QVERIFY(!app::NullToZero(value).isNull());
    }

    void nullToZeroReadsLocaleSeparator()
    {
        // With ',' as separator, both the local and the dotted form of the same number read as
        // 1.25.
        app::setDecimalSep(',');
        QCOMPARE(app::NzD(QVariant("1,25")), 1.25);
        QCOMPARE(app::NzD(QVariant("1.25")), 1.25);
    }

    void nzS()
    {
        // Null of any kind reads as empty text, and a number reads as its digits.
        QCOMPARE(app::NzS(QVariant()), QString());
        QCOMPARE(app::NzS(QVariant(QMetaType::fromType<QString>())), QString());
        QCOMPARE(app::NzS(QVariant("a")), QString("a"));
        QCOMPARE(app::NzS(QVariant(7)), QString("7"));
    }

    // Code 2 gives "м". The other codes tried here, 0, 1 and 255, all give "шт".
    void unitName_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("metre") << 2 << "м";
        QTest::newRow("piece 1") << 1 << "шт";
        QTest::newRow("piece 0") << 0 << "шт";
        QTest::newRow("piece 255") << 255 << "шт";
    }
    void unitName()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(app::UnitName(code), name);
    }

    // The rows describe a ceiling: 3.01 goes to 4, 2.5 to 3, and -2.5 up to -2. Whole numbers are
    // kept.
    void roundUp_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("whole stays") << 3.0 << 3.0;
        QTest::newRow("fraction up") << 3.01 << 4.0;
        QTest::newRow("half up") << 2.5 << 3.0;
        QTest::newRow("negative towards zero") << -2.5 << -2.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void roundUp()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // RoundUp changes its argument in place rather than returning a value.
        app::RoundUp(value);
        QCOMPARE(value, rounded);
    }

    // Only exact halves go to the even neighbour, for example 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    // Other values go to the nearest whole number, as 2.6 to 3 and -2.6 to -3.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("2.4") << 2.4 << qint64(2);
        QTest::newRow("2.6") << 2.6 << qint64(3);
        QTest::newRow("-2.6") << -2.6 << qint64(-3);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(app::RoundHalfEven(value), rounded);
    }

    // Money is rounded one way everywhere: halves to the even cent, in doubles (no integer in
    // between, so nothing wraps around), what is no number left as it is.
    void roundMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        // 0.125 is 12.5 cents, an exact tie, so it goes to the even 12. 0.375 gives 38, and 0.25
        // with one decimal gives 0.2. 3e19 lies above the qint64 range and comes back unchanged.
        QTest::newRow("half down to even") << 0.125 << 2 << 0.12;
        QTest::newRow("half up to even") << 0.375 << 2 << 0.38;
        QTest::newRow("negative half") << -0.125 << 2 << -0.12;
        QTest::newRow("above half") << 12.6251 << 2 << 12.63;
        QTest::newRow("whole half") << 2.5 << 0 << 2.0;
        QTest::newRow("whole half up") << 3.5 << 0 << 4.0;
        QTest::newRow("one decimal") << 0.25 << 1 << 0.2;
        QTest::newRow("beyond any integer") << 3e19 << 2 << 3e19;
        QTest::newRow("largest double") << 1.7e308 << 2 << 1.7e308;
    }
    void roundMoney()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(app::RoundMoney(value, decimals), rounded);
        // NaN stays NaN and infinity stays infinite, however many decimals are asked for.
        QVERIFY(std::isnan(app::RoundMoney(std::nan(""), 2)));
        QVERIFY(std::isinf(app::RoundMoney(HUGE_VAL, 2)));
    }

    // What a stored order may hold: Null reads 0, numbers within the bounds are kept, anything
    // else (too large, not finite, not a number) is refused.
    void amountField_data()
    {
        // The bound lies between the accepted 1e12 and the refused 1e308. Text is accepted in
        // dotted form, as "12.5" is.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<double>("read");
        QTest::newRow("null") << QVariant() << true << 0.0;
        QTest::newRow("price") << QVariant(1250.5) << true << 1250.5;
        QTest::newRow("negative extra") << QVariant(-5.5) << true << -5.5;
        QTest::newRow("text with dot") << QVariant(QStringLiteral("12.5")) << true << 12.5;
        QTest::newRow("largest") << QVariant(1e12) << true << 1e12;
        QTest::newRow("1e308") << QVariant(1e308) << false << 0.0;
        QTest::newRow("-1e40") << QVariant(-1e40) << false << 0.0;
        QTest::newRow("infinity") << QVariant(HUGE_VAL) << false << 0.0;
        QTest::newRow("nan") << QVariant(std::nan("")) << false << 0.0;
        QTest::newRow("text 1e308") << QVariant(QStringLiteral("1e308")) << false << 0.0;
        QTest::newRow("words") << QVariant(QStringLiteral("много")) << false << 0.0;
    }
    void amountField()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, possible);
        QFETCH(double, read);
        const std::optional<double> d = app::AmountField(value);
        // An empty optional means refused. The value read is checked only when one was accepted.
        QCOMPARE(d.has_value(), possible);
        if (d) QCOMPARE(*d, read);
    }

    // Amounts on screen the Russian way, whatever the system's locale.
    void amountText()
    {
        // Thousands are grouped with no-break spaces and a comma is the decimal mark, with two
        // decimals by default. -0.004 rounds to zero and shows no minus sign. 0.125 shows as
        // "0,12", halves to even, and 1234567.5 with no decimals becomes 1 234 568.
        QCOMPARE(app::AmountText(115270), QStringLiteral("115\u00a0270,00"));
        QCOMPARE(app::AmountText(-0.004), QStringLiteral("0,00"));
        QCOMPARE(app::AmountText(0.125), QStringLiteral("0,12"));
        QCOMPARE(app::AmountText(1234567.5, 0), QStringLiteral("1\u00a0234\u00a0568"));
        // NumberText drops trailing zeros up to the given number of decimals: 1.5 with three
        // decimals shows "1,5", and 2 shows "2".
        QCOMPARE(app::NumberText(1.5, 3), QStringLiteral("1,5"));
        QCOMPARE(app::NumberText(2, 3), QStringLiteral("2"));
        QCOMPARE(app::NumberText(12345.25, 2), QStringLiteral("12\u00a0345,25"));
    }

    void setPriceList()
    {
        // SetPriceList writes its first argument into the second, which it takes by reference.
        short to = 1;
        app::SetPriceList(3, to);
        QCOMPARE(to, short(3));
    }

    void waitScopeDrivesReporter()
    {
        // Records every call the reporter receives. busyDepth counts busy calls minus restore
        // calls, so 0 at the end means each busy was matched.
        struct Log : app::Reporter {
            QStringList log;
            int busyDepth = 0;
            void begin(const QString &t) override { log << "begin " + t; }
            void setProc(double k) override { log << QString("proc %1").arg(k); }
            void end() override { log << "end"; }
            void busy() override { ++busyDepth; }
            void restore() override { --busyDepth; }
        } reporter;
        {
            // A scope created with true calls begin when constructed and end when destroyed, and
            // passes setProc on, all inside one busy/restore pair.
            app::WaitScope w(reporter, "Работа", true);
            QCOMPARE(reporter.busyDepth, 1);
            w.setProc(0.5);
        }
        {
            // A scope created with false still calls busy and restore but reports nothing, which
            // is why no "тихо" entries appear in the log.
            app::WaitScope quiet(reporter, "тихо", false);
            QCOMPARE(reporter.busyDepth, 1);
            quiet.setProc(0.5);
        }
        QCOMPARE(reporter.busyDepth, 0);
        QCOMPARE(reporter.log, (QStringList{"begin Работа", "proc 0.5", "end"}));
    }
};

// Creates a QCoreApplication and runs every private slot of UtilitiesTest.
QTEST_GUILESS_MAIN(UtilitiesTest)
#include "utilities_test.moc"
