// Shared routines: separator conversions, error collection, Null-safe reads, rounding.
#include "progress.h"
#include "utilities.h"

#include <QtTest>

class UtilitiesTest : public QObject
{
    Q_OBJECT

private:
    QChar m_savedSep;
    QStringList m_shown;

private slots:
    void init()
    {
        m_savedSep = app::DecimalSep();
        m_shown.clear();
        app::setMessageHandler([this](const QString &text, short icon, short buttons, const QString &) {
            m_shown << QStringLiteral("%1|%2|%3").arg(text).arg(icon).arg(buttons);
            return short(app::ResultFirst);
        });
    }
    void cleanup()
    {
        app::setDecimalSep(m_savedSep);
        app::setMessageHandler(nullptr);
        app::EndErrorCollection();
    }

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
        app::setDecimalSep(sep);
        QCOMPARE(app::ToDotDecimal(local), dotted);
        QCOMPARE(app::FromDotDecimal(dotted), backFromDotted);
    }

    void decimalSepFollowsLocale()
    {
        // The value at start is the separator the system locale writes numbers with.
        const QChar sep = app::DecimalSep();
        QVERIFY(sep == QLatin1Char('.') || sep == QLatin1Char(',') || !sep.isDigit());
        QCOMPARE(QLocale::system().toString(1.5, 'f', 1).at(1), sep);
    }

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
        app::BeginErrorCollection();
        QVERIFY(app::LoadingScene());
        for (const QString &t : reported)
            app::ReportError(t);
        QCOMPARE(app::EndErrorCollection(), collected);
        QVERIFY(!app::LoadingScene());
        QVERIFY(m_shown.isEmpty());
    }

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
        app::ReportError("x");
        app::ReportError("x");
        QCOMPARE(m_shown, (QStringList{"x|16|0", "x|16|0"}));
        QCOMPARE(app::EndErrorCollection(), QString());
    }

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
        app::setMessageHandler(nullptr);
        QCOMPARE(app::presetResult(buttons), result);
        QCOMPARE(app::ShowMsg("test message", app::IconInformation, buttons), result);
    }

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
        QVERIFY(app::NullToZero(value).isValid());
        QVERIFY(!app::NullToZero(value).isNull());
    }

    void nullToZeroReadsLocaleSeparator()
    {
        app::setDecimalSep(',');
        QCOMPARE(app::NzD(QVariant("1,25")), 1.25);
        QCOMPARE(app::NzD(QVariant("1.25")), 1.25);
    }

    void nzS()
    {
        QCOMPARE(app::NzS(QVariant()), QString());
        QCOMPARE(app::NzS(QVariant(QMetaType::fromType<QString>())), QString());
        QCOMPARE(app::NzS(QVariant("a")), QString("a"));
        QCOMPARE(app::NzS(QVariant(7)), QString("7"));
    }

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
        app::RoundUp(value);
        QCOMPARE(value, rounded);
    }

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

    void setPriceList()
    {
        short to = 1;
        app::SetPriceList(3, to);
        QCOMPARE(to, short(3));
    }

    void waitScopeDrivesSink()
    {
        struct Sink : app::ProgressSink {
            QStringList log;
            void begin(const QString &t) override { log << "begin " + t; }
            void setProc(double k) override { log << QString("proc %1").arg(k); }
            void end() override { log << "end"; }
        } sink;
        int busy = 0;
        app::setBusyCursorHooks([&] { ++busy; }, [&] { --busy; });
        app::setProgressSink(&sink);
        {
            app::WaitScope w("Работа", true);
            QCOMPARE(busy, 1);
            w.setProc(0.5);
        }
        {
            app::WaitScope quiet("тихо", false);
            quiet.setProc(0.5);
        }
        app::setProgressSink(nullptr);
        app::setBusyCursorHooks(nullptr, nullptr);
        QCOMPARE(busy, 0);
        QCOMPARE(sink.log, (QStringList{"begin Работа", "proc 0.5", "end"}));
    }
};

QTEST_GUILESS_MAIN(UtilitiesTest)
#include "utilities_test.moc"
