// Rules of the maket header window: reading the typed fields, refusing an empty name, showing an
// existing header.

#include "modelheader.h"
#include "utilities.h"

#include <QtTest>

using namespace geometry;

class BoardModelHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Switches the decimal separator to a comma before any test runs, so typed text such as "8,5"
    // is the local form and the strings produced by FieldsFromHeader come out as "130,0" rather
    // than "130.0".
    void initTestCase() { app::setDecimalSep(QLatin1Char(',')); }

    // Each row pairs typed text with the number ReadTypedNumber must return; unreadable or empty
    // text gives 0 instead of an error.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty reads 0") << "" << 0.0;
        QTest::newRow("locale separator") << "8,5" << 8.5;
        QTest::newRow("dot") << "8.5" << 8.5;
        // A bare separator still parses: ",5" reads as 0.5.
        QTest::newRow("leading separator") << ",5" << 0.5;
        QTest::newRow("garbage reads 0") << "abc" << 0.0;
        // A leading minus is not taken as a sign here, so "-5" reads as 0 rather than -5.
        QTest::newRow("minus after the 0 prefix reads 0") << "-5" << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ReadTypedNumber(text), value);
    }

    // Typed values are stored ten times larger: place height "85" becomes 850.0, and gap "5"
    // becomes 50 in a whole-number field.
    void acceptedFields_data()
    {
        QTest::addColumn<QString>("ph");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("phMm");
        QTest::addColumn<int>("gapMm");
        QTest::addColumn<int>("orientationStored");
        QTest::newRow("plain") << "85"
                               << "5" << 1 << 850.0 << 50 << 1;
        QTest::newRow("empty fields read 0") << ""
                                             << "" << 2 << 0.0 << 0 << 2;
        // Gap "2,35" scales to 23.5 and rounds up to 24.
        QTest::newRow("gap rounds to whole mm") << "10"
                                                << "2,35" << 0 << 100.0 << 24 << 0;
        // Gap "2,25" scales to 22.5 and rounds to the even 22, not 23.
        QTest::newRow("gap half rounds to even (down)") << "10"
                                                        << "2,25" << 0 << 100.0 << 22 << 0;
        // An orientation of -1, meaning nothing is picked, is stored as 0.
        QTest::newRow("no orientation chosen") << "10"
                                               << "0" << -1 << 100.0 << 0 << 0;
        // Place height keeps its decimal digit: "12,3" becomes 123.0, not a rounded whole number.
        QTest::newRow("place height keeps its tenth") << "12,3"
                                                      << "0" << 0 << 123.0 << 0 << 0;
    }
    void acceptedFields()
    {
        QFETCH(QString, ph);
        QFETCH(QString, gap);
        QFETCH(int, orientation);
        QFETCH(double, phMm);
        QFETCH(int, gapMm);
        QFETCH(int, orientationStored);
        // The same gap text fills all three wall-gap fields, so one expected value checks dLeft,
        // dBack and dRight together.
        HeaderFields f{QStringLiteral("Шкаф 600"), ph, gap, gap, gap, orientation};
        ModelHeader h;
        // Nr is preset so the test can show that applying the fields leaves the record number
        // unchanged.
        h.Nr = 7;
        // An empty returned string means the fields were accepted; otherwise it holds the message
        // to show.
        QCOMPARE(ApplyHeaderFields(f, h), QString());
        QCOMPARE(h.Name, QStringLiteral("Шкаф 600"));
        QCOMPARE(h.PlaceHeight, phMm);
        QCOMPARE(h.dLeft, gapMm);
        QCOMPARE(h.dBack, gapMm);
        QCOMPARE(h.dRight, gapMm);
        QCOMPARE(h.orientation, orientationStored);
        QCOMPARE(h.Nr, qint64(7));
        QCOMPARE(ConstructorCaption(h), QStringLiteral("Конструирование макетов: Шкаф 600"));
    }

    void refusedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << ""
                                    << "5"
                                    << "Необходимо ввести наименование";
        QTest::newRow("blank name") << "   "
                                    << "5"
                                    << "Необходимо ввести наименование";
        QTest::newRow("gap beyond a whole-mm field") << "Шкаф"
                                                     << "99999"
                                                     << "Недопустимый отступ от стены";
    }
    void refusedFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, gap);
        QFETCH(QString, message);
        ModelHeader h;
        h.Name = QStringLiteral("прежнее");
        h.dLeft = 3;
        // The header is filled with other values beforehand, so the two checks below show that a
        // refused apply writes nothing, not even the fields that were valid.
        QCOMPARE(ApplyHeaderFields({name, "10", gap, "0", "0", 1}, h), message);
        QCOMPARE(h.Name, QStringLiteral("прежнее")); // nothing taken on a refusal
        QCOMPARE(h.dLeft, 3);
    }

    void longNameIsCut()
    {
        ModelHeader h;
        // A 60-character name is accepted rather than refused, but it is cut to
        // HeaderNameMaxLength.
        QCOMPARE(ApplyHeaderFields({QString(60, QLatin1Char('x')), "", "", "", "", 0}, h), QString());
        QCOMPARE(h.Name.size(), HeaderNameMaxLength);
    }

    void fieldsOfExistingHeader()
    {
        ModelHeader h;
        h.Name = QStringLiteral("Пенал");
        h.PlaceHeight = 1300;
        h.dLeft = 15;
        h.dBack = 0;
        h.dRight = 20;
        h.orientation = 2;
        // FieldsFromHeader reverses the scaling with one decimal: 1300 becomes "130,0", 15 becomes
        // "1,5" and 20 becomes "2,0".
        const HeaderFields f = FieldsFromHeader(h);
        QCOMPARE(f.placeHeight, QStringLiteral("130,0"));
        QCOMPARE(f.left, QStringLiteral("1,5"));
        QCOMPARE(f.right, QStringLiteral("2,0"));
        QCOMPARE(f.orientation, 2);
        // shown and taken back unchanged
        ModelHeader again;
        // Applying the displayed fields again must give back the same stored numbers, so display
        // and reading are inverses.
        QCOMPARE(ApplyHeaderFields(f, again), QString());
        QCOMPARE(again.PlaceHeight, 1300.0);
        QCOMPARE(again.dLeft, 15);
        QCOMPARE(again.dRight, 20);
    }
};

// No window is created in this file, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BoardModelHeaderTest)
#include "boardmodelheader_test.moc"
