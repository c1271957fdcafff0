// The workbook layer read back through unzip: values, formulas with their results, merges, rows,
// columns, sheets and pictures land in the package; borders of ranges combine on the cells; a
// document is written whole under its name or not at all.

#include "documents.h"
#include "workbook.h"
#include "xlsxfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace orders;

// Writes .xlsx packages with the workbook layer and reads them back through the testxlsx helpers,
// which run unzip on the finished file. The checks cover cell names and ranges, cell values and
// formulas with cached results, merges, row and column settings, sheet order and visibility,
// pictures, and how border ranges combine on cells. Workbook::close is the step that writes, so
// package contents are read only after it returns true. Failure cases check that the old
// document's bytes and the folder listing are unchanged afterwards. The writing slots each use
// their own QTemporaryDir, and the one slot that changes PATH restores it before asserting.
class WorkbookTest : public QObject
{
    Q_OBJECT

    static QStringList leftovers(const QString &folder, const QString &keep)
    {
        // Hidden is included so a dot-prefixed temporary file left by a write is counted too;
        // Files leaves out subfolders.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Whatever name remains after the document's own is a leftover, so an empty list means a
        // clean folder.
        names.removeAll(keep);
        return names;
    }

private slots:
    // Rows and columns are zero-based: column 25 is Z, 26 wraps to AA, 51 is AZ and 52 is BA,
    // while row 9 prints as 10.
    void cellNames_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("name");
        QTest::newRow("A1") << 0 << 0 << "A1";
        QTest::newRow("Z10") << 9 << 25 << "Z10";
        QTest::newRow("AA1") << 0 << 26 << "AA1";
        QTest::newRow("AZ2") << 1 << 51 << "AZ2";
        QTest::newRow("BA3") << 2 << 52 << "BA3";
    }
    void cellNames()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, name);
        // Round trip: the name built from (row, col) must parse back to the same first row and
        // column.
        QCOMPARE(CellName(row, col), name);
        const CellRange r = CellRange::parse(name);
        QCOMPARE(r.firstRow, row);
        QCOMPARE(r.firstCol, col);
        // Lowercase letters parse too: "b3:E10" gives columns 1 to 4 and last row 9 in zero-based
        // terms.
        const CellRange range = CellRange::parse(QStringLiteral("b3:E10"));
        QVERIFY(range.valid());
        QCOMPARE(range.firstCol, 1);
        QCOMPARE(range.lastCol, 4);
        QCOMPARE(range.lastRow, 9);
        // A digit before the letters is not a reference, so the range is invalid.
        QVERIFY(!CellRange::parse(QStringLiteral("3B")).valid());
    }

    void writesWhatWasPut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Книга.xlsx"));
        Workbook wb(path);
        Sheet &s = wb.sheet(QStringLiteral("Мебель"));
        CellFormat bold;
        bold.bold = true;
        bold.align = HAlign::Center;
        // sharedStrings undoes entity escaping, so A1 compares equal to this text with its quotes.
        s.setText(0, 0, QStringLiteral("Прайс-лист \"Розница\""), bold);
        s.merge(CellRange::parse(QStringLiteral("A1:B1")));
        s.setNumber(2, 3, 1.5);
        s.setNumber(3, 3, 2.25, CellFormat{.numberFormat = QStringLiteral("0.000")});
        // The formula is given with "=" and a cached result; cellFormula reads it back without
        // "=", and cellValue returns the cached 3.75.
        s.setFormula(4, 3, QStringLiteral("=SUM(D3:D4)"), 3.75);
        // Dates are written as day serials counted from 1899-12-30, which is what the C1 check
        // computes.
        s.setDate(0, 2, QDate(2026, 12, 13));
        s.setRowHeight(0, 15.75);
        s.hideRow(1);
        // Only column B is set (min = max = 2 in the package), and 40 is written as 40.7109375.
        s.setColumnWidth(1, 1, 40);
        Sheet &hidden = wb.sheet(QStringLiteral("Техника"));
        hidden.setText(0, 0, QStringLiteral("скрыт"));
        // The second sheet is written with sheetId 2 and state="hidden".
        hidden.setHidden();
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture is anchored at row 1, so drawing1.xml must hold <xdr:row>1</xdr:row>.
        QVERIFY(wb.sheet(QStringLiteral("Вид3D")).insertPicture(1, 0, picture, {5, 5, 2, 2}));
        // Asking again for an existing name returns the same Sheet, not a new one.
        QCOMPARE(&wb.sheet(QStringLiteral("Мебель")), &s);
        QString error;
        QVERIFY2(wb.close(&error), qPrintable(error));
        QCOMPARE(leftovers(dir.path(), QStringLiteral("Книга.xlsx")), QStringList());

        const QString book = testxlsx::part(path, QStringLiteral("xl/workbook.xml"));
        // Sheets appear in workbook.xml in the order they were first asked for.
        QVERIFY(book.indexOf(QStringLiteral("name=\"Мебель\"")) <
                book.indexOf(QStringLiteral("name=\"Техника\"")));
        QVERIFY(book.contains(QStringLiteral("name=\"Техника\" sheetId=\"2\" state=\"hidden\"")));
        QVERIFY(book.contains(QStringLiteral("name=\"Вид3D\"")));
        const QStringList strings = testxlsx::sharedStrings(path);
        // sheet1.xml is the first sheet, "Мебель", which holds all the cells checked below.
        const QString sheet = testxlsx::part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "A1"), QStringLiteral("Прайс-лист \"Розница\""));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "C1"),
                 QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13))));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "D3"), QStringLiteral("1.5"));
        QCOMPARE(testxlsx::cellFormula(sheet, "D5"), QStringLiteral("SUM(D3:D4)"));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "D5"), QStringLiteral("3.75"));
        QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:B1\"/>")));
        QVERIFY(
            sheet.contains(QStringLiteral("<row r=\"1\" spans=\"1:4\" ht=\"15.75\" customHeight=\"1\">")));
        // Row index 1 has no cells, so the hidden row is a self-closed element.
        QVERIFY(sheet.contains(QStringLiteral("<row r=\"2\" hidden=\"1\"/>")));
        QVERIFY(sheet.contains(
            QStringLiteral("<col min=\"2\" max=\"2\" width=\"40.7109375\" customWidth=\"1\"/>")));
        QVERIFY(testxlsx::part(path, QStringLiteral("xl/styles.xml"))
                    .contains(QStringLiteral("formatCode=\"0.000\"")));
        QVERIFY(testxlsx::parts(path).contains(QStringLiteral("xl/media/image1.png")));
        QVERIFY(testxlsx::part(path, QStringLiteral("xl/drawings/drawing1.xml"))
                    .contains(QStringLiteral("<xdr:row>1</xdr:row>")));
    }

    // The borders of the price list: inner verticals over A:E, the left edge of A, none between C
    // and D, inner horizontals over the rows.
    void bordersCombineOnCells()
    {
        // A bare Sheet with no workbook or file; formats are read straight back through format().
        Sheet s(QStringLiteral("s"));
        s.setText(3, 2, QStringLiteral("руб."), CellFormat{.italic = true});
        // Border calls layer per edge: A3 gets its right edge from the inside verticals and its
        // left edge from the EdgeLeft call.
        s.setBorders(CellRange::parse(QStringLiteral("A3:E5")), EdgeInsideVertical);
        s.setBorders(CellRange::parse(QStringLiteral("A3:A5")), EdgeLeft);
        // None clears only the vertical between C and D, so D4's right edge, between D and E,
        // stays thin.
        s.setBorders(CellRange::parse(QStringLiteral("C3:D5")), EdgeInsideVertical, BorderStyle::None);
        // Inside horizontals skip the range's outer edges: A2 has no top and D6 has no bottom.
        s.setBorders(CellRange::parse(QStringLiteral("A2:D6")), EdgeInsideHorizontal);
        auto f = [&](const char *a1) {
            const CellRange r = CellRange::parse(QString::fromLatin1(a1));
            // The format is copied, so each check reads what all four calls combined on that cell.
            return *s.format(r.firstRow, r.firstCol);
        };
        const BorderStyle thin = BorderStyle::Thin, none = BorderStyle::None;
        QCOMPARE(f("A3").left, thin);
        QCOMPARE(f("A3").right, thin);
        QCOMPARE(f("B4").left, thin);
        QCOMPARE(f("C4").right, none);
        QCOMPARE(f("D4").left, none);
        QCOMPARE(f("D4").right, thin);
        QCOMPARE(f("E4").left, thin);
        QCOMPARE(f("E4").right, none);
        QCOMPARE(f("C4").italic, true); // the value's own format stays
        QCOMPARE(f("A2").top, none);
        QCOMPARE(f("A2").bottom, thin);
        QCOMPARE(f("B4").top, thin);
        QCOMPARE(f("B4").bottom, thin);
        QCOMPARE(f("D6").top, thin);
        QCOMPARE(f("D6").bottom, none);
    }

    // Nothing half-written ever appears under the document's name: a failed write keeps the old
    // document and leaves no temporary file; a successful one replaces it.
    void writtenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.xlsx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // These bytes stand for the older document, which must survive the failed write.
            old.write("old document");
        }
        Workbook bad(path);
        bad.sheet(QStringLiteral("Лист?"));
        QString error;
        // The "?" in the sheet name makes close fail, and the error names both the file and the
        // sheet.
        QVERIFY(!bad.close(&error));
        QVERIFY2(error.contains(QStringLiteral("doc.xlsx")) && error.contains(QStringLiteral("Лист?")),
                 qPrintable(error));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old document"));
        kept.close();

        // A workbook with no sheets and one whose sheets are all hidden also fail to close.
        Workbook none(path);
        QVERIFY(!none.close(&error));
        Workbook allHidden(path);
        allHidden.sheet(QStringLiteral("a")).setHidden();
        QVERIFY(!allHidden.close(&error));
        // None of the three failures left a temporary file beside the document.
        QCOMPARE(leftovers(dir.path(), QStringLiteral("doc.xlsx")), QStringList());

        Workbook good(path);
        good.sheet(QStringLiteral("a")).setText(0, 0, QStringLiteral("new"));
        QVERIFY2(good.close(&error), qPrintable(error));
        // A successful close replaced the old bytes with a real package.
        QCOMPARE(testxlsx::sharedStrings(path), QStringList{QStringLiteral("new")});
        QCOMPARE(leftovers(dir.path(), QStringLiteral("doc.xlsx")), QStringList());
    }

    void unwritableFolder()
    {
        QTemporaryDir dir;
        QString error;
        // The parent folder does not exist, so the error names the file and says so.
        Workbook missing(dir.filePath(QStringLiteral("нет/doc.xlsx")));
        missing.sheet(QStringLiteral("a"));
        QVERIFY(!missing.close(&error));
        QVERIFY2(error.contains(QStringLiteral("doc.xlsx")) &&
                     error.contains(QStringLiteral("не существует")),
                 qPrintable(error));

        // A folder nobody may write into, not even the superuser.
        Workbook proc(QStringLiteral("/proc/doc.xlsx"));
        // /proc refuses new files even for root, so this case runs for every user.
        proc.sheet(QStringLiteral("a"));
        QVERIFY(!proc.close(&error));
        QVERIFY2(error.contains(QStringLiteral("запись в папку")), qPrintable(error));

        // Skipped for root, who can write whatever the mode bits say.
        if (geteuid() != 0) {
            const QString locked = dir.filePath(QStringLiteral("locked"));
            QVERIFY(QDir().mkdir(locked));
            // Owner read and execute only, so files can't be created inside.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            Workbook ro(locked + QStringLiteral("/doc.xlsx"));
            ro.sheet(QStringLiteral("a"));
            const bool written = ro.close(&error);
            // Write permission is restored before any check, so an early return leaves a folder
            // QTemporaryDir can still remove.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(!written);
            QVERIFY2(error.contains(QStringLiteral("запись в папку")), qPrintable(error));
        }
    }

    void pictureFromFile()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("top.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png));
        Sheet s(QStringLiteral("s"));
        // Loading from a path succeeds for a real PNG; a missing file and a null image both return
        // false.
        QVERIFY(s.insertPicture(0, 0, png));
        QVERIFY(!s.insertPicture(0, 0, dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(!s.insertPicture(0, 0, QImage()));
    }

    // Without a desktop opener the caller learns where the document is.
    void openDocumentWithoutOpener()
    {
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir empty;
        // An empty folder as PATH leaves no opener program to find; PATH is restored before the
        // checks so a failure can't leave it changed.
        qputenv("PATH", QFile::encodeName(empty.path()));
        QString message;
        // The file need not exist; only the returned message is checked.
        const bool opened = OpenDocument(QStringLiteral("/tmp/Прайс-лист.xlsx"), &message);
        qputenv("PATH", oldPath);
        QVERIFY(!opened);
        QVERIFY2(message.contains(QStringLiteral("/tmp/Прайс-лист.xlsx")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(WorkbookTest)
#include "workbook_test.moc"
