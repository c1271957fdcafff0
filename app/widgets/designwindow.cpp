#include "designwindow.h"

#include "boardmaker.h"
#include "button.h"
#include "database.h"
#include "designcommands.h"
#include "fdesign.h"
#include "feditmodelparams.h"
#include "fsplash.h"
#include "maketloader.h"
#include "modelheader.h"
#include "scene.h"
#include "settings.h"
#include "start.h"
#include "utilities.h"
#include "viewtransform.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace app {

namespace {

QPointer<scene::fDesign> g_window;
geometry::ModelHeader g_header; // the maket on screen in constructor mode

// What the maket loader needs of the window.
class DesignMaketHost : public geometry::MaketHost
{
public:
    void setBusy(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void setDesignCaption(const QString &caption) override
    {
        if (g_window)
            g_window->setConstructorCaption(caption);
    }
    bool placingNewObject() const override { return g_window && g_window->following(); }
    bool designWindowVisible() const override { return g_window && g_window->isVisible(); }
    void refreshStatusBar() override
    {
        if (g_window)
            g_window->SayZize();
    }
    void redraw2D() override
    {
        if (g_window)
            g_window->ReShowPics();
    }
    void fitAllViews() override
    {
        if (g_window)
            g_window->OptimalFit(true);
    }
};

// The catalogue's object list as a plain list, standing in for the catalogue tree with its tiles.
class ObjectList : public QDialog
{
public:
    explicit ObjectList(QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("fTree"));
        setWindowTitle(QStringLiteral("Выбор объекта"));
        m_list = new QListWidget(this);
        auto *ok = new Button(QStringLiteral(" OK"), this);
        auto *cancel = new Button(QStringLiteral("Отмена"), this);
        for (Button *b : {ok, cancel})
            b->setMinimumSize(90, 28);
        auto *bl = new QHBoxLayout;
        bl->addStretch();
        bl->addWidget(ok);
        bl->addWidget(cancel);
        auto *v = new QVBoxLayout(this);
        v->addWidget(m_list);
        v->addLayout(bl);
        resize(520, 480);
        connect(ok, &Button::clicked, this, &QDialog::accept);
        connect(cancel, &Button::clicked, this, &QDialog::reject);
        connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        if (!db::current())
            return;
        try {
            auto rs = db::current()->query(QStringLiteral(
                "select o.nr, o.art, o.name, g.name as gname, t.name as tname from object o "
                "left join ObjGroup g on g.nr = o.grp left join objtype t on t.nr = o.type "
                "where o.model > 0 order by g.name, t.name, o.name"));
            for (; !rs->eof(); rs->moveNext()) {
                QString text = NzS(rs->value(QStringLiteral("gname")));
                if (!text.isEmpty())
                    text += QStringLiteral(" / ");
                text += NzS(rs->value(QStringLiteral("tname"))) + QStringLiteral(" / ") +
                        NzS(rs->value(QStringLiteral("art"))) + QStringLiteral("  ") +
                        NzS(rs->value(QStringLiteral("name")));
                auto *item = new QListWidgetItem(text, m_list);
                item->setData(Qt::UserRole, rs->value(QStringLiteral("nr")));
            }
        } catch (const db::DbError &e) {
            ShowMsg(e.message(), IconCritical, ButtonsOk, QStringLiteral("Выбор объекта"));
        }
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    int chosen() const
    {
        const QListWidgetItem *i = m_list->currentItem();
        return i ? int(NzL(i->data(Qt::UserRole))) : 0;
    }

private:
    QListWidget *m_list = nullptr;
};

// The checks of a chosen object before it is inserted.
bool lookupForInsert(int objectNr, int &modelType)
{
    if (!db::current())
        return false;
    try {
        auto rs = db::current()->query(QStringLiteral("select model from object where nr = ?"), {objectNr});
        if (rs->eof()) {
            ShowMsg(QStringLiteral("Объект не найден"), IconCritical, ButtonsOk, QStringLiteral("Загрузка объекта"));
            return false;
        }
        const QVariant model = rs->value(QStringLiteral("model"));
        if (model.isNull()) {
            ShowMsg(QStringLiteral("Макет не определен"), IconCritical, ButtonsOk, QStringLiteral("Загрузка объекта"));
            return false;
        }
        auto m = db::current()->query(QStringLiteral("select type from objmodel where nr = ?"), {model});
        if (m->eof()) {
            ShowMsg(QStringLiteral("Макет не найден"), IconCritical, ButtonsOk, QStringLiteral("Загрузка макета"));
            return false;
        }
        modelType = int(NzL(m->value(QStringLiteral("type"))));
        return true;
    } catch (const db::DbError &e) {
        ShowMsg(e.message(), IconCritical, ButtonsOk, QStringLiteral("Загрузка объекта"));
    }
    return false;
}

int loadObject(int objectNr, int modelType, int x, int y, int z, float placeHeight, int turn)
{
    if (modelType == 2) {
        ShowMsg(QStringLiteral("Загрузка моделей из .x-файлов появится в следующей версии."), IconInformation,
                ButtonsOk, QStringLiteral("Загрузка объекта"));
        return -1;
    }
    const int head = scene::SceneCount();
    BeginErrorCollection();
    const bool ok = geometry::LoadMaket(objectNr, float(x), float(y), float(z), placeHeight, float(turn));
    const QString errors = EndErrorCollection();
    if (!errors.isEmpty())
        ShowMsg(errors, IconCritical, ButtonsOk, QStringLiteral("Загрузка объекта"));
    return ok && head < scene::SceneCount() ? head : -1;
}

// A body part or back panel from a rectangle drawn in a view. The part dialog comes later; the
// board takes the default thickness of its kind.
void makePart(scene::fDesign *w, int kind, const QRectF &r, int dimension)
{
    if (kind == scene::KindFront) {
        ShowMsg(QStringLiteral("Диалог \"Фасад\" появится в следующей версии."), IconInformation, ButtonsOk,
                w->windowTitle());
        return;
    }
    if (!scene::SceneHasRoom()) {
        ShowMsg(scene::SceneFullText(), IconExclamation, ButtonsOk, w->windowTitle());
        return;
    }
    const double thickness = kind == scene::KindBack ? 0.4 : 1.6; // cm
    geometry::MakeBoardArgs a;
    a.length = r.width() / 10.0;
    a.width = r.height() / 10.0;
    a.thickness = thickness;
    a.kind = kind;
    a.color = SuiteParams.FrameColor != 0 ? SuiteParams.FrameColor : 0xC8D8E8;
    a.batch = true;
    try {
        const int i = geometry::MakeBoard(a);
        if (dimension != scene::ViewPlan)
            geometry::StandUpright(i, true);
        if (dimension == scene::ViewLeft || dimension == scene::ViewRight)
            geometry::TurnRecord(i, 90);
        scene::SceneObj &o = scene::SceneObjs[size_t(i)];
        const geometry::MeshBox b = geometry::FacesBox(o);
        // Back panels go behind the body, everything else starts at the front plane Z = 0.
        double minZ = 0;
        if (kind == scene::KindBack) {
            for (const scene::SceneObj &p : scene::SceneObjs)
                if (&p != &o && !p.Deleted && !p.Faces.empty())
                    minZ = std::max(minZ, p.Z + geometry::FacesBox(p).maxZ);
        }
        double tx = 0, ty = 0, tz = 0; // minimum corner the box should get
        if (dimension == scene::ViewPlan) {
            tx = r.left();
            tz = r.top();
            ty = -(b.maxY - b.minY);
        } else if (dimension == scene::ViewFront) {
            tx = r.left();
            ty = -r.bottom();
            tz = kind == scene::KindBack ? minZ : 0;
        } else {
            const double h0 = dimension == scene::ViewLeft ? r.left() : -r.right();
            tz = h0;
            ty = -r.bottom();
            tx = 0;
        }
        o.X = int(std::lround(tx - b.minX));
        o.Y = int(std::lround(ty - b.minY));
        o.Z = int(std::lround(tz - b.minZ));
        o.PlaceHeight = float(-o.Y);
        o.Selected = true;
        scene::NotifyAppended(i);
        scene::MaketModified = true;
    } catch (const geometry::BoardError &e) {
        ShowMsg(e.message(), IconCritical, ButtonsOk, QStringLiteral("Ошибка MakeBoard"));
    }
    w->ReShowPics();
}

void editHeader(scene::fDesign *w, geometry::HeaderPurpose purpose)
{
    fEditModelParams dlg(w);
    dlg.SetEdit(g_header, purpose);
    QObject::connect(&dlg, &fEditModelParams::DoneOfEditModelParams, w,
                     [w, purpose](const geometry::ModelHeader &h, geometry::HeaderPurpose) {
                         g_header = h;
                         w->setConstructorCaption(geometry::ConstructorCaption(h));
                         if (purpose != geometry::HeaderPurpose::EditProperties)
                             ShowMsg(QStringLiteral("Параметры макета \"") + h.Name +
                                         QStringLiteral("\" сохранены. Сохранение деталей макета появится в "
                                                        "следующей версии."),
                                     IconInformation, ButtonsOk, w->windowTitle());
                     });
    dlg.exec();
}

scene::fDesign *createWindow()
{
    auto *w = new scene::fDesign;
    g_window = w;
    return w;
}

} // namespace

void InstallDesignWindow()
{
    static DesignMaketHost host;
    geometry::SetMaketHost(&host);
    scene::DesignServices s;
    s.openCatalogueTree = [](scene::fDesign *w) {
        ObjectList list(w);
        if (list.exec() == QDialog::Accepted && list.chosen() > 0)
            w->ObjectChosen(list.chosen());
        else
            w->EndInsertion();
    };
    s.lookupForInsert = lookupForInsert;
    s.loadObject = loadObject;
    s.makePart = makePart;
    s.saveMaket = [](scene::fDesign *w) {
        editHeader(w, g_header.Nr > 0 && !g_header.Name.isEmpty() ? geometry::HeaderPurpose::EditProperties
                                                                   : geometry::HeaderPurpose::Save);
    };
    s.newMaket = [](scene::fDesign *) { g_header = {}; };
    s.saveMaketAs = [](scene::fDesign *w) { editHeader(w, geometry::HeaderPurpose::SaveAsNew); };
    s.maketParams = [](scene::fDesign *w) { editHeader(w, geometry::HeaderPurpose::EditProperties); };
    s.showAbout = [] {
        auto *splash = new fSplash;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->setHourglass(false);
        splash->show();
        splash->activateWindow();
    };
    // No order title sheet in this version: the design window is the section's main window.
    s.showTitle = [] { return false; };
    s.unloadAll = [] { UnloadAll(); };
    scene::setDesignServices(s);

    RegisterForm(QStringLiteral("fDesign"), [] { return static_cast<QWidget *>(createWindow()); });
    RegisterForm(QStringLiteral("fTitle"), [] { return OpenDesignSection(); });
}

QWidget *OpenDesignSection()
{
    scene::ClearScene();
    auto *w = qobject_cast<scene::fDesign *>(Form(QStringLiteral("fDesign")));
    return w;
}

} // namespace app
