// The customer's specification read back from the written workbook: a line's price with its share
// of the section's addition (2 x 100 $ with 5 % is 105 and 210), the discount rows, the deleted
// discount, the amount to pay in words, the sheets of a stored kitchen with its pictures, the
// overwrite question that keeps the document byte for byte, an order with nothing to specify,
// customer texts written as typed, and a folder that cannot be written.

#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "demoorders.h"
#include "filesizelimit.h"
#include "orderload.h"
#include "programbuilders.h"
#include "scene.h"
#include "settings.h"
#include "specification.h"
#include "startup.h"
#include "titlesheet.h"
#include "utilities.h"
#include "viewpicture.h"
#include "viewtransform.h"
#include "workspace.h"
#include "xlsxfile.h"

#include "support/testbase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

namespace
{

// The sheets of a written workbook in their order, and the XML of one by name.
QStringList sheetNames(const QString &xlsx)
{
    const QString wb = testxlsx::part(xlsx, QStringLiteral("xl/workbook.xml"));
    QStringList names;
    const QRegularExpression re(QStringLiteral("<sheet name=\"([^\"]*)\""));
    for (auto it = re.globalMatch(wb); it.hasNext();)
        names << it.next().captured(1);
    return names;
}
QString sheetXml(const QString &xlsx, const QString &name)
{
    const int i = sheetNames(xlsx).indexOf(name);
    return i < 0 ? QString() : testxlsx::part(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
}

OrderLine line(const QString &name, float qty, float price, int currency = CurrencyDollar)
{
    OrderLine l;
    l.Name = name;
    l.Qty = qty;
    l.Price = price;
    l.CurrencyType = std::uint8_t(currency);
    l.Unit = UnitPiece;
    l.recalcSum();
    return l;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The output of a command, empty when it is not installed or fails.
QString run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) return {};
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "portrait" or "landscape" for every page of a PDF, as pdfinfo reports the page sizes.
QStringList pageOrientations(const QString &pdf)
{
    QStringList out;
    const QString info = run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", pdf});
    const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+)"));
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        out << (m.captured(1).toDouble() > m.captured(2).toDouble() ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait"));
    }
    return out;
}

} // namespace

class SpecificationTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    QTemporaryDir m_dir;
    QStringList m_msgs;
    short m_answer = app::ResultFirst;

    qint64 kitchenNr()
    {
        return m_base.database()
            .scalar(QStringLiteral("select Nr from orders where Name = ?"),
                    {QStringLiteral("Угловая кухня (демонстрация)")})
            .toLongLong();
    }

    SpecificationInput input()
    {
        SpecificationInput in;
        in.header.nr = 7;
        in.header.num = 12;
        in.header.dat = QDate(2026, 12, 13);
        in.header.deliveryDate = QDate(2027, 1, 27);
        in.header.name = QStringLiteral("Петрова");
        in.header.dollar = 30;
        in.header.euro = 33;
        in.props = {QStringLiteral("Салон"), QStringLiteral("ул. Садовая, 14"), QString()};
        in.designerName = QStringLiteral("Алина");
        return in;
    }

private slots:
    void initTestCase()
    {
        QString err;
        QVERIFY2(m_base.create(m_dir.path(), &err), qPrintable(err));
        QVERIFY2(StoreDemoOrders(m_base.workspace(), &err), qPrintable(err));
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            return m_answer;
        });
    }
    void cleanupTestCase()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }
    void init()
    {
        m_msgs.clear();
        m_answer = app::ResultFirst;
    }

    // Two at 100 $ with an addition of 5 %: F = 105, G = 210, a sum row, the amount in words.
    void priceWithTheSectionsAddition()
    {
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(2);
        s.AddRate = 5;
        s.Lines = {line(QStringLiteral("Духовой шкаф"), 2, 100),
                   line(QStringLiteral("Вытяжка"), 1, 10, CurrencyEuro)};
        const SpecLineFigures f = LineFigures(s.Lines[0], s.AddRate);
        QCOMPARE(f.unitPrice, 105.0);
        QCOMPARE(f.amount, 210.0);
        const QString path = m_dir.filePath(QStringLiteral("figures.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        QCOMPARE(sheetNames(path), QStringList{QStringLiteral("Техника")});
        const QString xml = sheetXml(path, QStringLiteral("Техника"));
        const QStringList strings = testxlsx::sharedStrings(path);
        QCOMPARE(testxlsx::cellValue(xml, strings, "B10"), QStringLiteral("Духовой шкаф"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "F10"), QStringLiteral("105"));
        QCOMPARE(testxlsx::cellFormula(xml, "G10"), QStringLiteral("D10*F10"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G10"), QStringLiteral("210"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "F11"), QStringLiteral("10.5"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "A12"), QStringLiteral("Итого"));
        // Dollars and euros are not added as plain numbers: the total is in roubles at the rates.
        QCOMPARE(testxlsx::cellFormula(xml, "G12"), QStringLiteral("G10*30+G11*33"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G12"), QStringLiteral("6646.5"));
        QVERIFY(
            testxlsx::part(path, QStringLiteral("xl/styles.xml")).contains(QStringLiteral(" руб.&quot;")));
        // 210 $ x 30 + 10.5 € x 33 = 6646.5, rounded up.
        QCOMPARE(testxlsx::cellValue(xml, strings, "A13"),
                 QStringLiteral("К оплате: 6\u00a0647 руб. (шесть тысяч шестьсот сорок семь рублей)"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "B4"), QStringLiteral("Спецификация № 12 от 13.12.2026"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "C5"), QStringLiteral("Петрова"));
        QVERIFY(readAll(PdfPathFor(path)).startsWith("%PDF"));
    }

    // A discount: "Итого", the discount row with the negative amount, and a row adding both; a
    // discount gone from the reference book keeps its rate.
    void discountRows_data()
    {
        QTest::addColumn<int>("discountNr");
        QTest::addColumn<QString>("text");
        QTest::newRow("stored discount") << 6 << QStringLiteral("Cкидка Оптовая фурнитура 3%");
        QTest::newRow("deleted discount") << 999 << QStringLiteral("!!! удаленная скидка 3%");
    }
    void discountRows()
    {
        QFETCH(int, discountNr);
        QFETCH(QString, text);
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(3);
        s.Lines = {line(QStringLiteral("Петля"), 10, 3)};
        s.DisNr = discountNr;
        s.DisRate = 3;
        CalcTotals(in.lines, {30, 33, 1});
        QCOMPARE(s.DisSum, 0.9);
        in.discounts[2] = DiscountText(m_base.database(), s, 3);
        const QString path = m_dir.filePath(QStringLiteral("discount.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString xml = sheetXml(path, QStringLiteral("Фурнитура"));
        const QStringList strings = testxlsx::sharedStrings(path);
        QCOMPARE(testxlsx::cellValue(xml, strings, "A11"), QStringLiteral("Итого"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "A12"), text);
        QCOMPARE(testxlsx::cellValue(xml, strings, "G12"), QStringLiteral("-0.9"));
        QCOMPARE(testxlsx::cellFormula(xml, "G13"), QStringLiteral("G11+G12"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G13"), QStringLiteral("29.1"));
        // 30 $ less 0.9 $ at 30: 873 roubles.
        QVERIFY(testxlsx::cellValue(xml, strings, "A14").startsWith(QStringLiteral("К оплате: 873 руб.")));
    }

    // The document counts a section as the title sheet does: the addition applies to a line's
    // extra amount too (2 x 1000 $ + 100 $ with 10 % is 2310 $, 69 300 roubles), and one function
    // gives the amount to pay of both.
    void amountToPayAsOnTheTitleSheet()
    {
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(1);
        OrderLine l = line(QStringLiteral("Шкаф"), 2, 1000);
        l.AddSum = 100;
        l.recalcSum();
        s.Lines = {l};
        s.AddRate = 10;
        CalcTotals(in.lines, {30, 33, 1});
        QCOMPARE(in.lines.ToPay, 69300.0);
        const SpecLineFigures f = LineFigures(s.Lines[0], s.AddRate);
        QCOMPARE(f.unitPrice, 1155.0);
        QCOMPARE(f.amount, 2310.0);
        QCOMPARE(SectionToPay(s, {30, 33, 1}), in.lines.ToPay);
        const QString path = m_dir.filePath(QStringLiteral("extra.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString xml = sheetXml(path, QStringLiteral("Мебель"));
        const QStringList strings = testxlsx::sharedStrings(path);
        QCOMPARE(testxlsx::cellValue(xml, strings, "F24"), QStringLiteral("1155"));
        QVERIFY(testxlsx::cellValue(xml, strings, "A26")
                    .startsWith(QStringLiteral("К оплате: 69\u00a0300 руб.")));
    }

    // A section of euros is totalled in euros, its discount too (not the dollars it is stored in),
    // with the currency in the totals' format; halves of a cent go to the even cent.
    void euroSectionTotalsInEuros()
    {
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(3);
        s.Lines = {line(QStringLiteral("Петля"), 1, 41, CurrencyEuro),
                   line(QStringLiteral("Ручка"), 2, 10, CurrencyEuro)};
        s.DisNr = 6;
        s.DisRate = 10;
        CalcTotals(in.lines, {30, 33, 1});
        const QString path = m_dir.filePath(QStringLiteral("euro.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString xml = sheetXml(path, QStringLiteral("Фурнитура"));
        const QStringList strings = testxlsx::sharedStrings(path);
        QCOMPARE(testxlsx::cellFormula(xml, "G12"), QStringLiteral("SUM(G10:G11)"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G12"), QStringLiteral("61"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G13"), QStringLiteral("-6.1"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "G14"), QStringLiteral("54.9"));
        // 54.9 € at 33: 1811.7, rounded up.
        QVERIFY(
            testxlsx::cellValue(xml, strings, "A15").startsWith(QStringLiteral("К оплате: 1\u00a0812 руб.")));
        QVERIFY(testxlsx::part(path, QStringLiteral("xl/styles.xml")).contains(QStringLiteral(" €&quot;")));

        const OrderLine half = line(QStringLiteral("Полка"), 1, 12.5f);
        QCOMPARE(LineFigures(half, 1).withAddition, 12.62);
        QCOMPARE(LineFigures(line(QStringLiteral("Полка"), 1, 37.5f), 1).withAddition, 37.88);
    }

    // An amount beyond any integer is written whole, never as a wrapped-around negative number.
    void hugeAmountIsWrittenWhole()
    {
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(2);
        s.Lines = {line(QStringLiteral("Яхта"), 1e6f, 1e12f)};
        CalcTotals(in.lines, {30, 33, 1});
        const QString path = m_dir.filePath(QStringLiteral("huge.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString xml = sheetXml(path, QStringLiteral("Техника"));
        const QString pay = testxlsx::cellValue(xml, testxlsx::sharedStrings(path), "A12");
        QVERIFY2(pay.startsWith(QStringLiteral("К оплате: 29")) && !pay.contains(QLatin1Char('-')),
                 qPrintable(pay));
        QVERIFY(!xml.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        QVERIFY(!xml.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }

    // The stored corner kitchen from the title sheet: its sheets and pictures, the overwrite
    // question, and nothing written for an order without objects and lines.
    void storedKitchenFromTheTitleSheet()
    {
        scene::Scene scene(m_base.workspace());
        TitleSheet sheet(scene);
        const qint64 nr = m_base.database()
                              .scalar(QStringLiteral("select Nr from orders where Name = ?"),
                                      {QStringLiteral("Угловая кухня (демонстрация)")})
                              .toLongLong();
        QVERIFY(sheet.OpenOrder(nr));
        QFile::remove(sheet.SpecificationFile());
        QVERIFY(!sheet.SpecificationExists());
        const QImage color(64, 48, QImage::Format_RGB32);
        const QString path =
            sheet.MakeSpecification(false, false, [&](scene::Scene &, QString *) { return color; });
        QCOMPARE(path, QDir(m_dir.path()).filePath(QStringLiteral("documents/%1.xlsx").arg(nr)));
        QVERIFY(sheet.SpecificationExists());
        QCOMPARE(sheetNames(path), (QStringList{"Мебель", "Фурнитура", "ВидСверху", "ВидСпереди", "ВидСлева",
                                                "Вид3D", "Вид3Dцвет"}));
        QCOMPARE(testxlsx::parts(path).filter(QStringLiteral("xl/media/")).size(), 5);
        const QString furniture = sheetXml(path, QStringLiteral("Мебель"));
        const QStringList strings = testxlsx::sharedStrings(path);
        QCOMPARE(testxlsx::cellValue(furniture, strings, "A24"), QStringLiteral("1"));
        // The kitchen's description heads the sheet: the suite, its materials, the runs.
        QVERIFY(testxlsx::cellValue(furniture, strings, "B9")
                    .startsWith(QStringLiteral("Краткое описание кухни ")));
        QVERIFY(!testxlsx::cellValue(furniture, strings, "C12").isEmpty());
        QVERIFY(!testxlsx::cellValue(furniture, strings, "C21").isEmpty());
        // A label that wraps ("Средний карниз", row 17) gets a row two lines high.
        QCOMPARE(testxlsx::cellValue(furniture, strings, "B17"), QStringLiteral("Средний карниз"));
        QVERIFY(QRegularExpression(QStringLiteral("<row r=\"17\"[^>]*ht=")).match(furniture).hasMatch());
        QVERIFY(strings.filter(QStringLiteral("(спецзаказ)")).size() == 1);
        // The discount row names the discount of the base the order was read from.
        QVERIFY(strings.contains(QStringLiteral("Cкидка Оптовая фурнитура 3%")));
        QVERIFY(QFile::exists(PdfPathFor(path)));

        // Declining to overwrite keeps the document byte for byte; agreeing writes it again.
        const QByteArray before = readAll(path);
        m_answer = app::ResultSecond;
        QVERIFY(sheet.MakeSpecification(false, false, {}).isEmpty());
        QVERIFY(m_msgs.last().startsWith(
            QStringLiteral("По данному заказу существует сформированный документ.")));
        QCOMPARE(readAll(path), before);
        m_answer = app::ResultFirst;
        QCOMPARE(sheet.MakeSpecification(false, false, {}), path);
        QVERIFY(!sheetNames(path).contains(QStringLiteral("Вид3Dцвет")));

        // The drawings alone, without asking.
        m_msgs.clear();
        const QString drawings = sheet.MakeSpecification(true, true, {});
        QVERIFY(drawings.endsWith(QStringLiteral(" чертеж.xlsx")));
        QVERIFY(m_msgs.isEmpty());
        QCOMPARE(sheetNames(drawings), (QStringList{"ВидСверху", "ВидСпереди", "ВидСлева", "Вид3D"}));

        // A new order whose one accessory line was removed has nothing to specify.
        QVERIFY(sheet.NewOrder());
        sheet.CurSection = 3;
        QVERIFY(sheet.DeleteLine(0));
        m_msgs.clear();
        QVERIFY(sheet.MakeSpecification(false, false, {}).isEmpty());
        QCOMPARE(m_msgs, QStringList{QStringLiteral("Проект не содержит объектов")});
        QVERIFY(!QFile::exists(sheet.SpecificationFile()));
    }

    // Customer texts with quotes, a tilde, a line break, Latin and Cyrillic letters, 50 characters.
    void customerTextsAsTyped()
    {
        SpecificationInput in = input();
        in.header.name = QStringLiteral("\"Ёлка\" & <Co> ~ O'Neil\nкв. 5 абвгдежзийклмнопрстуфх");
        in.header.name = in.header.name.left(50);
        in.lines.section(3).Lines = {line(QStringLiteral("Петля <\"A&B\">"), 1, 1)};
        const QString path = m_dir.filePath(QStringLiteral("texts.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QStringList strings = testxlsx::sharedStrings(path);
        QVERIFY2(strings.contains(in.header.name), qPrintable(strings.join('|')));
        QVERIFY(strings.contains(QStringLiteral("Петля <\"A&B\">")));
        QVERIFY(readAll(PdfPathFor(path)).startsWith("%PDF"));
    }

    // A disk that fills up while the pair is written: the previous workbook and PDF stay byte for
    // byte, nothing else is left in the folder, and the failure is reported. "last bytes" leaves
    // only the final buffered part of the PDF without room, which a plain QSaveFile commits.
    void fullDiskKeepsThePair_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("PDF does not fit") << "pdf";
        QTest::newRow("last bytes of the PDF") << "last";
        QTest::newRow("workbook does not fit") << "xlsx";
    }
    void fullDiskKeepsThePair()
    {
        QFETCH(QString, where);
        SpecificationInput in = input();
        in.lines.section(3).Lines = {line(QStringLiteral("Петля"), 10, 3),
                                     line(QStringLiteral("Ручка"), 4, 5)};
        QTemporaryDir dir;
        const QString probe = dir.filePath(QStringLiteral("probe.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, probe, &error), qPrintable(error));
        const qint64 xlsxSize = QFileInfo(probe).size(), pdfSize = QFileInfo(PdfPathFor(probe)).size();
        QVERIFY2(pdfSize > xlsxSize + 4096, "the test wants a PDF larger than the workbook");
        QFile::remove(probe);
        QFile::remove(PdfPathFor(probe));

        const QString path = dir.filePath(QStringLiteral("12.xlsx"));
        writeBytes(path, "old workbook");
        writeBytes(PdfPathFor(path), "old pdf");
        const rlim_t limit = where == "pdf"    ? rlim_t(xlsxSize + 1024)
                             : where == "last" ? rlim_t(pdfSize - 300)
                                               : rlim_t(xlsxSize / 2);
        bool written = true;
        {
            FileSizeLimit full(limit);
            QVERIFY(full.ok());
            written = WriteSpecification(in, path, &error);
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("12.")), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("old workbook"));
        QCOMPARE(readAll(PdfPathFor(path)), QByteArray("old pdf"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("12.pdf"), QStringLiteral("12.xlsx")}));
    }

    // Every sheet prints on A4: the line sheets portrait, one page wide, the column headings
    // repeated; the picture sheets landscape on one page; a footer with the page and the order.
    void pageSetupOfEverySheet()
    {
        SpecificationInput in = input();
        in.lines.section(1).Lines = {line(QStringLiteral("Шкаф"), 1, 100)};
        in.lines.section(3).Lines = {line(QStringLiteral("Петля"), 10, 3)};
        in.hasObjects = true;
        QImage picture(1424, 968, QImage::Format_RGB32);
        picture.fill(Qt::white);
        in.pictures.top = in.pictures.front = in.pictures.side = in.pictures.view3d = picture;
        const QString path = m_dir.filePath(QStringLiteral("pages.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString workbook = testxlsx::part(path, QStringLiteral("xl/workbook.xml"));
        for (const QString &name : sheetNames(path)) {
            const QString xml = sheetXml(path, name);
            const bool picturePage = name.startsWith(QStringLiteral("Вид"));
            QVERIFY2(xml.contains(QStringLiteral("paperSize=\"9\"")), qPrintable(name));
            QVERIFY2(xml.contains(picturePage ? QStringLiteral("orientation=\"landscape\"")
                                              : QStringLiteral("orientation=\"portrait\"")),
                     qPrintable(name));
            QVERIFY2(xml.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")), qPrintable(name));
            QVERIFY2(xml.contains(picturePage ? QStringLiteral("fitToHeight=\"1\"")
                                              : QStringLiteral("fitToHeight=\"0\"")) ||
                         (picturePage && !xml.contains(QStringLiteral("fitToHeight"))),
                     qPrintable(name));
            QVERIFY2(xml.contains(QStringLiteral("&amp;P")) && xml.contains(QStringLiteral("№ 12")),
                     qPrintable(name));
            QVERIFY2(workbook.contains(QStringLiteral("_xlnm.Print_Area\" localSheetId=\"%1\"")
                                           .arg(sheetNames(path).indexOf(name))),
                     qPrintable(name));
        }
        // The headings above the lines: row 23 on the furniture, row 9 on the others.
        QVERIFY2(workbook.contains(QStringLiteral("'Мебель'!$23:$23")), qPrintable(workbook));
        QVERIFY2(workbook.contains(QStringLiteral("'Фурнитура'!$9:$9")), qPrintable(workbook));
    }

    // The stored kitchen printed by a real spreadsheet program: each line sheet on one page
    // portrait, each drawing on one landscape page.
    void printedBySpreadsheetProgram()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("no spreadsheet program (soffice) installed");
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("no pdfinfo installed");
        scene::Scene scene(m_base.workspace());
        TitleSheet sheet(scene);
        QVERIFY(sheet.OpenOrder(kitchenNr()));
        const QImage color(640, 480, QImage::Format_RGB32);
        const QString path =
            sheet.MakeSpecification(true, false, [&](scene::Scene &, QString *) { return color; });
        QVERIFY(!path.isEmpty());
        QTemporaryDir out;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), out.path()); // a profile of its own, wherever the test runs
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("soffice"),
                {"--headless", "--norestore", "--convert-to", "pdf", "--outdir", out.path(), path});
        if (!p.waitForFinished(180000)) {
            // An outside program that hangs (a first start of its profile can) says nothing about the
            // document; the page setup itself is checked in the file by pageSetupOfEverySheet.
            p.kill();
            p.waitForFinished(5000);
            QSKIP("the spreadsheet program did not finish its conversion");
        }
        const QString pdf =
            QDir(out.path()).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
        QVERIFY2(QFile::exists(pdf), p.readAllStandardError().constData());
        const QStringList sheets = sheetNames(path);
        QStringList expected;
        for (const QString &name : sheets)
            expected << (name.startsWith(QStringLiteral("Вид")) ? QStringLiteral("landscape")
                                                                : QStringLiteral("portrait"));
        QCOMPARE(pageOrientations(pdf), expected);
    }

    // The header's texts are not cut by the next cell, the line's note is printed, and the
    // discount is stored in whole cents.
    void headerNotesAndDiscount()
    {
        SpecificationInput in = input();
        SectionLines &s = in.lines.section(2);
        s.Lines = {line(QStringLiteral("Духовой шкаф"), 1, 3227)};
        s.DisNr = 999;
        s.DisRate = 2;
        s.DisSum = double(3227 * 0.02f); // carried in single precision: 64.54000091552734
        in.lineNotes[1] = {QStringLiteral("доставить после 18:00")};
        const QString path = m_dir.filePath(QStringLiteral("notes.xlsx"));
        QString error;
        QVERIFY2(WriteSpecification(in, path, &error), qPrintable(error));
        const QString xml = sheetXml(path, QStringLiteral("Техника"));
        const QStringList strings = testxlsx::sharedStrings(path);
        for (const char *merged : {"A1:H1", "E4:F4", "G4:H4", "A3:H3"})
            QVERIFY2(xml.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merged))),
                     merged);
        QCOMPARE(testxlsx::cellValue(xml, strings, "H9"), QStringLiteral("Примечание"));
        QCOMPARE(testxlsx::cellValue(xml, strings, "H10"), QStringLiteral("доставить после 18:00"));
        // Whole cents (the writer prints 16 digits, which for 64.54 reads "64.54000000000001", the
        // same number).
        QCOMPARE(testxlsx::cellValue(xml, strings, "G12").toDouble(), -64.54);
    }

    // The PDF: the headings in full, long names wrapped, the kitchen's description, the notes, a
    // sign for every currency, the pages named as people read them, the drawings on landscape pages.
    void pdfContents()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("no pdftotext installed");
        SpecificationInput in = input();
        const QString longName = QStringLiteral("Шкаф навесной с двумя распашными дверцами и стеклянной "
                                                "витриной, подсветка светодиодная, ширина 800 мм");
        in.lines.section(1).Lines = {line(longName, 1, 100),
                                     line(QStringLiteral("Пенал"), 2, 50, CurrencyRouble)};
        in.lines.section(2).Lines = {line(QStringLiteral("Вытяжка"), 1, 10, CurrencyEuro)};
        in.lineNotes[0] = {QStringLiteral("корпус: Венге"), QString()};
        in.kitchen.title = QStringLiteral("Краткое описание кухни Прованс");
        in.kitchen.fronts = QStringLiteral("Ваниль");
        in.hasObjects = true;
        QImage picture(1424, 968, QImage::Format_RGB32);
        picture.fill(Qt::white);
        in.pictures.top = in.pictures.front = in.pictures.side = in.pictures.view3d = picture;
        in.pictures.sideIsLeft = false;
        const QString path = m_dir.filePath(QStringLiteral("contents.pdf"));
        QString error;
        QVERIFY2(WriteSpecificationPdf(in, path, &error), qPrintable(error));
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        const QString flat = text.simplified();
        for (const QString &expected :
             {QStringLiteral("Кол-во"), QStringLiteral("Примечание"), QStringLiteral("корпус: Венге"),
              QStringLiteral("Краткое описание кухни Прованс"), QStringLiteral("Ваниль"), QStringLiteral("$"),
              QStringLiteral("€"), QStringLiteral("руб."), QStringLiteral("Вид сверху"),
              QStringLiteral("Вид справа"), QStringLiteral("Объёмный вид")})
            QVERIFY2(flat.contains(expected), qPrintable(expected + "\n" + text));
        for (const QString &word : longName.split(' '))
            QVERIFY2(flat.contains(word), qPrintable(word));
        QVERIFY(!flat.contains(QStringLiteral("ВидСверху")));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QCOMPARE(pageOrientations(path), (QStringList{"portrait", "portrait", "landscape", "landscape",
                                                          "landscape", "landscape"}));
    }

    // The side view the documents draw is the one the design window shows.
    void sideViewAsTheWindowShows()
    {
        scene::Scene scene(m_base.workspace());
        TitleSheet sheet(scene);
        QVERIFY(sheet.OpenOrder(kitchenNr()));
        scene.SideView = scene::ViewRight;
        const QString path = sheet.MakeSpecification(true, true, {});
        QVERIFY(sheetNames(path).contains(QStringLiteral("ВидСправа")));
        const SpecPictures p = MakeLinePictures(scene);
        QVERIFY(!p.sideIsLeft);
        QCOMPARE(p.side, scene::ViewPicture::render(scene, scene::ViewTransform(scene::ViewRight)));
        QVERIFY(p.side != scene::ViewPicture::render(scene, scene::ViewTransform(scene::ViewLeft)));
    }

    // A folder that cannot be written: false with the reason, nothing under the name.
    void unwritableFolder()
    {
        SpecificationInput in = input();
        in.lines.section(3).Lines = {line(QStringLiteral("Петля"), 1, 1)};
        const QString path = QStringLiteral("/proc/zolvik-no/spec.xlsx");
        QString error;
        QVERIFY(!WriteSpecification(in, path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(SpecificationTest)
#include "specification_test.moc"
