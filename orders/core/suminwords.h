#pragma once
// Amounts and numbers spelled in Russian words, as the customer's documents print the total to pay
// ("три тысячи четыреста девяносто семь рублей").

#include <QString>

namespace orders
{

// The grammatical gender of the noun counted: it chooses "один"/"одна"/"одно" and "два"/"две".
enum class Gender { Masculine = 1, Feminine = 2, Neuter = 3 };

// The amount in roubles in words: the amount is formatted with two decimals and its whole part is
// spelled with "рубль"/"рубля"/"рублей"; a negative amount gets "минус " in front. The kopecks are
// not spelled. 0 gives "ноль рублей"; a whole part of more than 15 digits "<много> рублей".
QString SumInWords(double amount);

// A whole number with its noun in the form the number asks for (one: 1, 21, 101...; few: 2-4,
// 22-24...; many: 0, 5-20, 25-30...). Up to 15 digits are spelled in trillions, billions,
// millions, thousands and units; a longer number gives " <много> " + many. A negative number gets
// "минус" in front. The result has no leading or trailing blanks.
QString NumberInWords(qint64 n, Gender gender, const QString &one, const QString &few, const QString &many);
// The same for a number given by its decimal digits (an optional leading '-'), so that numbers
// beyond qint64 still give " <много> ".
QString NumberInWords(const QString &digits, Gender gender, const QString &one, const QString &few,
                      const QString &many);

// One group of three digits (hundreds h, tens t, units u, each 0..9) with its noun, every word
// preceded by a blank (" сто двенадцать рублей", " двадцать один рубль"). The noun follows even
// when all three digits are 0 (" рублей").
QString TripleInWords(int h, int t, int u, Gender gender, const QString &one, const QString &few,
                      const QString &many);

} // namespace orders
