// Materials and palettes: colour components and display names, the number a new material gets,
// glass materials, the palettes a suite part or an object allows, the picker's grid rules and
// naming the colours picked from a picture.

#include "demobasefixture.h"
#include "materials.h"
#include "palettepicture.h"

#include <QtTest>

using namespace catalogue;
// Registers PaletteList with Qt's meta-type system, which QTest::addColumn<PaletteList> and QFETCH
// need for the allowedPalettes rows.
Q_DECLARE_METATYPE(catalogue::PaletteList)

class MaterialsTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;

private slots:
    // QtTest calls init before every test function and cleanup after it, so each test gets the
    // demo base opened anew; QVERIFY2 stops the test with the fixture's error text if opening
    // fails.
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
    }
    void cleanup() { m_base.close(); }

    // ColorComponent numbers the components 1 to 3 from the low byte up. For 0x0078FF, red is 0xFF
    // = 255, green is 0x78 = 120 and blue is 0. Index 0 or 4, a negative value or one above 24
    // bits all give -1.
    void colorComponents_data()
    {
        QTest::addColumn<qint64>("rgb");
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("expected");
        QTest::newRow("red is the low byte") << qint64(0x0078FF) << 1 << 255;
        QTest::newRow("green") << qint64(0x0078FF) << 2 << 120;
        QTest::newRow("blue") << qint64(0x0078FF) << 3 << 0;
        QTest::newRow("white blue") << qint64(0xFFFFFF) << 3 << 255;
        QTest::newRow("component 0") << qint64(0x0078FF) << 0 << -1;
        QTest::newRow("component 4") << qint64(0x0078FF) << 4 << -1;
        QTest::newRow("system colour") << qint64(-2147483633) << 1 << -1;
        QTest::newRow("above 24 bits") << qint64(0x1000000) << 1 << -1;
    }
    void colorComponents()
    {
        QFETCH(qint64, rgb);
        QFETCH(int, component);
        QFETCH(int, expected);
        QCOMPARE(ColorComponent(rgb, component), expected);
    }

    // LightenColor adds the amount to each component and clamps it to 0..255. For example, 250 +
    // 20 stops at 255 while 100 + 20 gives 120, and 10 - 20 stops at 0.
    void lightenClampsEachComponent()
    {
        QCOMPARE(LightenColor(Rgb(250, 10, 100), 20), Rgb(255, 30, 120));
        QCOMPARE(LightenColor(Rgb(250, 10, 100), -20), Rgb(230, 0, 80));
    }

    // Each row can run one SQL statement on the demo rows before the call. Material 8 sits in
    // palette 3 ("Фасады МДФ"), so deleting that palette leaves the bare colour name. An emptied
    // colour name keeps the "palette: " prefix in the full form but falls back to the RGB text in
    // name-only form. A colour of -1 with number 0 reads "..." in full and empty in name-only
    // form.
    void displayNames_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("nr");
        QTest::addColumn<qint64>("rgb");
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<QString>("expected");
        // The same colour is used in every row, so the RGB fallback text is always "RGB: 255, 120,
        // 0", with a space after each comma.
        const qint64 orange = Rgb(255, 120, 0);
        QTest::newRow("palette and colour") << "" << 8 << orange << false << "Фасады МДФ: Ваниль";
        QTest::newRow("name only") << "" << 8 << orange << true << "Ваниль";
        QTest::newRow("free colour") << "" << 0 << orange << false << "RGB: 255, 120, 0";
        QTest::newRow("missing number shows the colour")
            << "" << 9999 << orange << false << "RGB: 255, 120, 0";
        QTest::newRow("missing number, name only") << "" << 9999 << orange << true << "RGB: 255, 120, 0";
        QTest::newRow("no colour chosen") << "" << 0 << qint64(-1) << false << "...";
        QTest::newRow("no colour chosen, name only") << "" << 0 << qint64(-1) << true << "";
        QTest::newRow("palette gone") << "delete from palette where Nr=3" << 8 << orange << false << "Ваниль";
        QTest::newRow("empty name") << "update palcolor set Name='' where Nr=8" << 8 << orange << false
                                    << "Фасады МДФ: ";
        QTest::newRow("empty name, name only")
            << "update palcolor set Name='' where Nr=8" << 8 << orange << true << "RGB: 255, 120, 0";
    }
    void displayNames()
    {
        QFETCH(QString, setup);
        QFETCH(int, nr);
        QFETCH(qint64, rgb);
        QFETCH(bool, nameOnly);
        QFETCH(QString, expected);
        // An empty setup leaves the demo rows as loaded.
        if (!setup.isEmpty()) m_base.exec(setup);
        QCOMPARE(MaterialName(m_base.database(), nr, rgb, nameOnly), expected);
    }

    // Found and the two names come from palcolor and palette; number 0 and a number absent from
    // palcolor both come back not found with empty names.
    void storedMaterialReference_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("palette");
        QTest::newRow("palette entry") << 8 << true << "Ваниль"
                                       << "Фасады МДФ";
        QTest::newRow("free colour") << 0 << false << ""
                                     << "";
        QTest::newRow("number gone from palcolor") << 9999 << false << ""
                                                   << "";
    }
    void storedMaterialReference()
    {
        QFETCH(int, nr);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(QString, palette);
        // The stored colour wins over the palette's, so a changed palette entry never repaints a
        // finished design, and a missing number keeps its colour.
        const MaterialInfo info = DescribeMaterial(m_base.database(), {Rgb(1, 2, 3), nr});
        // The colour passed in, Rgb(1, 2, 3), comes back even for number 8, whose palette entry
        // holds another colour.
        QCOMPARE(info.Color, Rgb(1, 2, 3));
        QCOMPARE(info.Nr, nr);
        QCOMPARE(info.Found, found);
        QCOMPARE(info.Name, name);
        QCOMPARE(info.PaletteName, palette);
    }

    // A given number of -1, or one not in palcolor (500), stores a new row numbered one above the
    // highest Nr: 36 in the demo base. Deleting 20..34 still leaves 35 as the highest, so the
    // result stays 36, and an empty table starts at 1. An existing number (8) is rewritten in
    // place.
    void newMaterialNumber_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expected");
        QTest::newRow("new material after the highest") << "" << -1 << 36;
        QTest::newRow("gaps are not reused") << "delete from palcolor where Nr between 20 and 34" << -1 << 36;
        QTest::newRow("empty table starts at 1") << "delete from palcolor" << -1 << 1;
        QTest::newRow("unknown number makes a new one") << "" << 500 << 36;
        QTest::newRow("existing number is edited") << "" << 8 << 8;
    }
    void newMaterialNumber()
    {
        QFETCH(QString, setup);
        QFETCH(int, given);
        QFETCH(int, expected);
        if (!setup.isEmpty()) m_base.exec(setup);
        // Counting rows before and after tells an insert from an edit: the difference is 1 for
        // every new number and 0 only for the edited 8.
        const int before = m_base.scalar("select count(*) from palcolor").toInt();
        const std::int32_t nr =
            StoreMaterial(m_base.database(), given, 6, "Оливковый глянец", "OL", Rgb(128, 128, 0));
        QCOMPARE(nr, expected);
        const std::optional<MaterialRec> m = FindMaterial(m_base.database(), nr);
        QVERIFY(m);
        QCOMPARE(m->Name, QStringLiteral("Оливковый глянец"));
        QCOMPARE(m->Color, Rgb(128, 128, 0));
        const int after = m_base.scalar("select count(*) from palcolor").toInt();
        QCOMPARE(after - before, given == 8 ? 0 : 1);
        // An edited material stays in its palette.
        QCOMPARE(m->Palette, given == 8 ? 3 : 6);
    }

    // IsGlassColor is true for materials of a glass palette (11 and 28 here, in two different
    // palettes) and false for number 0, for a front decor and for a number not in palcolor.
    void glassMaterials_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<bool>("glass");
        QTest::newRow("free colour") << 0 << false;
        QTest::newRow("clear glass") << 11 << true;
        QTest::newRow("second glass palette") << 28 << true;
        QTest::newRow("front decor") << 8 << false;
        QTest::newRow("unknown number") << 9999 << false;
    }
    void glassMaterials()
    {
        QFETCH(int, nr);
        QFETCH(bool, glass);
        QCOMPARE(IsGlassColor(m_base.database(), nr), glass);
    }

    // The "what" text encodes the call: "object N" calls ObjectPalettes, "suite N part [group]"
    // calls SuitePalettes. An object or suite with no rows, or an unknown suite, yields
    // AllPalettes() rather than an empty list.
    void allowedPalettes_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<PaletteList>("expected");
        QTest::newRow("worktop object") << "object 301" << PaletteList{5};
        QTest::newRow("object without rows") << "object 101" << AllPalettes();
        QTest::newRow("suite fronts, every group") << "suite 1 f" << PaletteList{3, 7};
        QTest::newRow("glazed fronts only") << "suite 2 f 1" << PaletteList{6};
        QTest::newRow("suite without insert rows") << "suite 2 e" << AllPalettes();
        QTest::newRow("glass rows have no group") << "suite 1 g" << PaletteList{4, 8};
        QTest::newRow("unknown suite") << "suite 9 m" << AllPalettes();
    }
    void allowedPalettes()
    {
        QFETCH(QString, what);
        QFETCH(PaletteList, expected);
        // For example, "suite 2 f 1" splits into four parts and passes group 1, while "suite 1 f"
        // has three parts and passes -1, meaning every group.
        const QStringList w = what.split(' ');
        PaletteList got;
        if (w[0] == "object")
            got = ObjectPalettes(m_base.database(), w[1].toInt());
        else
            got = SuitePalettes(m_base.database(), w[1].toInt(), w[2], w.size() > 3 ? w[3].toInt() : -1);
        QCOMPARE(got, expected);
    }

    // After explicit palettes are written and read back in the given order, writing AllPalettes()
    // leaves no ObjPalette rows for object 101. An object without rows reads back as
    // AllPalettes().
    void objectPalettesAreRewritten()
    {
        WriteObjectPalettes(m_base.database(), 101, {6, 3});
        QCOMPARE(ObjectPalettes(m_base.database(), 101), (PaletteList{6, 3}));
        WriteObjectPalettes(m_base.database(), 101, AllPalettes());
        QCOMPARE(ObjectPalettes(m_base.database(), 101), AllPalettes());
        QCOMPARE(m_base.scalar("select count(*) from ObjPalette where object=101").toInt(), 0);
    }

    // The full menu ends with three fixed items: a separator, the "RGB" grid and the free colour
    // "произвольный". The palettes before them are ordered by type.
    void paletteMenu()
    {
        std::vector<PaletteMenuItem> all = PaletteMenu(m_base.database(), AllPalettes());
        QVERIFY(all.size() > 3);
        QCOMPARE(all[all.size() - 3].kind, PaletteMenuItem::Separator);
        QCOMPARE(all[all.size() - 2].caption, QStringLiteral("RGB"));
        QCOMPARE(all.back().caption, QStringLiteral("произвольный"));
        QCOMPARE(all.front().caption, QStringLiteral("Базовые цвета")); // type 1 first

        // Only the listed palettes, in listing order (type, name), and no grid or free colour.
        std::vector<PaletteMenuItem> some = PaletteMenu(m_base.database(), {4, 6, 77});
        QCOMPARE(some.size(), size_t(2));
        QCOMPARE(some[0].palette, 6);
        QCOMPARE(some[1].palette, 4);
    }

    // StartPalette gives the palette of a material number (8 lies in palette 3), and -1 for the
    // free colour 0 or an unknown number.
    void startPalette()
    {
        QCOMPARE(StartPalette(m_base.database(), 8), 3);
        QCOMPARE(StartPalette(m_base.database(), 0), -1);
        QCOMPARE(StartPalette(m_base.database(), 9999), -1);
    }

    // Rows are the cell count divided by the columns, rounded up. For example, 100 cells in 21
    // columns need 5 rows (84 < 100 ≤ 105), and 2602 cells in 51 columns need 52 rows (51 × 51 =
    // 2601). The 280 RGB cells in 40 columns make 7 rows, and palette 0 gets 24 columns.
    void gridLayout_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("palette");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("one colour") << 1 << 3 << 1 << 1;
        QTest::newRow("two colours") << 2 << 3 << 3 << 1;
        QTest::newRow("a hundred") << 100 << 3 << 21 << 5;
        QTest::newRow("from 2602 on, 51 columns") << 2602 << 3 << 51 << 52;
        QTest::newRow("palette 0") << 10 << 0 << 24 << 1;
        QTest::newRow("RGB grid") << 280 << RgbGridPalette << 40 << 7;
    }
    void gridLayout()
    {
        QFETCH(int, cells);
        QFETCH(int, palette);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // The third argument is the space above the cells: the height checked is 30 plus 15 pixels
        // per row.
        const PaletteGrid g(cells, palette, 30);
        QCOMPARE(g.highestColumn() + 1, columns);
        QCOMPARE(g.rows(), rows);
        QCOMPARE(g.clientSize().height(), 30 + rows * 15);
    }

    // The width is the column count times 15, but never less than Twips(5000). One cell therefore
    // gets the minimum, while 51 columns give 765 pixels and the RGB grid 600. The last check
    // shows Twips(4095) is narrower than the RGB grid's 600.
    void gridWindowHasAMinimumWidth()
    {
        QCOMPARE(PaletteGrid(1, 3, 30).clientSize().width(), Twips(5000));
        QCOMPARE(PaletteGrid(2602, 3, 30).clientSize().width(), 51 * 15);
        QCOMPARE(PaletteGrid(280, RgbGridPalette, 30).clientSize().width(), 40 * 15);
        QVERIFY(Twips(4095) < 40 * 15);
    }

    // With 7 cells in 6 columns, row 0 holds cells 0..5 and row 1 holds only cell 6, at x 0. A
    // point left of or above the grid maps to cell 0. A point beyond the short row, or far
    // outside, maps to the last cell, 6. An empty grid gives -1.
    void pointerHighlightsTheNearestCell()
    {
        const PaletteGrid g(7, 3, 30); // 6 columns: the last row holds one cell
        QCOMPARE(g.highestColumn(), 5);
        QCOMPARE(g.cellAt(QPoint(-20, -20)), 0);
        QCOMPARE(g.cellAt(QPoint(2 * 15 + 7, 30 + 7)), 2);
        QCOMPARE(g.cellAt(QPoint(4 * 15 + 7, 30 + 15 + 7)), 6); // past the end of the short row
        QCOMPARE(g.cellAt(QPoint(5000, 5000)), 6);
        // Cell 6 is at column 0, row 1: y = 30 + 1 × 15 = 45.
        QCOMPARE(g.cellRect(6), QRect(0, 45, 15, 15));
        QCOMPARE(PaletteGrid(0, 3, 30).cellAt(QPoint(0, 30)), -1);
    }

    // The RGB grid is 7 rows by 40 columns, indexed row × 40 + column. Each cell is named by its
    // components without spaces, carries number 0, and its name matches RgbText of its colour.
    void rgbGrid_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << 0 << "255,120,120";
        QTest::newRow("first column, last row") << 6 << 0 << "135,0,0";
        QTest::newRow("yellows start") << 0 << 7 << "255,255,140";
        QTest::newRow("yellows use 22 a row") << 6 << 12 << "23,123,8";
        QTest::newRow("darkest grey") << 6 << 39 << "75,75,75";
        QTest::newRow("lightest grey") << 0 << 39 << "255,255,255";
    }
    void rgbGrid()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        const std::vector<PaletteCell> cells = RgbGridCells();
        QCOMPARE(cells.size(), size_t(280));
        const PaletteCell &c = cells[size_t(row * 40 + column)];
        QCOMPARE(c.Name, name);
        QCOMPARE(c.Nr, 0);
        QCOMPARE(RgbText(c.Color), name);
        const QStringList parts = name.split(',');
        QCOMPARE(c.Color, Rgb(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()));
    }

    // Palette 3 holds six cells, ordered by name with blanks trimmed, so "  Абрикос  " (number 9)
    // comes first. A palette with no rows, 77, gives no cells.
    void paletteCellsAreByName()
    {
        m_base.exec("update palcolor set Name='  Абрикос  ' where Nr=9");
        const std::vector<PaletteCell> cells = PaletteCells(m_base.database(), 3);
        QCOMPARE(cells.size(), size_t(6));
        QCOMPARE(cells.front().Name, QStringLiteral("Абрикос")); // trimmed
        QCOMPARE(cells.front().Nr, 9);
        QVERIFY(PaletteCells(m_base.database(), 77).empty());
    }

    // StoredName pads an all-digit name on the left to four characters: "7" becomes three spaces
    // and 7, "123" gets one space. Longer numbers and names with any non-digit stay as typed.
    void pictureColourNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short number is padded") << "7"
                                                << "   7";
        QTest::newRow("three digits") << "123"
                                      << " 123";
        QTest::newRow("long number unchanged") << "12345"
                                               << "12345";
        QTest::newRow("words unchanged") << "Охра"
                                         << "Охра";
        QTest::newRow("mixed unchanged") << "7a"
                                         << "7a";
    }
    void pictureColourNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(PaletteFromPicture::StoredName(typed), stored);
    }

    // The proposal starts empty and after storing "7" becomes the next number, "8". The lookup
    // needs the padded name "   7". Only the first save adds a row: the missing palette, the blank
    // name, the kept name and the replacement all leave the row count as it was.
    void savingPickedColours()
    {
        PaletteFromPicture names;
        QCOMPARE(names.proposal(), QString());
        // The callback answers the replace question, and here it always says no.
        const auto never = [] { return false; };
        QCOMPARE(names.Save(m_base.database(), 1, "7", Rgb(1, 2, 3), never),
                 PaletteFromPicture::Outcome::Stored);
        QCOMPARE(names.proposal(), QStringLiteral("8"));
        QVERIFY(FindMaterialByName(m_base.database(), 1, "   7"));

        const int before = m_base.scalar("select count(*) from palcolor").toInt();
        QCOMPARE(names.Save(m_base.database(), -1, "9", Rgb(1, 2, 3), never),
                 PaletteFromPicture::Outcome::NoPalette);
        QCOMPARE(names.Save(m_base.database(), 1, "   ", Rgb(1, 2, 3), never),
                 PaletteFromPicture::Outcome::EmptyName);
        // A taken name is kept unless the user agrees to replace it.
        QCOMPARE(names.Save(m_base.database(), 1, "7", Rgb(9, 9, 9), never),
                 PaletteFromPicture::Outcome::Kept);
        QCOMPARE(FindMaterial(m_base.database(), *FindMaterialByName(m_base.database(), 1, "   7"))->Color,
                 Rgb(1, 2, 3));
        QCOMPARE(names.Save(m_base.database(), 1, "7", Rgb(9, 9, 9), [] { return true; }),
                 PaletteFromPicture::Outcome::Replaced);
        QCOMPARE(FindMaterial(m_base.database(), *FindMaterialByName(m_base.database(), 1, "   7"))->Color,
                 Rgb(9, 9, 9));
        QCOMPARE(m_base.scalar("select count(*) from palcolor").toInt(), before);
    }

    // PixelColor gives the pixel at an in-image point and nothing for x = 4 in a 4-wide image, for
    // a negative coordinate or for a null image. InvertedColor takes each component from 255: 200,
    // 100, 50 become 55, 155, 205.
    void pixelsOfAPicture()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        image.setPixelColor(3, 2, QColor(200, 100, 50));
        QCOMPARE(PixelColor(image, QPoint(3, 2)), std::optional<RgbValue>(Rgb(200, 100, 50)));
        QCOMPARE(PixelColor(image, QPoint(0, 0)), std::optional<RgbValue>(Rgb(10, 20, 30)));
        QVERIFY(!PixelColor(image, QPoint(4, 0)));
        QVERIFY(!PixelColor(image, QPoint(-1, 1)));
        QVERIFY(!PixelColor(QImage(), QPoint(0, 0)));
        QCOMPARE(InvertedColor(Rgb(200, 100, 50)), Rgb(55, 155, 205));
    }

    // A 3200×1000 picture on a 1600×1000 screen has ratios 2 and 1; dividing by the larger, 2,
    // gives 1600×500, and the window takes the same size. The 50×20 picture keeps its size while
    // the window grows to Twips(7275) by Twips(1500).
    void pictureWindowFitsTheScreen()
    {
        const QSize screen(1600, 1000);
        // A small picture: the window is widened and heightened to its minimum.
        PictureFit small = FitPicture(QSize(50, 20), QSize(10, 10), 40, screen);
        QCOMPARE(small.picture, QSize(50, 20));
        QCOMPARE(small.window, QSize(Twips(7275), Twips(1500)));
        // A picture larger than the screen is scaled down by the larger ratio.
        PictureFit big = FitPicture(QSize(3200, 1000), QSize(0, 0), 0, screen);
        QCOMPARE(big.picture, QSize(1600, 500));
        QCOMPARE(big.window, QSize(1600, 500));
    }
};

// The test runs under a QCoreApplication, since none of these tests creates a widget.
QTEST_GUILESS_MAIN(MaterialsTest)
#include "materials_test.moc"
