// The properties of a long-length item: the cut pieces listed in cm with two decimals and stored
// back as whole mm with the total following every edit, the end plugs offered only for a group
// with a plug entry, the group's material (not when the object allows only its own); and the
// material window of a catalogue worktop maket.

#include "button.h"
#include "codes.h"
#include "demobasefixture.h"
#include "digit.h"
#include "feditlonglength.h"
#include "llitem.h"
#include "materialbutton.h"
#include "scene.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <optional>

namespace demo = geometry::demo;

class EditLongLengthTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    std::optional<scene::Scene> m_scene;

    scene::SceneObj &obj(int i) { return m_scene->SceneObjs[size_t(i)]; }
    int piece(int group, std::vector<int> pieces)
    {
        const int i = m_scene->AppendObj();
        scene::SceneObj &o = obj(i);
        o.Source = o.Kind = scene::LlBottomPlinth;
        o.Object = demo::Plinth3000;
        o.Name = QStringLiteral("Плинтус нижний 100 мм, 3 м");
        o.LlGroup = group;
        o.Color = 0x101010;
        o.ColorNr = 35;
        o.PieceLen = pieces;
        o.PieceCount = int(pieces.size());
        return i;
    }
    QStringList lines(const fEditLongLength &w)
    {
        QStringList l;
        for (int r = 0; r < w.Lst->count(); ++r)
            l << w.Lst->item(r)->text();
        return l;
    }

private slots:
    void init()
    {
        QString error;
        QVERIFY2(m_base.open(&error), qPrintable(error));
        m_scene.emplace(m_base.workspace());
        piece(1, {1234, 567});
        piece(1, {2000});
        piece(2, {999});
    }
    void cleanup()
    {
        m_scene.reset();
        m_base.close();
    }

    // Lines in cm with two decimals from the record on, while the group lasts; an edit changes the
    // total at once and goes back as whole mm (halves to even) on OK.
    void piecesListedAndStoredBack()
    {
        fEditLongLength w(*m_scene);
        w.SetEdit(0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Плинтус нижний 100 мм, 3 м"));
        QCOMPARE(lines(w), (QStringList{"123.40", "56.70", "200.00"}));
        QCOMPARE(w.lIt->text(), QStringLiteral("380.10"));

        w.EditLine(1);
        QVERIFY(w.dLen->isVisible());
        QCOMPARE(w.dLen->text(), QStringLiteral("56.70"));
        w.dLen->setText(QStringLiteral("60.55"));
        w.Lst->setFocus();
        QTRY_VERIFY(!w.lineEditing());
        QCOMPARE(lines(w), (QStringList{"123.40", "60.55", "200.00"}));
        QCOMPARE(w.lIt->text(), QStringLiteral("383.95"));

        // a cancelled edit leaves the line as it was
        w.EditLine(0);
        w.dLen->setText(QStringLiteral("1"));
        QTest::mouseClick(w.cCancel, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(lines(w).first(), QStringLiteral("123.40"));
        QCOMPARE(w.lIt->text(), QStringLiteral("383.95"));

        // OK during an edit only ends the edit
        w.EditLine(2);
        w.dLen->setText(QStringLiteral("150"));
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QVERIFY(!w.lineEditing());
        QCOMPARE(lines(w).last(), QStringLiteral("150.00"));
        QCOMPARE(w.lIt->text(), QStringLiteral("333.95"));

        QTest::mouseClick(w.cOK, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(obj(0).PieceLen, (std::vector<int>{1234, 606}));
        QCOMPARE(obj(1).PieceLen, (std::vector<int>{1500}));
        QCOMPARE(obj(2).PieceLen, (std::vector<int>{999}));

        // opened on the second piece, the list begins there
        fEditLongLength second(*m_scene);
        second.SetEdit(1);
        QCOMPARE(lines(second), (QStringList{"150.00"}));
    }

    // 0, 1 or 2 plugs, only for a group that has a plug entry.
    void plugsOnlyWithAnEntry()
    {
        fEditLongLength none(*m_scene);
        none.SetEdit(0);
        QVERIFY(none.cbPlugCnt->isHidden() && none.lPlugCnt->isHidden());

        scene::LlItem item;
        item.Group = 1;
        item.PlugCount = 2;
        item.PlugNr = demo::WorktopPlinthPlug;
        m_scene->LlItems.push_back(item);
        fEditLongLength w(*m_scene);
        w.SetEdit(0);
        QVERIFY(!w.cbPlugCnt->isHidden());
        QCOMPARE(w.cbPlugCnt->count(), 3);
        QCOMPARE(w.cbPlugCnt->currentText(), QStringLiteral("Две"));
        w.cbPlugCnt->setCurrentIndex(1);
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        QCOMPARE(m_scene->LlItems[0].PlugCount, 1.f);
        QCOMPARE(int(m_scene->LlItems.size()), 1);
    }

    // A new material goes to every record of the group, none other; an object that allows only
    // its own material keeps it.
    void materialOfTheGroup_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::newRow("free") << false;
        QTest::newRow("its own only") << true;
    }
    void materialOfTheGroup()
    {
        QFETCH(bool, alone);
        m_base.database().execute(QStringLiteral("update object set AloneColor = ? where Nr = ?"),
                                  {alone ? -1 : 0, demo::Plinth3000});
        fEditLongLength w(*m_scene);
        w.SetEdit(0);
        QCOMPARE(w.material->isEnabled(), !alone);
        QVERIFY(w.fbDefaultColor->isHidden());
        if (!alone) {
            emit w.material->materialChanged({0x303030, 33});
            QVERIFY(!w.fbDefaultColor->isHidden());
        }
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        for (int i : {0, 1})
            QCOMPARE(obj(i).ColorNr, alone ? 35 : 33);
        QCOMPARE(obj(2).ColorNr, 35);
    }

    // The material window of a catalogue maket: it shows its first part's material and recolours the
    // head and its parts.
    void colourOfAHead()
    {
        const int head = m_scene->AppendObj();
        obj(head).IsHead = true;
        obj(head).Source = scene::SourceCatalogue;
        obj(head).ObjType = scene::ObjTypeWorktop;
        obj(head).Object = demo::worktop(0, false, false);
        obj(head).Name = QStringLiteral("Столешница");
        for (int k = 0; k < 2; ++k) {
            const int p = m_scene->AppendObj();
            obj(p).IsPart = true;
            obj(p).Parent = head;
            obj(p).Color = 0x808080;
            obj(p).ColorNr = 13;
        }
        fGetColor w(*m_scene);
        w.SetEdit(head);
        QCOMPARE(w.windowTitle(), QStringLiteral("Столешница"));
        QCOMPARE(w.material->material().ColorNr, 13);
        emit w.material->materialChanged({0xEEEEEE, 30});
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        for (int i = head; i < head + 3; ++i)
            QCOMPARE(obj(i).ColorNr, 30);
        QCOMPARE(obj(0).ColorNr, 35);
    }
};

QTEST_MAIN(EditLongLengthTest)
#include "feditlonglength_test.moc"
