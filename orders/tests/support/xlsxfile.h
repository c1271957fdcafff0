#pragma once
// Reading a written .xlsx back in tests: the parts of the package as text, taken out with unzip.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testxlsx
{

// The text of one part of the package (e.g. "xl/worksheets/sheet1.xml"); empty when it is missing.
inline QString part(const QString &xlsx, const QString &name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The names of the parts in the package.
inline QStringList parts(const QString &xlsx)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), xlsx});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The shared strings in their order (the index a text cell's <v> refers to).
inline QStringList sharedStrings(const QString &xlsx)
{
    const QString xml = part(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    QStringList out;
    for (qsizetype at = xml.indexOf(QLatin1String("<si>")); at >= 0;
         at = xml.indexOf(QLatin1String("<si>"), at + 1)) {
        const qsizetype open = xml.indexOf(QLatin1Char('>'), xml.indexOf(QLatin1String("<t"), at)) + 1;
        const qsizetype close = xml.indexOf(QLatin1String("</t>"), open);
        QString t = xml.mid(open, close - open);
        t.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out << t;
    }
    return out;
}

// The text of cell ref ("A1") on a sheet: a shared string, a number or a formula's cached result
// as written; empty when the cell is missing or blank.
inline QString cellValue(const QString &sheetXml, const QStringList &strings, const QString &ref)
{
    const qsizetype at = sheetXml.indexOf(QStringLiteral("<c r=\"%1\"").arg(ref));
    if (at < 0) return {};
    const qsizetype end = sheetXml.indexOf(QLatin1Char('>'), at);
    if (sheetXml.at(end - 1) == QLatin1Char('/')) return {};
    const qsizetype cellEnd = sheetXml.indexOf(QLatin1String("</c>"), at);
    const QString cell = sheetXml.mid(at, cellEnd - at);
    const qsizetype v = cell.indexOf(QLatin1String("<v>"));
    if (v < 0) return {};
    const QString value = cell.mid(v + 3, cell.indexOf(QLatin1String("</v>"), v) - v - 3);
    if (cell.contains(QLatin1String("t=\"s\""))) return strings.value(value.toInt());
    return value;
}

// The formula of a cell without its "=", empty when it has none.
inline QString cellFormula(const QString &sheetXml, const QString &ref)
{
    const qsizetype at = sheetXml.indexOf(QStringLiteral("<c r=\"%1\"").arg(ref));
    if (at < 0) return {};
    const qsizetype cellEnd = sheetXml.indexOf(QLatin1String("</c>"), at);
    const qsizetype f = sheetXml.indexOf(QLatin1String("<f>"), at);
    if (f < 0 || f > cellEnd) return {};
    return sheetXml.mid(f + 3, sheetXml.indexOf(QLatin1String("</f>"), f) - f - 3);
}

} // namespace testxlsx
