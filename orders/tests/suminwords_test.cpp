// Amounts in words: the documents' examples and the places where the speller changes its rule
// (teens, the first of each group, empty groups, the 15-digit limit, signs, rounding).

#include "suminwords.h"

#include <QtTest>

using namespace orders;

// Checks that SumInWords turns amounts into Russian rouble phrases, then calls NumberInWords and
// TripleInWords directly with other genders and nouns. A table of amounts and expected phrases
// feeds one comparison. The rows sit where the spelling rule changes: teens, the gender of one and
// two in each group, groups that are empty, the 15-digit limit, signs and rounding to kopecks.
class SumInWordsTest : public QObject
{
    Q_OBJECT

private slots:
    void sumInWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        // Turns each UTF-8 literal into a QString; the row name also says which rule the row
        // checks.
        auto row = [](const char *name, double amount, const char *words) {
            QTest::newRow(name) << amount << QString::fromUtf8(words);
        };
        row("3497", 3497, "три тысячи четыреста девяносто семь рублей");
        row("1000", 1000, "одна тысяча рублей");
        row("21", 21, "двадцать один рубль");
        row("112", 112, "сто двенадцать рублей");
        row("0", 0, "ноль рублей");
        row("2000000", 2000000, "два миллиона рублей");
        row("1", 1, "один рубль");
        row("2", 2, "два рубля");
        row("5", 5, "пять рублей");
        row("10", 10, "десять рублей");
        row("11", 11, "одиннадцать рублей");
        row("12", 12, "двенадцать рублей");
        row("14", 14, "четырнадцать рублей");
        row("19", 19, "девятнадцать рублей");
        row("20", 20, "двадцать рублей");
        row("22", 22, "двадцать два рубля");
        row("101", 101, "сто один рубль");
        row("111", 111, "сто одиннадцать рублей");
        // Thousands take the feminine form ("две тысячи"), while the units before the noun stay
        // masculine ("один рубль").
        row("2001: thousands feminine", 2001, "две тысячи один рубль");
        row("21000", 21000, "двадцать одна тысяча рублей");
        row("11000", 11000, "одиннадцать тысяч рублей");
        // The thousands group here is all zeros and leaves no words at all.
        row("1000001: empty thousands", 1000001, "один миллион один рубль");
        row("1000000000", 1000000000, "один миллиард рублей");
        // The expected text is compared character for character, including the Latin letter the
        // row name points to.
        row("3000000000000: Latin a", 3e12, "три триллионa рублей");
        row("15 digits", 999999999999999.0,
            "девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот "
            "девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять "
            "рублей");
        // The 15-digit row above is the largest amount spelled out; 1e15 has 16 digits and gives
        // only the placeholder.
        row("16 digits", 1e15, "<много> рублей");
        row("beyond qint64", 1e25, "<много> рублей");
        row("kopecks are not spelled", 21.99, "двадцать один рубль");
        // Rounding to kopecks comes before the fraction is dropped: 0.999 becomes 1.00, one
        // rouble, while 21.99 keeps its whole part, 21.
        row("kopecks round up", 0.999, "один рубль");
        row("negative", -3497, "минус три тысячи четыреста девяносто семь рублей");
        row("negative below a rouble", -0.5, "минус ноль рублей");
        // -0.001 rounds to 0.00 and loses its sign, whereas -0.5 keeps it.
        row("negative that rounds to zero", -0.001, "ноль рублей");
        // The minus is still written in front of the placeholder.
        row("negative, too many digits", -1e16, "минус <много> рублей");
    }
    void sumInWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(SumInWords(amount), words);
    }

    // Genders and nouns other than roubles, and the triple as it is joined into larger numbers.
    void otherNouns()
    {
        QCOMPARE(NumberInWords(qint64(1), Gender::Neuter, "окно", "окна", "окон"),
                 QStringLiteral("одно окно"));
        QCOMPARE(NumberInWords(qint64(2), Gender::Feminine, "штука", "штуки", "штук"),
                 QStringLiteral("две штуки"));
        QCOMPARE(NumberInWords(qint64(-21), Gender::Feminine, "штука", "штуки", "штук"),
                 QStringLiteral("минус двадцать одна штука"));
        // The string has 19 characters, but the leading zeros do not count toward the limit, so it
        // is spelled as 12.
        QCOMPARE(NumberInWords(QStringLiteral("0000000000000000012"), Gender::Masculine, "рубль", "рубля",
                               "рублей"),
                 QStringLiteral("двенадцать рублей"));
        // An all-zero triple gives only a leading space and the genitive plural noun.
        QCOMPARE(TripleInWords(0, 0, 0, Gender::Masculine, "рубль", "рубля", "рублей"),
                 QStringLiteral(" рублей"));
        // Digits 3, 1, 3 are hundreds, tens and units; a tens digit of 1 uses the teen word
        // "тринадцать".
        QCOMPARE(TripleInWords(3, 1, 3, Gender::Masculine, "рубль", "рубля", "рублей"),
                 QStringLiteral(" триста тринадцать рублей"));
    }
};

QTEST_GUILESS_MAIN(SumInWordsTest)
#include "suminwords_test.moc"
