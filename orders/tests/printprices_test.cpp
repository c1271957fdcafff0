// Printed price lists on a small catalogue: which types the list offers for each section and how
// they join, which types a checked item prints, lines without a price, the written document read
// back through unzip, the refusals, and the dialog driven as a user would.

#include "button.h"
#include "database.h"
#include "demodata.h"
#include "fprintprices.h"
#include "printprices.h"
#include "settings.h"
#include "utilities.h"
#include "workbook.h"
#include "xlsxfile.h"

#include "workspace.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

namespace
{

// Builds one small catalogue in a temporary database for the whole run and checks the printed
// price lists against it. initTestCase fills object types, groups, two price lists and eight
// objects, then builds the workspace the dialog needs; init only resets the recorded messages and
// the handler. Tests ask PriceTypeList for the items of the free or suite side and map an item
// back to its types with TypesOfItem. They write the workbook with WritePriceList and read its
// cells back from the zip. The last test drives fPrintPrices with an opener callback that records
// paths and can be made to fail.
struct Type {
    int nr;
    const char *name;
    // parent 0 makes a free type, stored as a null Parent; ord sorts types that share a parent.
    int parent, ord;
    // Stored as joined2suites and HaveNotPrices, with true written as -1 and false as 0.
    bool suites, noPrices;
};
// Walked by parent and Ord: the free types first (no parent), then the children of 100 and 101.
const Type kTypes[] = {
    {1, "Шкафы нижние", 0, 1, true, false},
    {2, "Шкафы верхние", 0, 2, true, false},
    {4, "Ручки", 0, 4, false, false},
    {6, "Техника", 0, 6, false, false},
    {9, "...Вытяжки", 0, 6, false, false},
    {11, "Мойки", 0, 8, false, false},
    {12, "Abc", 0, 8, false, false},
    {13, "Образцы", 0, 8, false, true},
    {0, "Без типа", 0, 8, false, false},
    {100, "Комплектующие", 0, 9, false, false},
    {101, "Петли", 100, 1, false, false},
    {102, "Ящики", 100, 2, false, false},
    {103, "Петли угловые", 101, 1, false, false},
};

// One catalogue object: art and name fill the first two printed columns, type places it in a
// section, and grp is its object group.
struct Obj {
    int nr;
    const char *art, *name;
    int type, grp;
    double price; // in list 1; < 0: no price record there
    // Currency of the list-1 record: in the written sheet 0 prints as $ and 1 as €.
    int currency;
};
// Object 5 has no list-1 record and object 6 is priced 0, so both print without a price; 7 and 8
// sit under types 101 and 103.
const Obj kObjects[] = {
    {1, "N60", "Шкаф нижний 600", 1, 10, 5000, 2},
    {2, "V60", "Шкаф верхний 600", 2, 20, 120, 0},
    {3, "OV", "Духовой шкаф", 6, 33, 380, 0},
    {4, "HB", "Варочная панель", 6, 33, 290, 1},
    {5, "HD", "Вытяжка", 9, 33, -1, 0},
    {6, "HDI", "Вытяжка островная", 9, 33, 0, 0},
    {7, "PT", "Петля", 101, 34, 3.2, 0},
    {8, "PTU", "Петля угловая", 103, 34, 5.9, 0},
};

} // namespace

class PrintPricesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts passed to the message handler during the current test.
    QStringList m_msgs;
    std::unique_ptr<db::Database> m_db;
    // Only BasePath is set; the dialog writes its documents under that folder.
    app::Session m_session;
    std::unique_ptr<scene::Workspace> m_workspace;

    db::Database &base() { return *m_db; }
    static QStringList texts(const std::vector<PriceTypeItem> &items)
    {
        QStringList t;
        for (const PriceTypeItem &i : items)
            t << i.text;
        return t;
    }
    // Finds a free-side item by its shown text across all groups, or returns an empty item, whose
    // zero type the caller checks.
    PriceTypeItem item(PriceSide side, const QString &text)
    {
        for (const PriceTypeItem &i : PriceTypeList(base(), side, 0))
            if (i.text == text) return i;
        return {};
    }

private slots:
    // The catalogue is only read: one for every test.
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The database holds only the rows inserted below, so every expected list and cell follows
        // from the two tables above.
        std::unique_ptr<db::Database> d = db::Database::create(m_dir->filePath(QStringLiteral("Data.db")));
        for (const Type &t : kTypes)
            app::InsertRow(*d, QStringLiteral("objtype"),
                           {{"Nr", t.nr},
                            {"Name", QString::fromUtf8(t.name)},
                            {"Parent", t.parent ? QVariant(t.parent) : QVariant()},
                            {"Ord", t.ord},
                            {"joined2suites", t.suites ? -1 : 0},
                            {"HaveNotPrices", t.noPrices ? -1 : 0}});
        for (const auto &[nr, name] : std::vector<std::pair<int, const char *>>{
                 {10, "Прованс: нижние"}, {20, "Модерн: верхние"}, {33, "Техника"}, {34, "Фурнитура"}})
            app::InsertRow(*d, QStringLiteral("ObjGroup"), {{"Nr", nr}, {"Name", QString::fromUtf8(name)}});
        // By Ord, Розница is listed before Базовый, while defaults proposes list 1.
        app::InsertRow(*d, QStringLiteral("pricegroup"), {{"Nr", 1}, {"Name", "Базовый"}, {"Ord", 2}});
        app::InsertRow(*d, QStringLiteral("pricegroup"), {{"Nr", 2}, {"Name", "Розница"}, {"Ord", 1}});
        app::InsertRow(*d, QStringLiteral("defaults"), {{"nrpricelist", 1}});
        for (const Obj &o : kObjects) {
            app::InsertRow(*d, QStringLiteral("object"),
                           {{"Nr", o.nr},
                            {"Art", QString::fromUtf8(o.art)},
                            {"Name", QString::fromUtf8(o.name)},
                            {"Type", o.type},
                            {"Grp", o.grp}});
            if (o.price >= 0)
                app::InsertRow(
                    *d, QStringLiteral("price"),
                    {{"pricegroup", 1}, {"object", o.nr}, {"Price", o.price}, {"CurrencyType", o.currency}});
            // Every object, priced in list 1 or not, gets price 1 in currency 0 in list 2.
            app::InsertRow(*d, QStringLiteral("price"),
                           {{"pricegroup", 2}, {"object", o.nr}, {"Price", 1.0}, {"CurrencyType", 0}});
        }
        // The database moves to the member only once filled, and the workspace is built over it
        // last; cleanupTestCase frees them in reverse.
        m_db = std::move(d);
        m_session.BasePath = m_dir->path();
        m_workspace = std::make_unique<scene::Workspace>(*m_db, m_session);
    }
    void init()
    {
        m_msgs.clear();
        app::setMessageHandler([this](const QString &text, short, short, const QString &) {
            m_msgs << text;
            // Every message is answered with the first result.
            return short(app::ResultFirst);
        });
    }
    void cleanup() { app::setMessageHandler(nullptr); }
    void cleanupTestCase()
    {
        m_workspace.reset();
        m_db.reset();
    }

    // The free objects: types not joined to suites, none checked; "..." joins the type before it,
    // the children of 100 are indented, short names, type 0, 100 and types without prices are left
    // out.
    void freeObjectsList()
    {
        // Type 9 has no item of its own: it is folded into Техника, which is marked with +;
        // children of 100 are indented by two spaces.
        const std::vector<PriceTypeItem> items = PriceTypeList(base(), PriceSide::Free, 0);
        QCOMPARE(texts(items),
                 (QStringList{"Ручки", "Техника +", "Мойки", "  Петли +", "  Ящики", "Петли угловые"}));
        for (const PriceTypeItem &i : items)
            QVERIFY(!i.checked);
        // The joined item carries the first type's number, 6.
        QCOMPARE(items[1].type, 6);
    }

    void suiteObjectsList()
    {
        const std::vector<PriceTypeItem> all = PriceTypeList(base(), PriceSide::Suites, 0);
        QCOMPARE(texts(all), (QStringList{"Шкафы нижние", "Шкафы верхние"}));
        // Suite-side items arrive checked, while free-side items arrive unchecked.
        QVERIFY(all[0].checked && all[1].checked);
        // A group offers only the types it has objects of.
        QCOMPARE(texts(PriceTypeList(base(), PriceSide::Suites, 20)), QStringList{"Шкафы верхние"});
        // Group 33 holds only appliances, which are free types, so the suite side offers nothing.
        QCOMPARE(texts(PriceTypeList(base(), PriceSide::Suites, 33)), QStringList());
    }

    void typesOfItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("alone") << "Ручки" << QList<int>{4};
        // A + item gathers either the following ... type or every descendant, as 103 under 101; an
        // item without + maps to its own type only.
        QTest::newRow("with the ... type after it") << "Техника +" << QList<int>{6, 9};
        QTest::newRow("indented: every descendant") << "  Петли +" << QList<int>{101, 103};
        QTest::newRow("indented without children") << "  Ящики" << QList<int>{102};
    }
    void typesOfItem()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, types);
        const PriceTypeItem i = item(PriceSide::Free, text);
        // A zero type means item() found no entry with this text.
        QVERIFY(i.type != 0);
        const std::vector<int> got = TypesOfItem(base(), i);
        QCOMPARE(QList<int>(got.begin(), got.end()), types);
    }

    // "Техника +" prints both types in one block in name order per type; an object without a price
    // record in the list and one priced 0 are printed with article and name only.
    void writesTheDocument()
    {
        PricePrintRequest request;
        request.priceList = 1;
        request.date = QDate(2026, 12, 13);
        request.items = PriceTypeList(base(), PriceSide::Free, 0);
        for (PriceTypeItem &i : request.items)
            i.checked = i.text == "Техника +" || i.text == "Мойки";
        const QString path = m_dir->filePath("prices.xlsx");
        QString error;
        QVERIFY2(WritePriceList(base(), request, path, &error), qPrintable(error));

        const QStringList strings = testxlsx::sharedStrings(path);
        const QString sheet = testxlsx::part(path, "xl/worksheets/sheet1.xml");
        auto cell = [&](const char *ref) {
            return testxlsx::cellValue(sheet, strings, QString::fromLatin1(ref));
        };
        QCOMPARE(cell("A1"), QStringLiteral("Прайс-лист \"Базовый\""));
        // The date cell holds the spreadsheet serial, which counts days from 1899-12-30.
        QCOMPARE(cell("C1"), QString::number(QDate(1899, 12, 30).daysTo(request.date)));
        // With no group, the second row, which carries the group header, is hidden.
        QVERIFY(sheet.contains(QRegularExpression("<row r=\"2\"[^>]* hidden=\"1\"")));
        QCOMPARE(cell("A3"), QStringLiteral("Техника +"));
        QVERIFY(sheet.contains("<mergeCell ref=\"A3:D3\"/>"));
        // Section header rows are merged across A:D and given a fixed height.
        QVERIFY(sheet.contains("<row r=\"3\" spans=\"1:5\" ht=\"15.75\" customHeight=\"1\">"));
        // Type 6 comes before type 9, each in name order. HD has no list-1 record and HDI is
        // priced 0, so both have an empty currency and price.
        const QStringList rows[] = {{"HB", "Варочная панель", "€", "290"},
                                    {"OV", "Духовой шкаф", "$", "380"},
                                    {"HD", "Вытяжка", "", ""},
                                    {"HDI", "Вытяжка островная", "", ""}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(testxlsx::cellValue(sheet, strings, CellName(3 + r, c)), rows[r][c]);
        QCOMPARE(cell("A8"), QStringLiteral("Мойки"));
        QVERIFY(sheet.contains("<mergeCell ref=\"A8:D8\"/>"));
        // Мойки has no objects, so only its header is written and A9 stays empty.
        QCOMPARE(cell("A9"), QString());
        QVERIFY(!strings.contains("Ручки"));
    }

    void suiteGroupHeader()
    {
        PricePrintRequest request;
        request.priceList = 2;
        // With group 10 set, A2 names the group, the row is shown, and only that group's suite
        // types print.
        request.group = 10;
        request.items = PriceTypeList(base(), PriceSide::Suites, 10);
        const QString path = m_dir->filePath("suite.xlsx");
        QString error;
        QVERIFY2(WritePriceList(base(), request, path, &error), qPrintable(error));
        const QStringList strings = testxlsx::sharedStrings(path);
        const QString sheet = testxlsx::part(path, "xl/worksheets/sheet1.xml");
        QCOMPARE(testxlsx::cellValue(sheet, strings, "A1"), QStringLiteral("Прайс-лист \"Розница\""));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "A2"), QStringLiteral("Гарнитур Прованс: нижние"));
        QVERIFY(!sheet.contains("hidden=\"1\""));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "B4"), QStringLiteral("Шкаф нижний 600"));
        // Object 1 is in currency 0 in list 2, so it prints $, although its list-1 record has
        // currency 2.
        QCOMPARE(testxlsx::cellValue(sheet, strings, "C4"), QStringLiteral("$"));
        QCOMPARE(testxlsx::cellValue(sheet, strings, "A5"), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // Each row breaks one precondition: an unknown list, an unknown group, no checked item, or
        // a folder that does not exist.
        QTest::newRow("unknown list") << 7 << 0 << true << "a.xlsx"
                                      << "Прайс-лист № 7 не найден";
        QTest::newRow("unknown group") << 1 << 77 << true << "a.xlsx"
                                       << "Группа объектов № 77 не найдена";
        QTest::newRow("nothing checked") << 1 << 0 << false << "a.xlsx"
                                         << "Не выбран ни один тип объектов";
        QTest::newRow("missing folder") << 1 << 0 << true << "no/a.xlsx"
                                        << "не существует";
    }
    void refusals()
    {
        QFETCH(int, list);
        QFETCH(int, group);
        QFETCH(bool, checked);
        QFETCH(QString, file);
        QFETCH(QString, message);
        PricePrintRequest request;
        request.priceList = list;
        request.group = group;
        request.items = PriceTypeList(base(), PriceSide::Free, 0);
        request.items[0].checked = checked;
        QString error;
        QVERIFY(!WritePriceList(base(), request, m_dir->filePath(file), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A refused request leaves no file behind.
        QVERIFY(!QFile::exists(m_dir->filePath(file)));
    }

    // The dialog: the proposed list, the sections and their type lists, printing into the
    // documents folder and opening the document, or saying where it is.
    void dialog()
    {
        QStringList opened;
        bool openerWorks = true;
        // The opener records each path; when told to fail, it fills the message that the dialog
        // then passes to the handler.
        fPrintPrices f(*m_workspace, nullptr, [&](const QString &path, QString *message) {
            opened << path;
            if (!openerWorks) *message = QStringLiteral("Документ в ") + path;
            return openerWorks;
        });
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Печать прайс-листов"));
        QCOMPARE(f.cPrice()->count(), 2);
        QCOMPARE(f.cPrice()->itemText(0), QStringLiteral("Розница"));
        // Розница comes first by Ord, but Базовый is selected as the list proposed in defaults.
        QCOMPARE(f.cPrice()->currentText(), QStringLiteral("Базовый"));
        QCOMPARE(f.cbSide()->currentIndex(), 0);
        QVERIFY(f.cbSuite()->isVisible());
        // The suite side starts on group 20, whose only type, Шкафы верхние, is listed and
        // selected.
        QCOMPARE(f.cbSuite()->currentText(), QStringLiteral("Модерн: верхние"));
        QCOMPARE(texts(f.items()), QStringList{"Шкафы верхние"});
        QCOMPARE(f.lstType()->currentRow(), 0);

        f.cbSide()->setCurrentIndex(1);
        QVERIFY(!f.cbSuite()->isVisible());
        // The free side shows the six items of the free list, all unchecked.
        QCOMPARE(f.lstType()->count(), 6);
        QCOMPARE(f.lstType()->item(1)->checkState(), Qt::Unchecked);
        // Nothing checked: nothing written.
        f.print();
        QVERIFY(f.lastDocument().isEmpty());
        QVERIFY(opened.isEmpty());

        f.lstType()->item(1)->setCheckState(Qt::Checked);
        f.print();
        // The document is named after the chosen list and written to the documents folder under
        // BasePath.
        const QString expected = m_dir->filePath("documents/Прайс-лист Базовый.xlsx");
        QCOMPARE(f.lastDocument(), expected);
        QCOMPARE(opened, QStringList{expected});
        QVERIFY(testxlsx::sharedStrings(expected).contains("Техника +"));
        QVERIFY(m_msgs.isEmpty());

        openerWorks = false;
        // Clicking OK prints again; the failing opener's message reaches the handler, and the
        // dialog still closes as accepted.
        QTest::mouseClick(f.cOK(), Qt::LeftButton);
        QCOMPARE(m_msgs, QStringList{QStringLiteral("Документ в ") + expected});
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(PrintPricesTest)
#include "printprices_test.moc"
