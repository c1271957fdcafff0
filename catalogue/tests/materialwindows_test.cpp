// The material windows: the picker hands the chosen material to its caller and nothing on cancel,
// opens on the RGB grid for a material it cannot find, the colour button shows and changes its
// material, the material and palette-list dialogs store what they should, the picture dialog
// survives a picture it cannot read, and the facade-colours dialog changes only what was chosen.

#include "button.h"
#include "demobasefixture.h"
#include "faccess.h"
#include "fclippicture.h"
#include "feditcolor.h"
#include "feditfrontcolors.h"
#include "feditpalettelist.h"
#include "fpalette.h"
#include "frontrec.h"
#include "maketloader.h"
#include "materialbutton.h"
#include "scene.h"
#include "startup.h"
#include "workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace catalogue;
namespace demo = geometry::demo;

// Each test opens the demo base with message boxes turned off. The tests then read any message a
// window raised, with its text and title, from m_base.messages.
class MaterialWindowsTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;

    // Presses a key on the modal picker once it is shown.
    static void keyOnModalPicker(Qt::Key key)
    {
        // Choose blocks in the picker's modal loop until it closes, so the key press has to be
        // queued before the call. The zero-delay timer fires once that loop runs and the picker is
        // visible.
        QTimer::singleShot(0, [key] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *picker = qobject_cast<fPalette *>(w); picker && picker->isVisible())
                    QTest::keyClick(picker, key);
        });
    }

private slots:
    void init()
    {
        QString err;
        QVERIFY2(m_base.open(&err), qPrintable(err));
        // Message boxes are turned off so that a failing Accept or picture load records its
        // message instead of waiting for a click.
        app::setMsgBoxActive(false);
    }
    void cleanup() { m_base.close(); }

    void pickerHandsThePointedMaterialToItsCaller()
    {
        Button button;
        QLabel label;
        // The joined button and label start with Ваниль's colour and number 8, so the picker opens
        // on palette 3, where material 8 lies.
        button.setBackColor(ToQColor(Rgb(243, 229, 171)));
        SetTagNumber(&label, 8);
        fPalette picker(m_base.workspace());
        QSignalSpy spy(&picker, &fPalette::picked);
        picker.SetJoinedControls(&button, &label, false);
        picker.SetAdmCPal(SuitePalettes(m_base.database(), demo::SuiteProvence, "f"),
                          StartPalette(m_base.database(), 8));
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.shownPalette(), 3);
        QCOMPARE(picker.fbPalette->caption(), QStringLiteral("Фасады МДФ"));
        // The suite's fronts allow palettes 3 and 7 only, so the menu holds just those two, with
        // no RGB grid or free colour.
        QCOMPARE(picker.menuItems().size(), size_t(2)); // "Фасады МДФ" and "Фасады шпон", no RGB

        // Cells by name: Белый матовый, Бордо, Ваниль, ...
        const QRect third = picker.grid().cellRect(2);
        // Moving the pointer only previews the cell under it in lName and in lColor's tooltip.
        // Nothing is picked yet and no signal fires.
        QTest::mouseMove(&picker, third.center());
        QCOMPARE(picker.lName->text(), QStringLiteral("Ваниль"));
        QCOMPARE(picker.lColor->toolTip(), QStringLiteral("RGB: 243,229,171"));
        const QRect second = picker.grid().cellRect(1);
        QTest::mouseMove(&picker, second.center());
        // Releasing the button over a cell picks it. Cell 1 by name is Бордо, number 9, whose
        // number, "palette: name" text and colour go into the joined label and button.
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, second.center());

        QCOMPARE(spy.size(), 1);
        QCOMPARE(TagNumber(&label), 9);
        QCOMPARE(label.text(), QStringLiteral("Фасады МДФ: Бордо"));
        QCOMPARE(FromQColor(button.backColor()), Rgb(128, 28, 40));
        QVERIFY(!picker.isVisible()); // modeless: hidden after the pick
    }

    void chooseReturnsThePickAndNothingOnCancel()
    {
        // Escape closes the picker without a pick, so Choose returns an empty optional.
        keyOnModalPicker(Qt::Key_Escape);
        QCOMPARE(fPalette::Choose(m_base.workspace(), nullptr, AllPalettes(), {Rgb(243, 229, 171), 8}),
                 std::optional<MaterialColor>());

        // Enter picks the highlighted cell: the first colour by name of the current material's palette.
        keyOnModalPicker(Qt::Key_Return);
        // The current material 25 belongs to palette 7, so the picker opens there. Enter then
        // picks its first cell by name, number 24.
        const std::optional<MaterialColor> picked =
            fPalette::Choose(m_base.workspace(), nullptr, {7}, {Rgb(110, 74, 50), 25});
        QVERIFY(picked);
        QCOMPARE(*picked, (MaterialColor{Rgb(222, 196, 152), 24})); // "Дуб светлый шпон"
    }

    void missingMaterialOpensTheRgbGrid_data()
    {
        QTest::addColumn<int>("nr");
        QTest::newRow("free colour") << 0;
        QTest::newRow("number not in palcolor") << 9999;
    }
    // Even though only palette 3 is allowed, a material the picker cannot find opens on the full
    // 280-cell RGB grid. The caption then reads "RGB".
    void missingMaterialOpensTheRgbGrid()
    {
        QFETCH(int, nr);
        MaterialButton b(m_base.workspace());
        b.setAllowedPalettes({3}); // no "RGB" item in the menu
        b.setMaterial({Rgb(1, 2, 3), nr});
        QCOMPARE(b.lColor->text(), QStringLiteral("RGB: 1, 2, 3"));
        b.choose();
        QVERIFY(b.picker());
        QCOMPARE(b.picker()->shownPalette(), RgbGridPalette);
        QCOMPARE(b.picker()->cells().size(), size_t(280));
        QCOMPARE(b.picker()->fbPalette->caption(), QStringLiteral("RGB"));
        QVERIFY(b.pickerActive());

        // A grid colour has number 0 and is later named by its components.
        QSignalSpy spy(&b, &MaterialButton::materialChanged);
        // Cell 0 of the RGB grid is 255,120,120, as checked in the grid tests.
        const QPoint first = b.picker()->grid().cellRect(0).center();
        QTest::mouseMove(b.picker(), first);
        QTest::mouseRelease(b.picker(), Qt::LeftButton, {}, first);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(b.material(), (MaterialColor{Rgb(255, 120, 120), 0}));
        QCOMPARE(MaterialName(m_base.database(), b.material().ColorNr, b.material().Color),
                 QStringLiteral("RGB: 255, 120, 120"));
    }

    // The picker opens in a window of its own beside the colour button that called it: under it,
    // or above it when the screen ends below, always whole on the screen.
    void pickerOpensBesideItsButton()
    {
        // The loop places the dialog near the top of the screen and then near its bottom. The
        // picker must open under the button (less than 10 px below, left edges aligned) in the
        // first case and above it in the second, never covering the button and always inside the
        // available area.
        QWidget dialog;
        dialog.resize(360, 140);
        auto *b = new MaterialButton(m_base.workspace(), &dialog);
        b->setGeometry(20, 20, 300, 24);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect avail = dialog.screen()->availableGeometry();
        for (const int top : {avail.top() + 40, avail.bottom() - 120}) {
            dialog.move(avail.left() + 30, top);
            QCoreApplication::processEvents();
            QTest::mouseClick(b->fbColor, Qt::LeftButton);
            fPalette *picker = b->picker();
            QVERIFY(picker);
            QVERIFY(picker->isVisible());
            // The title-bar flag shows the picker opens as a window of its own rather than a child
            // drawn inside the dialog.
            QVERIFY(picker->windowFlags() & Qt::WindowTitleHint);
            // Mapping the button to global coordinates lets it be compared with the picker's
            // frameGeometry, which is in screen coordinates and includes the frame.
            const QRect button(b->fbColor->mapToGlobal(QPoint(0, 0)), b->fbColor->size());
            const QRect frame = picker->frameGeometry();
            QVERIFY2(avail.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
            QVERIFY(!frame.intersects(button));
            if (top < avail.center().y()) {
                QVERIFY(frame.top() > button.bottom());
                QVERIFY(frame.top() - button.bottom() < 10);
                QCOMPARE(frame.left(), button.left());
            } else {
                QVERIFY(frame.bottom() < button.top());
            }
            // Hiding the picker lets the next click on the button open it again at the new place.
            picker->hide();
        }
    }

    void unknownPaletteReadsNotFound()
    {
        fPalette picker(m_base.workspace());
        picker.SetJoinedControls(nullptr, nullptr, true);
        // Palette 77 does not exist: the caption reads "Не найдена", the grid has no cells, and
        // the window still keeps the minimum width of Twips(5000).
        picker.SetAdmCPal(AllPalettes(), 77);
        QCOMPARE(picker.fbPalette->caption(), QStringLiteral("Не найдена"));
        QVERIFY(picker.cells().empty());
        QVERIFY(picker.width() >= Twips(5000));
    }

    void freeColourIsPickedWithNumberZero()
    {
        Button button;
        QLabel label;
        fPalette picker(m_base.workspace());
        // The chooser is replaced by a lambda, so no colour dialog opens during the test. The last
        // menu item, the free colour, passes the chooser's colour to the joined controls with
        // number 0.
        picker.setFreeColorChooser([](const QColor &, QWidget *) { return QColor(12, 34, 56); });
        picker.SetJoinedControls(&button, &label, false);
        picker.SetAdmCPal(AllPalettes(), -1);
        const std::vector<PaletteMenuItem> &menu = picker.menuItems();
        QCOMPARE(menu.back().kind, PaletteMenuItem::FreeColor);
        picker.ChooseMenuItem(int(menu.size()) - 1);
        QCOMPARE(TagNumber(&label), 0);
        QCOMPARE(FromQColor(button.backColor()), Rgb(12, 34, 56));
        QVERIFY(label.text().endsWith(QStringLiteral(": 12,34,56")));

        // A cancelled free colour picks nothing.
        picker.setFreeColorChooser([](const QColor &, QWidget *) { return QColor(); });
        // The controls are joined again before the second attempt, which starts from a freshly
        // joined state.
        picker.SetJoinedControls(&button, &label, false);
        QSignalSpy spy(&picker, &fPalette::picked);
        picker.ChooseMenuItem(int(menu.size()) - 1);
        QCOMPARE(spy.size(), 0);
        QVERIFY(picker.isVisible());
    }

    void colourButtonShowsTheMaterialName()
    {
        MaterialButton b(m_base.workspace());
        // setMaterial fills the label with the material name, the button with its colour, and the
        // label's tag with its number.
        b.setMaterial({Rgb(243, 229, 171), 8});
        QCOMPARE(b.lColor->text(), QStringLiteral("Фасады МДФ: Ваниль"));
        QCOMPARE(FromQColor(b.fbColor->backColor()), Rgb(243, 229, 171));
        QCOMPARE(TagNumber(b.lColor), 8);
        // Colour -1 with number 0 means no colour chosen, shown as "...", the same as
        // MaterialName's full form.
        b.setMaterial({-1, 0});
        QCOMPARE(b.lColor->text(), QStringLiteral("..."));
    }

    void materialDialogStores_data()
    {
        QTest::addColumn<int>("palette");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("message");
        // Palette 4 switches the dialog to glass mode: the colour button is disabled and the
        // stored colour is GlassColor instead of InitialColor. A blank name, or a colour cleared
        // to -1, refuses to store and raises one message titled "Новый материал".
        QTest::newRow("decor") << 6 << "Оливковый глянец" << true << int(fEditColor::InitialColor) << "";
        QTest::newRow("glass palette stores the glass colour")
            << 4 << "Стекло с гравировкой" << true << int(fEditColor::GlassColor) << "";
        QTest::newRow("empty name") << 6 << "" << false << 0 << "Необходимо ввести наименование";
        QTest::newRow("no colour chosen") << 6 << "Оливковый" << false << -1 << "Выберите цвет";
    }
    void materialDialogStores()
    {
        QFETCH(int, palette);
        QFETCH(QString, name);
        QFETCH(bool, stored);
        QFETCH(int, color);
        QFETCH(QString, message);
        fEditColor w(m_base.workspace());
        w.SetPalette(palette);
        w.SetEdit(-1);
        QCOMPARE(w.glassMode(), palette == 4);
        QCOMPARE(w.fbColor->fbColor->isEnabled(), palette != 4);
        // Clearing the button to {-1, 0} is how a row says no colour was chosen.
        if (color < 0) w.fbColor->setMaterial({-1, 0});
        w.tName->setText(name);
        w.tArt->setText("ART");
        QSignalSpy spy(&w, &fEditColor::materialStored);
        // Accept returns whether a row was stored. Only then does materialStored fire once,
        // carrying the new number.
        QCOMPARE(w.Accept(), stored);
        QCOMPARE(spy.size(), stored ? 1 : 0);
        if (stored) {
            // SetEdit(-1) makes a new material, which takes number 36, one above the demo base's
            // highest.
            QCOMPARE(spy[0][0].toInt(), 36);
            const std::optional<MaterialRec> m = FindMaterial(m_base.database(), 36);
            QVERIFY(m);
            QCOMPARE(m->Palette, palette);
            QCOMPARE(m->Color, color);
            QCOMPARE(m->Art, QStringLiteral("ART"));
        } else {
            QVERIFY(!FindMaterial(m_base.database(), 36));
            QCOMPARE(m_base.messages.size(), 1);
            QCOMPARE(m_base.messages[0].text, message);
            QCOMPARE(m_base.messages[0].title, QStringLiteral("Новый материал"));
            // Without a colour the picker opens on the colour button.
            QCOMPARE(w.fbColor->pickerActive(), color < 0);
        }
    }

    void materialDialogHandsOverToItsOwner()
    {
        // With JoinForm set, Accept hands the edited number and the glass flag to the owner's
        // callback. The callback may change the number, and materialStored carries the changed
        // value, 77 here, rather than the original 8.
        fEditColor w(m_base.workspace());
        w.SetPalette(3);
        w.SetEdit(8);
        QCOMPARE(w.tName->text(), QStringLiteral("Ваниль"));
        QCOMPARE(w.tArt->text(), QStringLiteral("VN"));
        int given = 0;
        bool glass = true;
        w.JoinForm([&](std::int32_t &nr, bool isGlass) {
            given = nr;
            glass = isGlass;
            nr = 77;
        });
        QSignalSpy spy(&w, &fEditColor::materialStored);
        QVERIFY(w.Accept());
        QCOMPARE(given, 8);
        QVERIFY(!glass);
        QCOMPARE(spy[0][0].toInt(), 77);
        QCOMPARE(FindMaterial(m_base.database(), 8)->Name,
                 QStringLiteral("Ваниль")); // the owner stores, not the dialog
    }

    void paletteListTicksAndRewrites()
    {
        QListWidget glassList;
        // The object name "lstGlass" is what sets this list apart from the unnamed one below. With
        // it the dialog is titled "Стекло" and offers the two glass palettes; without it, it
        // offers seven palettes under "Группы материалов".
        glassList.setObjectName("lstGlass");
        auto *item = new QListWidgetItem("Стекло", &glassList);
        // Each list item holds its palette number in UserRole. Palette 4 being present here is why
        // the first offered item starts ticked.
        item->setData(Qt::UserRole, 4);
        int calls = 0, group = -1;
        fEditPaletteList w(m_base.workspace());
        w.SetEdit(&glassList, 1, [&](QListWidget *, int cupGroup) { ++calls, group = cupGroup; });
        QCOMPARE(w.windowTitle(), QStringLiteral("Стекло"));
        QCOMPARE(w.Lst->count(), 2); // the two glass palettes
        QCOMPARE(w.Lst->item(0)->checkState(), Qt::Checked);
        QCOMPARE(w.Lst->item(1)->checkState(), Qt::Unchecked);
        w.Lst->item(0)->setCheckState(Qt::Unchecked);
        w.Lst->item(1)->setCheckState(Qt::Checked);
        // Accept rewrites the editor's list from the ticked items, leaving only palette 8, and
        // calls the callback once with the group given to SetEdit, 1.
        w.Accept();
        QCOMPARE(calls, 1);
        QCOMPARE(group, 1);
        QCOMPARE(glassList.count(), 1);
        QCOMPARE(glassList.item(0)->data(Qt::UserRole).toInt(), 8);

        // Cancel leaves the editor's list alone; other lists offer the other palettes.
        QListWidget fronts;
        fEditPaletteList other(m_base.workspace());
        other.SetEdit(&fronts, 0, [&](QListWidget *, int) { ++calls; });
        QCOMPARE(other.windowTitle(), QStringLiteral("Группы материалов"));
        QCOMPARE(other.Lst->count(), 7);
        other.Lst->item(0)->setCheckState(Qt::Checked);
        // A rejected dialog neither calls the callback nor fills the list, so calls stays at 1
        // from the first dialog.
        other.reject();
        QCOMPARE(fronts.count(), 0);
        QCOMPARE(calls, 1);
    }

    void unreadablePictureIsReported()
    {
        const QString bad = m_base.path() + "/broken.bmp";
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts like a bitmap but holds no image, so it cannot be read even though its
        // name and first bytes look right.
        f.write("BM this is not a bitmap");
        f.close();

        fClipPicture w(m_base.workspace());
        QCOMPARE(w.cPalette->count(), 9);
        QVERIFY(!w.LoadPicture(bad));
        QVERIFY(!w.LoadPicture(m_base.path() + "/missing.jpg"));
        // Each failed load, the broken file and then the missing one, raises one message naming
        // the file. The picture stays null afterwards, so no pixel can be picked, and screen
        // updates are enabled again.
        QCOMPARE(m_base.messages.size(), 2);
        QVERIFY(m_base.messages[0].text.contains("broken.bmp"));
        QCOMPARE(m_base.messages[0].title, QStringLiteral("Заполнение палитры из рисунка"));
        QVERIFY(w.picture().isNull());
        QVERIFY(!w.PickAt(QPoint(1, 1)));
        QVERIFY(w.updatesEnabled());
    }

    void pictureColourIsStoredUnderTheTypedName()
    {
        const QString good = m_base.path() + "/swatch.png";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 60));
        QVERIFY(image.save(good));

        fClipPicture w(m_base.workspace());
        QStringList asked;
        // The name prompt is replaced by a lambda that records each title and proposal and always
        // answers "7".
        w.setAskName([&](const QString &title, const QString &proposal) -> std::optional<QString> {
            asked << title + "|" + proposal;
            return QStringLiteral("7");
        });
        QVERIFY(w.LoadPicture(good));
        QCOMPARE(w.picture().size(), QSize(40, 30));
        // Pressing the mouse shows the colour under the pointer. Releasing it saves that colour
        // under the typed name in the selected palette, here Базовые цвета (palette 1). The first
        // save proposes no name.
        QTest::mousePress(w.Image1, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.lColor->text(), QStringLiteral("90,140,60"));
        QTest::mouseRelease(w.Image1, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(asked, QStringList{"Сохранение в палитре Базовые цвета|"});
        // The typed "7" is stored padded to "   7", as StoredName does.
        const std::optional<std::int32_t> nr = FindMaterialByName(m_base.database(), 1, "   7");
        QVERIFY(nr);
        QCOMPARE(FindMaterial(m_base.database(), *nr)->Color, Rgb(90, 140, 60));
        QCOMPARE(w.names().proposal(), QStringLiteral("8"));

        // Without a palette nothing is stored.
        w.cPalette->setCurrentIndex(-1);
        w.SaveColor();
        QCOMPARE(m_base.messages.back().text, QStringLiteral("Выберите палитру"));
    }

    void frontColoursChangeOnlyWhatWasChosen()
    {
        scene::Scene scene(m_base.workspace());
        // The scene gets the Provence base 600 and a glazed wall cabinet. The dialog is later
        // opened on record 0, the base, and on the glazed one's head record.
        QVERIFY(
            geometry::LoadCatalogueObject(scene, demo::object(demo::SuiteProvence, demo::Base600), {}).ok());
        QVERIFY(geometry::LoadCatalogueObject(scene, demo::object(demo::SuiteProvence, demo::WallGlazed600),
                                              {1000, 0, 0, 1400, 0})
                    .ok());
        int glazedHead = -1;
        // The loop skips record 0, which the first dialog edits, and keeps the last record marked
        // IsHead as the glazed object.
        for (int i = 1; i < scene.SceneCount(); ++i)
            if (scene.SceneObjs[size_t(i)].IsHead) glazedHead = i;
        QVERIFY(glazedHead > 0);

        fEditFrontColors w(m_base.workspace());
        w.show();
        // Record 0 shows two facades. The first has an insert, so the second colour button is
        // shown, and the first facade's colour is Ваниль, number 8.
        w.SetEdit(scene, 0);
        QCOMPARE(w.fronts().size(), size_t(2));
        QVERIFY(w.fronts()[0].hasInsert);
        QVERIFY(!w.fbColor2->isHidden());
        QCOMPARE(w.fbColor1->material(), (MaterialColor{Rgb(243, 229, 171), 8}));
        // The copy keeps each facade's record number so the untouched one can be checked after
        // Accept.
        const std::vector<FrontColorEntry> before = w.fronts();

        // The second facade is found where it is drawn.
        w.ClickAt(w.fronts()[1].corners.boundingRect().center().toPoint());
        QCOMPARE(w.selected(), 1);

        // Choose a gloss white for the second facade only.
        w.fbColor1->choose();
        fPalette *picker = w.fbColor1->picker();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->shownPalette(), 3);
        // Fill switches the open picker from palette 3 to palette 7. Its first cell by name is
        // material 24, Rgb(222, 196, 152).
        picker->Fill(7);
        const QPoint first = picker->grid().cellRect(0).center();
        QTest::mouseMove(picker, first);
        QTest::mouseRelease(picker, Qt::LeftButton, {}, first);
        QCOMPARE(w.fronts()[1].front.ColorNr, 24); // "Дуб светлый шпон"
        QVERIFY(w.fronts()[1].frontChanged);
        QVERIFY(!w.fronts()[0].frontChanged);

        QSignalSpy spy(&w, &fEditFrontColors::applied);
        // Accept writes only the facades marked as changed into their scene records and emits
        // applied once. The first facade keeps number 8.
        w.Accept();
        QCOMPARE(spy.size(), 1);
        const scene::SceneObj &changed = scene.SceneObjs[size_t(w.fronts()[1].record)];
        QCOMPARE(changed.ColorNr, 24);
        QCOMPARE(changed.Color, Rgb(222, 196, 152));
        const scene::SceneObj &kept = scene.SceneObjs[size_t(before[0].record)];
        QCOMPARE(kept.ColorNr, 8);

        // Cancel changes nothing; a glazed facade has no insert row.
        fEditFrontColors glazed(m_base.workspace());
        glazed.show();
        glazed.SetEdit(scene, glazedHead);
        QVERIFY(!glazed.fronts().empty());
        QVERIFY(!glazed.fronts()[0].hasInsert);
        // A glazed facade has no insert, so the second colour button and its label are hidden.
        QVERIFY(glazed.fbColor2->isHidden());
        QVERIFY(glazed.lInsert->isHidden());
        glazed.fbColor1->setMaterial({Rgb(1, 1, 1), 0});
        // Cancel discards the colour set on the button, so the scene record keeps number 8.
        QTest::mouseClick(glazed.cCancel, Qt::LeftButton);
        QCOMPARE(scene.SceneObjs[size_t(glazed.fronts()[0].record)].ColorNr, 8);
    }

    void accessoriesPickerHandsOverTheRow()
    {
        // A catalogue of its own instead of the demo's accessories.
        m_base.exec("delete from object where Type = 250");
        m_base.exec("delete from AccGroup");
        m_base.exec("insert into AccGroup (Nr, Name) values (1, 'Петли'), (2, 'Ящики')");
        m_base.exec("insert into object (Nr, Art, Name, Type, Grp, Ord, Unit, Deleted) values "
                    "(901, 'P1', 'Петля накладная', 250, 1, 1, 1, 0),"
                    "(902, 'Y1', 'Направляющие 450', 250, 2, 1, 1, 0),"
                    "(903, 'Y2', 'Направляющие 500', 250, 2, 2, 1, 0)");
        fAccess w(m_base.workspace());
        // Load fills the grid with the three rows and selects the first, so the title shows the
        // tree path of group 1, Петли.
        w.Load();
        QCOMPARE(w.rows().size(), size_t(3));
        QCOMPARE(w.windowTitle(), QStringLiteral("Фурнитура\\Петли"));
        // Selecting the tree node of group 2 moves the grid to that group's first row, row 1, and
        // paints it in the highlight colour checked next.
        w.ClickNode("acc2");
        QCOMPARE(w.currentRow(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Фурнитура\\Ящики"));
        QCOMPARE(w.TDB->item(1, 0)->background().color(), QColor(0xFD, 0xFF, 0xEA));
        // Moving the grid back to row 0 moves the tree back, so the title returns to Петли.
        w.TDB->setCurrentCell(0, 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Фурнитура\\Петли")); // the tree follows the grid
        QSignalSpy spy(&w, &fAccess::DoneOfSelectingAccess);
        // Accept emits DoneOfSelectingAccess with the current row: its number 901 in argument 0,
        // its name in argument 2 and its group's name in argument 4.
        w.Accept();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toInt(), 901);
        QCOMPARE(spy[0][2].toString(), QStringLiteral("Петля накладная"));
        QCOMPARE(spy[0][4].toString(), QStringLiteral("Петли"));
    }
};

QTEST_MAIN(MaterialWindowsTest)
#include "materialwindows_test.moc"
