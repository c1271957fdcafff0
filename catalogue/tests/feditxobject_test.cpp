// The properties window of an object drawn by an .x model, driven as a user drives it: a row per
// named colour with the material it has, OK recolouring only what was changed, the defaults button
// appearing after a change and writing the object's or its group's defaults, and the text for an
// object without named colours.

#include "button.h"
#include "demobasefixture.h"
#include "feditxobject.h"
#include "materialbutton.h"
#include "scene.h"
#include "xobject.h"

#include "../../geometry/tests/support/xfixture.h"

#include <QLabel>
#include <QtTest>
#include <optional>

class EditXObjectTest : public QObject
{
    Q_OBJECT
    DemoBaseFixture m_base;
    std::optional<scene::Scene> m_scene;

    scene::SceneObj &obj(int i) { return m_scene->SceneObjs[size_t(i)]; }
    int place(int object)
    {
        const scene::BuildResult r =
            geometry::LoadXObject(*m_scene, object, {0, 0, 0, geometry::ModelPlaceHeight, 0});
        return r.index;
    }
    int facesOf(int record, scene::RgbLong color)
    {
        if (record < 0 || record >= m_scene->SceneCount()) return -1;
        int n = 0;
        const scene::SceneObj &o = obj(record);
        for (const scene::ObjFace &f : o.Faces)
            n += f.Color == color;
        return n;
    }

private slots:
    void init()
    {
        QString error;
        QVERIFY2(m_base.open(&error), qPrintable(error));
        xfixture::addRows(m_base.database(), m_base.path());
        m_scene.emplace(m_base.workspace());
    }
    void cleanup()
    {
        m_scene.reset();
        m_base.close();
    }

    void rowsPerNamedColour()
    {
        const int i = place(xfixture::FreeObject);
        QVERIFY(i >= 0);
        fEditXObject w(*m_scene);
        QVERIFY(w.SetEdit(i));
        QCOMPARE(w.windowTitle(), QStringLiteral("Свойства Мойка тестовая"));
        QCOMPARE(int(w.lmType.size()), 3);
        QCOMPARE(w.lmType[0]->text(), QStringLiteral("Корпус"));
        QCOMPARE(w.lmType[1]->text(), QStringLiteral("Фасад"));
        QCOMPARE(w.lmType[2]->text(), QStringLiteral("Стекло"));
        QCOMPARE(w.fbColor[0]->material().Color, xfixture::BodyRgb);
        QCOMPARE(w.fbColor[0]->lColor->text(), QStringLiteral("RGB: 128, 128, 128"));
        QCOMPARE(w.fbColor[1]->fbColor->toolTip(), QStringLiteral("Выбор материала"));
        QVERIFY(w.lEmpty->isHidden());
        QVERIFY(w.fbDefaColor->isHidden());
    }

    // OK recolours the changed slot only; "Отмена" changes nothing.
    void okAppliesTheChange_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Отмена") << false;
    }
    void okAppliesTheChange()
    {
        QFETCH(bool, ok);
        const int i = place(xfixture::FreeObject);
        const int fronts = facesOf(i, xfixture::FrontRgb1) + facesOf(i, xfixture::FrontRgb2);
        const int body = facesOf(i, xfixture::BodyRgb);
        m_scene->OrderChanged = false;
        fEditXObject w(*m_scene);
        QVERIFY(w.SetEdit(i));
        w.show();
        emit w.fbColor[1]->materialChanged({0x00AA00, 31});
        QVERIFY(w.fbDefaColor->isVisible());
        QTest::mouseClick(ok ? w.cOK : w.cCancel, Qt::LeftButton);
        QCOMPARE(w.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(facesOf(i, 0x00AA00), ok ? fronts : 0);
        QCOMPARE(facesOf(i, xfixture::BodyRgb), body);
        QCOMPARE(m_scene->OrderChanged, ok);
        const std::vector<geometry::NamedColorValue> now = geometry::NamedColorsOf(*m_scene, i);
        QCOMPARE(now[1].colorNr, ok ? 31 : 0);
        QCOMPARE(now[0].colorNr, 0);
    }

    // The defaults go to the object when it is free, to its group when it is offered in one: the
    // next insertion takes them.
    void defaultsButton_data()
    {
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("isGroup");
        QTest::newRow("free object") << xfixture::FreeObject << xfixture::FreeObject << false;
        QTest::newRow("object of a group") << xfixture::GroupObject << xfixture::Group << true;
    }
    void defaultsButton()
    {
        QFETCH(int, object);
        QFETCH(int, key);
        QFETCH(bool, isGroup);
        // A stale row of the key more than the window writes goes.
        geometry::WriteNamedColorDefaults(m_base.database(), key, isGroup,
                                          {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
        const int i = place(object);
        fEditXObject w(*m_scene);
        QVERIFY(w.SetEdit(i));
        w.show();
        emit w.fbColor[0]->materialChanged({0x0000AA, 12});
        QTest::mouseClick(w.fbDefaColor, Qt::LeftButton);
        QVERIFY(w.fbDefaColor->isHidden());
        const std::vector<geometry::NamedColorValue> stored =
            geometry::ReadNamedColorDefaults(m_base.database(), key, isGroup);
        QCOMPARE(int(stored.size()), 3);
        QCOMPARE(stored[0], (geometry::NamedColorValue{xfixture::Body, geometry::PackedColor(0x0000AA), 12}));
        // A slot left alone is kept as showing the file's colours: both shades of the front stay.
        QCOMPARE(stored[1], (geometry::NamedColorValue{xfixture::Front, 0, 0}));
        const int next = place(object);
        QVERIFY(facesOf(next, 0x0000AA) > 0);
        QVERIFY(facesOf(next, xfixture::FrontRgb1) > 0);
        QVERIFY(facesOf(next, xfixture::FrontRgb2) > 0);
    }

    void objectWithoutNamedColours()
    {
        m_base.exec("delete from ObjXModelNC where Model=?", {xfixture::Model});
        const int i = place(xfixture::FreeObject);
        fEditXObject w(*m_scene);
        QVERIFY(w.SetEdit(i));
        w.show();
        QVERIFY(w.lmType.empty());
        QVERIFY(w.lEmpty->isVisible());
        QCOMPARE(w.lEmpty->text(), QStringLiteral("Объект Мойка тестовая не имеет изменяемых материалов"));
        QTest::mouseClick(w.cOK, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(EditXObjectTest)
#include "feditxobject_test.moc"
